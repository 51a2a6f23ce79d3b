/*
 * Adds the registration and the editor text, which names the layer when exactly one is set and
 * otherwise gives the list's length.
 */
#include "engine/nodes/layers/ToggleAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(ToggleAction, "Wendle.Engine.ToggleAction");

std::string ToggleAction::ToString() const {
    if (auto name = OnlyElementName(); !name.empty())
        return "Toggle \"" + name + "\" to be shown/hidden";
    return "Toggle " + std::to_string(elements.size()) + " layers to be shown/hidden";
}

} // namespace Wendle::Engine
