#include "app/screens/DetailsScreen.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(DetailsScreen, "DetailsScreen");

} // namespace Orlind::App::Screens
