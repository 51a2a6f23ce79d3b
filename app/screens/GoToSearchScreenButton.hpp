#pragma once
#include "app/screens/SearchScreen.hpp"
#include "app/ui/screens/GoToScreenButton.hpp"

namespace Orlind::App::Screens {

class GoToSearchScreenButton : public GoToScreenButton<SearchScreen> {};

} // namespace Orlind::App::Screens
