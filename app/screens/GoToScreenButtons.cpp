/*
 * Registers the three screen-button classes as components, each under a string equal to its class
 * name, so their headers need no registration code.
 */
#include "app/screens/GoToCollectionScreenButton.hpp"
#include "app/screens/GoToSearchScreenButton.hpp"
#include "app/screens/GoToSettingsScreenButton.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(GoToCollectionScreenButton, "GoToCollectionScreenButton");
HOST_REGISTER_COMPONENT(GoToSearchScreenButton, "GoToSearchScreenButton");
HOST_REGISTER_COMPONENT(GoToSettingsScreenButton, "GoToSettingsScreenButton");

} // namespace Orlind::App::Screens
