/*
 * Adds the registration and the editor text, which falls back to the number of list entries unless
 * exactly one layer is set.
 */
#include "engine/nodes/layers/EnableAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(EnableAction, "Wendle.Engine.EnableAction");

std::string EnableAction::ToString() const {
    if (auto name = OnlyElementName(); !name.empty())
        return "Show layer \"" + name + "\"";
    return "Show " + std::to_string(elements.size()) + " layer(s)";
}

} // namespace Wendle::Engine
