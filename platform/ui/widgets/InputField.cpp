/*
 * Edits one line of text and tracks which field of the runtime is selected. Setters and typed
 * characters end in Apply, which stores the text, refreshes the labels and then raises the change
 * event. The selection is runtime-local state shared by the fields, while focus is a flag on each
 * field. Activating selects first and focuses second, and selecting a field ends the edit of the
 * one selected before.
 */
#include "ui/widgets/InputField.hpp"

#include <algorithm>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "text/Unicode.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace host {

HOST_REGISTER_COMPONENT(InputField, "Host.InputField");

namespace {
// The runtime's selected field.
struct InputFieldSelection {
    Ref<InputField> selected;
    EventToken keep;
    // Held by a hook that does nothing, so that the selection lives as long as the runtime.
    static void Install(Runtime& runtime, const std::shared_ptr<InputFieldSelection>& state) {
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};

InputFieldSelection* Selection() {
    return RuntimeLocal<InputFieldSelection>::Get();
}

// Line breaks, tabs and the other ASCII control characters have no place in one line of text.
bool IsControl(std::string_view character) {
    // The cast matters: bytes of multi-byte UTF-8 characters are 0x80 and up, and as negative
    // signed chars they would pass for control characters.
    return std::any_of(character.begin(), character.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}
} // namespace

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("text", text_);
    v.Field("characterLimit", characterLimit);
    v.Field("contentType", contentType);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
}

std::string InputField::Limited(std::string_view value) const {
    if (characterLimit <= 0)
        return std::string(value);
    return unicode::TruncateUtf16(value, static_cast<size_t>(characterLimit));
}

void InputField::SetText(std::string_view value) {
    Apply(Limited(value), true);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    Apply(Limited(value), false);
}

void InputField::Apply(std::string value, bool notify) {
    // Equal text raises no event, but the labels are still brought into line in case they were
    // changed elsewhere.
    if (value == text_) {
        ForceLabelUpdate();
        return;
    }
    text_ = std::move(value);
    ForceLabelUpdate();
    if (notify)
        onValueChanged.Raise(text_);
}

std::string InputField::ShownText() const {
    if (contentType != ContentType::Password)
        return text_;
    std::string mask;
    // Counts characters, not bytes, so a character of several UTF-8 bytes gets one mark.
    for (size_t i = 0, n = unicode::Characters(text_).size(); i < n; ++i)
        mask += MaskCharacter;
    return mask;
}

void InputField::ForceLabelUpdate() {
    if (auto* label = textComponent.Get()) {
        // Set on each update so that typed angle brackets show as typed.
        label->richText = false;
        std::string shown = ShownText();
        // SetText marks the layout for a rebuild, so it is skipped when the label already shows
        // this.
        if (label->text != shown)
            label->SetText(std::move(shown));
    }
    if (auto* hint = placeholder.Get())
        hint->GetObject().SetActive(text_.empty());
}

void InputField::Select() {
    auto* selection = Selection();
    if (!selection)
        return;
    InputField* previous = selection->selected.Get();
    if (previous == this)
        return;
    // Runs before the switch, so handlers of the old field's onEndEdit still see it as selected;
    // onSelect follows once the new field is in place.
    if (previous)
        previous->DeactivateInputField();
    selection->selected = Ref<InputField>(this);
    onSelect.Raise(text_);
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    // A field that is already selected regains focus here without raising onSelect again.
    Select();
    focused_ = true;
    ForceLabelUpdate();
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    // Cleared before the event, so a handler that deactivates the field again returns at once and
    // onEndEdit is raised once per edit.
    focused_ = false;
    onEndEdit.Raise(text_);
}

bool InputField::TypeCharacter(std::string_view character) {
    if (!focused_ || !IsActiveAndEnabled() || !IsInteractable() || character.empty() || IsControl(character))
        return false;
    std::string next = text_ + std::string(character);
    // A character that does not fit is refused whole: with a limit of 3 and the text "abc", adding
    // "d" would be cut back to "abc", which differs from the wanted text.
    if (Limited(next) != next)
        return false;
    Apply(std::move(next), true);
    return true;
}

InputField* InputField::Selected() {
    auto* selection = Selection();
    return selection ? selection->selected.Get() : nullptr;
}

bool InputField::KeyboardVisible() {
    auto* field = Selected();
    return field && field->IsFocused();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnEnable() {
    ForceLabelUpdate();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
    // Checked after the edit has ended, because an onEndEdit handler may have selected another
    // field, whose selection must survive.
    if (auto* selection = Selection(); selection && selection->selected.Get() == this)
        selection->selected = {};
}

} // namespace host
