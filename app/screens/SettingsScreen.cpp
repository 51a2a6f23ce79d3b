#include "app/screens/SettingsScreen.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(SettingsScreen, "SettingsScreen");

} // namespace Orlind::App::Screens
