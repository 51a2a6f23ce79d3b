/*
 * Fills the heading of a settings row and ties the row's body to the heading's toggle. Enabling
 * writes the translated texts, sets the icon and subscribes to language changes and, where the row
 * can expand, to the toggle; disabling ends both subscriptions.
 */
#include "app/screens/SettingsMenuElementController.hpp"

#include "app/popups/PackagedSprites.hpp"
#include "app/screens/SettingsMenuHeading.hpp"
#include "localization/Localization.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(SettingsMenuElementController, "SettingsMenuElementController");

void SettingsMenuElementController::Fields(host::FieldVisitor& v) {
    v.Field("menuHeading", menuHeading);
    v.Field("headerText", headerText);
    v.Field("descriptionText", descriptionText);
    v.Field("icon", icon);
    v.Field("settingsToggle", settingsToggle);
    v.Field("toggleContent", toggleContent);
}

void SettingsMenuElementController::OnEnable() {
    Localize();
    host::Ref<SettingsMenuElementController> self(this);
    localizeToken_ = host::Localization::OnLocalize().Subscribe([self] {
        if (self)
            self->Localize();
    });
    // The icon is set once per enabling; a language change renews only the texts.
    if (icon.IsSet())
        if (auto* heading = menuHeading.Get())
            heading->SetIcon(Popups::LoadPackagedSprite(icon.path));
    auto* toggle = settingsToggle.Get();
    // A row without an expandable heading or without a body skips this, and its body, if it has
    // one, keeps its state.
    if (toggle && toggleContent) {
        toggleToken_ = toggle->OnToggleMenu.Subscribe([self](bool open) {
            if (self)
                self->OnToggleMenu(open);
        });
        // Shuts the body directly, because the heading may have raised its own shut event before
        // this subscription existed.
        OnToggleMenu(false);
    }
}

void SettingsMenuElementController::OnDisable() {
    host::Localization::OnLocalize().Unsubscribe(localizeToken_);
    if (auto* toggle = settingsToggle.Get())
        toggle->OnToggleMenu.Unsubscribe(toggleToken_);
}

void SettingsMenuElementController::Localize() {
    if (auto* heading = menuHeading.Get())
        heading->SetTexts(host::Localization::Translate(headerText), host::Localization::Translate(descriptionText));
}

void SettingsMenuElementController::OnToggleMenu(bool open) {
    if (auto* body = toggleContent.Get())
        body->SetActive(open);
}

} // namespace Orlind::App::Screens
