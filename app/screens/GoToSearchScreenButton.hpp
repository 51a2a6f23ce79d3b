/*
 * Binds the generic screen button to SearchScreen and adds no members.
 */
#pragma once
#include "app/screens/SearchScreen.hpp"
#include "app/ui/screenframework/GoToScreenButton.hpp"

namespace Orlind::App::Screens {

class GoToSearchScreenButton : public GoToScreenButton<SearchScreen> {};

} // namespace Orlind::App::Screens
