#include "app/screens/SearchScreen.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(SearchScreen, "SearchScreen");

} // namespace Orlind::App::Screens
