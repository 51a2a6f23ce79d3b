/*
 * Registers the next-page node; the turn itself is in PageTurnAction.
 */
#include "engine/nodes/bookflow/GoToNextPageAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(GoToNextPageAction, "Wendle.Engine.GoToNextPageAction");

} // namespace Wendle::Engine
