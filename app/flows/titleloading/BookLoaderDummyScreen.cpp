/*
 * Registers the empty screen as a component under a fixed string name.
 */
#include "app/flows/titleloading/BookLoaderDummyScreen.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(BookLoaderDummyScreen, "Orlind.App.BookLoaderDummyScreen");

} // namespace Orlind::App
