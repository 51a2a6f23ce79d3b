/*
 * Passes the exit request to BookSession; the node keeps no state and closes nothing itself.
 */
#include "engine/nodes/bookflow/ExitTitleAction.hpp"

#include "engine/session/BookSession.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void ExitTitleAction::Perform() {
    BookSession::RequestExitBook();
}

HOST_REGISTER_COMPONENT(ExitTitleAction, "Wendle.Engine.ExitTitleAction");

} // namespace Wendle::Engine
