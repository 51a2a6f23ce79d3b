#pragma once
#include "app/ui/pooling/Singleton.hpp"
#include "app/ui/themes/Theme.hpp"
#include "event/Event.hpp"

namespace Orlind::App::Themes {

// Holds the active theme (none: the light look) and tells the theme elements when it changes.
class ThemeController : public Pooling::Singleton<ThemeController> {
public:
    ThemeController();

    // Raised with the new theme; holds one empty callback from the start.
    host::Event<ThemePtr> OnActiveThemeChanged;

    const ThemePtr& ActiveTheme() const { return activeTheme_; }
    // Sets it without telling anyone.
    void SetActiveTheme(ThemePtr theme) { activeTheme_ = std::move(theme); }
    void ApplyTheme(ThemePtr theme);
    // 1 for the dark theme (when there is one), else 0.
    static int GetThemeIndex(const ThemePtr& theme);
    // The dark theme exists and is the active one.
    static bool IsDarkModeActive();
    // Switches to the look opposite to the one shown, stores it as the user's choice and tells the elements.
    void ToggleDarkMode();

protected:
    // Takes up the stored choice; when that changes the look, the elements enabled before it are told.
    void OnEnable() override;

private:
    ThemePtr activeTheme_;
};

} // namespace Orlind::App::Themes
