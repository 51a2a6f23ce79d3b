/*
 * Registers the previous-page node; the turn itself is in PageTurnAction.
 */
#include "engine/nodes/bookflow/GoToPreviousPageAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(GoToPreviousPageAction, "Wendle.Engine.GoToPreviousPageAction");

} // namespace Wendle::Engine
