#include "engine/nodes/bookflow/RequestTitleEndScreenAction.hpp"

#include "engine/pages/MultipageManager.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void RequestTitleEndScreenAction::Perform() {
    managers_.FindOnce();
    // A book opened without the end page refuses the name, and the page stays as it is.
    managers_.GoToPage(MultipageManager::BookEndPageName);
}

HOST_REGISTER_COMPONENT(RequestTitleEndScreenAction, "Wendle.Engine.RequestTitleEndScreenAction");

} // namespace Wendle::Engine
