/*
 * Wraps an input field and keeps two things in step with its text: the subscribers of
 * onValueChanged and the choice between the clear button and the icon. A change travels from the
 * field's own event through ValueChangedCallback to both. A tap on the clear button just empties
 * the field and leaves the rest to that same path. Awake makes the two subscriptions and OnDestroy
 * removes them with the tokens kept in between.
 */
#include "app/screens/ClearableInputField.hpp"

#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/InputField.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(ClearableInputField, "ClearableInputField");

void ClearableInputField::Fields(host::FieldVisitor& v) {
    v.Field("inputField", inputField);
    v.Field("clearButton", clearButton);
    v.Field("icon", icon);
}

void ClearableInputField::Awake() {
    // The handlers hold a reference instead of the bare pointer and test it, so a call that comes
    // after this component is gone does nothing.
    host::Ref<ClearableInputField> self(this);
    if (auto* field = inputField.Get())
        changeToken_ = field->onValueChanged.Subscribe([self](const std::string&) {
            if (self)
                self->ValueChangedCallback();
        });
    if (auto* button = clearButton.Get())
        clearToken_ = button->onClick.Subscribe([self] {
            if (self)
                self->OnClearButtonClicked();
        });
}

void ClearableInputField::OnDestroy() {
    if (auto* field = inputField.Get())
        field->onValueChanged.Unsubscribe(changeToken_);
    if (auto* button = clearButton.Get())
        button->onClick.Unsubscribe(clearToken_);
}

void ClearableInputField::ValueChangedCallback() {
    auto* field = inputField.Get();
    const std::string text = field ? field->Text() : std::string();
    onValueChanged.Raise(text);
    ShowClearButton(!text.empty());
}

void ClearableInputField::OnClearButtonClicked() {
    if (auto* field = inputField.Get())
        field->SetText("");
}

bool ClearableInputField::HasInput() const {
    auto* field = inputField.Get();
    return field && !field->Text().empty();
}

void ClearableInputField::SetText(const std::string& text) {
    if (auto* field = inputField.Get())
        field->SetText(text);
    // Setting the text the field already holds raises no change, so the button and the icon are
    // also set here.
    ShowClearButton(!text.empty());
}

void ClearableInputField::ShowClearButton(bool show) {
    if (auto* button = clearButton.Get())
        button->GetObject().SetActive(show);
    if (auto* magnifier = icon.Get())
        magnifier->SetActive(!show);
}

void ClearableInputField::Focus() {
    if (auto* field = inputField.Get()) {
        field->Select();
        field->ActivateInputField();
        field->ForceLabelUpdate();
    }
}

} // namespace Orlind::App::Screens
