/*
 * Binds the generic screen button to SettingsScreen, with nothing overridden or added.
 */
#pragma once
#include "app/screens/SettingsScreen.hpp"
#include "app/ui/screenframework/GoToScreenButton.hpp"

namespace Orlind::App::Screens {

class GoToSettingsScreenButton : public GoToScreenButton<SettingsScreen> {};

} // namespace Orlind::App::Screens
