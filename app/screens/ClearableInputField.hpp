#pragma once
#include <string>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Button;
class InputField;
} // namespace host

namespace Orlind::App::Screens {

// A search field with a clear button: the magnifier icon shows while it is empty, the clear button while it
// holds text. Every change of the field's text is passed on through `onValueChanged`.
class ClearableInputField : public host::Component {
public:
    host::Ref<host::InputField> inputField;
    host::Ref<host::Button> clearButton;
    host::Ref<host::SceneObject> icon;

    host::Event<const std::string&> onValueChanged;

    void Fields(host::FieldVisitor& v) override;

    bool HasInput() const;
    // The field's text; a different text raises the change.
    void SetText(const std::string& text);
    // Selects the field, opens the keyboard and refreshes its label.
    void Focus();

    void ValueChangedCallback();
    void OnClearButtonClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowClearButton(bool show);
    host::EventToken changeToken_, clearToken_;
};

} // namespace Orlind::App::Screens
