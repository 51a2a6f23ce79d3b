/*
 * Forwards the request to skip the start screen to BookSession; the node holds no state and hides
 * nothing itself.
 */
#include "engine/nodes/bookflow/RequestHideTitleStartScreenAction.hpp"

#include "engine/session/BookSession.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void RequestHideTitleStartScreenAction::Perform() {
    BookSession::RequestHideTitleStartScreen();
}

HOST_REGISTER_COMPONENT(RequestHideTitleStartScreenAction, "Wendle.Engine.RequestHideTitleStartScreenAction");

} // namespace Wendle::Engine
