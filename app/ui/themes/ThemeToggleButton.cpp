/*
 * Mirrors the controller's dark state on two buttons and turns their clicks into ToggleDarkMode.
 * Awake finds the buttons through the ToggleButton on the same object, so it has to run before
 * OnEnable subscribes to them. A click does not touch the buttons directly: the toggle raises the
 * theme event, and that leads back to ShowState.
 */
#include "app/ui/themes/ThemeToggleButton.hpp"

#include "app/ui/themes/ThemeController.hpp"
#include "app/ui/themes/ToggleButton.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Themes {

HOST_REGISTER_COMPONENT(ThemeToggleButton, "Orlind.App.Themes.ThemeToggleButton");

bool ThemeToggleButton::IsDarkModeActive() {
    return ThemeController::IsDarkModeActive();
}

void ThemeToggleButton::Awake() {
    if (auto* toggle = GetComponent<ToggleButton>()) {
        if (auto* off = toggle->OffButton.Get())
            offButton = host::Ref<host::Button>(off->GetComponent<host::Button>());
        if (auto* on = toggle->OnButton.Get())
            onButton = host::Ref<host::Button>(on->GetComponent<host::Button>());
    }
}

void ThemeToggleButton::ShowState() {
    const bool dark = IsDarkModeActive();
    if (auto* off = offButton.Get())
        off->GetObject().SetActive(!dark);
    if (auto* on = onButton.Get())
        on->GetObject().SetActive(dark);
}

void ThemeToggleButton::OnEnable() {
    host::Ref<ThemeToggleButton> self(this);
    themeToken_ = ThemeController::Instance().OnActiveThemeChanged.Subscribe([self](ThemePtr) {
        if (self)
            self->ShowState();
    });
    if (auto* on = onButton.Get())
        onToken_ = on->onClick.Subscribe([] {
            // Lets this button only leave the dark look; a further click that arrives once the
            // look is light does nothing instead of switching back.
            if (IsDarkModeActive())
                ThemeController::Instance().ToggleDarkMode();
        });
    if (auto* off = offButton.Get())
        offToken_ = off->onClick.Subscribe([] {
            if (!IsDarkModeActive())
                ThemeController::Instance().ToggleDarkMode();
        });
    // Catches up with theme changes raised while this component was disabled and not subscribed.
    ShowState();
}

void ThemeToggleButton::OnDisable() {
    if (auto* controller = ThemeController::Existing())
        controller->OnActiveThemeChanged.Unsubscribe(themeToken_);
    if (auto* on = onButton.Get())
        on->onClick.Unsubscribe(onToken_);
    if (auto* off = offButton.Get())
        off->onClick.Unsubscribe(offToken_);
}

} // namespace Orlind::App::Themes
