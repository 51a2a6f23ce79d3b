#pragma once

namespace Orlind::App {

// The user's light or dark choice, shared by both recolouring mechanisms: the preferences-store integer
// DarkmodeEnabledKey, dark exactly when it is 1 (missing or any other value: light); writes store 1 or 0.
class DarkModeSettings {
public:
    static constexpr const char* DarkmodeEnabledKey = "Orlind.App.DarkmodeEnabled";

    static bool DarkmodeEnabled();
    static void SetDarkmodeEnabled(bool enabled);
    // The operating system's own dark-mode setting is never consulted.
    static bool OSHasDarkmodeSetting() { return false; }
};

} // namespace Orlind::App
