#pragma once
#include <string>
#include <string_view>

#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "ui/widgets/Selectable.hpp"

namespace host {

class RichTextLabel;

// A single-line text input field. Its text shows in `textComponent` (as typed, never read as markup) and
// `placeholder` shows while it is empty. `characterLimit` (UTF-16 units, 0: none) cuts what is set or typed,
// never inside a character. `onValueChanged` is raised only when the text really changes.
//
// One field of the runtime is selected at a time. A click on an interactable field selects and activates
// it; activation is focus with the on-screen keyboard open, which here is only a flag. Typed characters
// (TypeCharacter, the scripts' `type` line) go to the selected field while it is active, one change each.
// Deactivating, selecting another field or disabling this one ends the edit (`onEndEdit`).
class InputField : public Selectable, public IPointerClickHandler {
public:
    // Password: the label shows one mask character per character typed, never the text.
    enum class ContentType { Standard, Password };
    static constexpr const char* MaskCharacter = "\u2022";

    Ref<RichTextLabel> textComponent;
    Ref<RichTextLabel> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSelect;

    void Fields(FieldVisitor& v) override;

    const std::string& Text() const { return text_; }
    // Sets the text (cut to the limit); raises onValueChanged when it differs from the old one.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    // Makes this the runtime's selected field (raising onSelect when it was not).
    void Select();
    // Focus: selects the field and opens the keyboard.
    void ActivateInputField();
    // Ends the edit: the keyboard closes, onEndEdit is raised; the field stays selected.
    void DeactivateInputField();
    bool IsFocused() const { return focused_; }
    // What the label shows: the text, or its mask for a password.
    std::string ShownText() const;
    // Writes the text and the placeholder's visibility into the labels now.
    void ForceLabelUpdate();

    // Appends one typed character (one change); false when the field is not taking input (inactive, not
    // interactable, not focused) or the character does not fit. Line breaks and other control characters
    // of a single line are dropped.
    bool TypeCharacter(std::string_view character);

    // The runtime's selected field, or null.
    static InputField* Selected();
    // Whether the on-screen keyboard is open: some field is focused.
    static bool KeyboardVisible();

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string Limited(std::string_view value) const;
    void Apply(std::string value, bool notify);

    std::string text_;
    bool focused_ = false;
};

} // namespace host

HOST_ENUM_NAMES(host::InputField::ContentType, {host::InputField::ContentType::Standard, "Standard"},
                {host::InputField::ContentType::Password, "Password"});
