#include "app/ui/themes/ThemeController.hpp"

#include "app/ui/themes/DarkModeSettings.hpp"
#include "app/ui/themes/StaticAppSettingsAsset.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Themes {

HOST_REGISTER_COMPONENT(ThemeController, "Orlind.App.Themes.ThemeController");

ThemeController::ThemeController() {
    OnActiveThemeChanged.Subscribe([](ThemePtr) {});
}

void ThemeController::ApplyTheme(ThemePtr theme) {
    activeTheme_ = theme;
    OnActiveThemeChanged.Raise(std::move(theme));
}

int ThemeController::GetThemeIndex(const ThemePtr& theme) {
    return theme && theme == StaticAppSettingsAsset::DarkThemeOrNone() ? 1 : 0;
}

bool ThemeController::IsDarkModeActive() {
    ThemePtr dark = StaticAppSettingsAsset::DarkThemeOrNone();
    return dark && Instance().ActiveTheme() == dark;
}

void ThemeController::ToggleDarkMode() {
    // The opposite of what is shown, not of what is stored: the other switch may have stored a choice that
    // this look has not taken up yet.
    const bool dark = !IsDarkModeActive();
    DarkModeSettings::SetDarkmodeEnabled(dark);
    ApplyTheme(dark ? StaticAppSettingsAsset::DarkThemeOrNone() : nullptr);
}

void ThemeController::OnEnable() {
    ThemePtr stored = DarkModeSettings::DarkmodeEnabled() ? StaticAppSettingsAsset::DarkThemeOrNone() : nullptr;
    if (stored == activeTheme_)
        return;
    activeTheme_ = stored;
    // Elements of the same scene enabled before the controller applied the old theme.
    OnActiveThemeChanged.Raise(stored);
}

} // namespace Orlind::App::Themes
