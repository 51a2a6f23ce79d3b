/*
 * Registers the component; its subscription and chain start are inherited from AppTriggerListener.
 */
#include "engine/nodes/bookflow/BookOverlayDeactivatedListener.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(BookOverlayDeactivatedListener, "Wendle.Engine.BookOverlayDeactivatedListener");

} // namespace Wendle::Engine
