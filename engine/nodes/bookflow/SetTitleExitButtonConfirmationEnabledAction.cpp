/*
 * Keeps the component name registered for books that still hold this node, while performing it
 * changes nothing.
 */
#include "engine/nodes/bookflow/SetTitleExitButtonConfirmationEnabledAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void SetTitleExitButtonConfirmationEnabledAction::Perform() {}

HOST_REGISTER_COMPONENT(SetTitleExitButtonConfirmationEnabledAction,
                        "Wendle.Engine.SetTitleExitButtonConfirmationEnabledAction");

} // namespace Wendle::Engine
