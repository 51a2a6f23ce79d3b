#include "app/flows/developer/SecretMenuActivatorButton.hpp"

#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/flows/developer/SecretMenu.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(SecretMenuActivatorButton, "Orlind.App.SecretMenuActivatorButton");

void SecretMenuActivatorButton::Fields(host::FieldVisitor& v) {
    v.Field("secretMenuButton", secretMenuButton);
    v.Field("isLoginRequiredToView", isLoginRequiredToView);
}

void SecretMenuActivatorButton::Awake() {
    if (!secretMenuButton)
        secretMenuButton = host::Ref<host::Button>(GetObject().GetComponent<host::Button>());
}

void SecretMenuActivatorButton::Start() {
    if (auto* button = secretMenuButton.Get()) {
        host::Ref<SecretMenuActivatorButton> self(this);
        clickToken_ = button->onClick.Subscribe([self] {
            if (self)
                self->OnSecretClick();
        });
    }
}

void SecretMenuActivatorButton::OnDestroy() {
    if (auto* button = secretMenuButton.Get())
        button->onClick.Unsubscribe(clickToken_);
}

void SecretMenuActivatorButton::OnSecretClick() {
    if (isLoginRequiredToView && !FirebaseIntegration::OrlindFirebase::IsSignedIn())
        return;
    // No menu in the loaded scenes (or only a destroyed one): the click is not counted.
    if (SecretMenu* menu = SecretMenu::Instance())
        menu->OnSecretClick();
}

} // namespace Orlind::App
