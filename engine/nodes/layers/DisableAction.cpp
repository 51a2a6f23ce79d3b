/*
 * Adds the registration and the editor text; the text names the layer if exactly one is set, else
 * it counts all entries, empty ones included.
 */
#include "engine/nodes/layers/DisableAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(DisableAction, "Wendle.Engine.DisableAction");

std::string DisableAction::ToString() const {
    if (auto name = OnlyElementName(); !name.empty())
        return "Hide layer \"" + name + "\"";
    return "Hide " + std::to_string(elements.size()) + " layer(s)";
}

} // namespace Wendle::Engine
