#pragma once
#include "app/screens/SettingsScreen.hpp"
#include "app/ui/screens/GoToScreenButton.hpp"

namespace Orlind::App::Screens {

class GoToSettingsScreenButton : public GoToScreenButton<SettingsScreen> {};

} // namespace Orlind::App::Screens
