/*
 * Reads and writes the choice directly in the preferences store, keeping no copy that could fall
 * out of step.
 */
#include "app/ui/themes/DarkModeSettings.hpp"

#include "prefs/Prefs.hpp"

namespace Orlind::App {

bool DarkModeSettings::DarkmodeEnabled() {
    return host::Prefs::GetInt(DarkmodeEnabledKey, 0) == 1;
}

void DarkModeSettings::SetDarkmodeEnabled(bool enabled) {
    host::Prefs::SetInt(DarkmodeEnabledKey, enabled ? 1 : 0);
}

} // namespace Orlind::App
