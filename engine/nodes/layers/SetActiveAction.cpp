/*
 * Exposes the `active` flag next to the inherited layer fields and words the editor text by it.
 */
#include "engine/nodes/layers/SetActiveAction.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(SetActiveAction, "Wendle.Engine.SetActiveAction");

void SetActiveAction::Fields(host::FieldVisitor& v) {
    HasLayersActionBase::Fields(v);
    v.Field("active", active);
}

std::string SetActiveAction::ToString() const {
    std::string verb = active ? "Show" : "Hide";
    // A single set layer is named even when the list also has empty entries; otherwise the number
    // counts those entries too.
    if (auto name = OnlyElementName(); !name.empty())
        return verb + " \"" + name + "\"";
    return verb + " " + std::to_string(elements.size()) + " elements";
}

} // namespace Wendle::Engine
