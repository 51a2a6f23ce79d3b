/*
 * Applies one sleep or wake-up call to each body in the list when performed, with `mode` choosing
 * which. Empty references are skipped, so one missing body does not keep the others from being
 * handled.
 */
#include "engine/nodes/physics/FreezePhysics2DAction.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(FreezePhysics2DAction, "Wendle.Engine.FreezePhysics2DAction");

void FreezePhysics2DAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("elements", elements);
    v.Field("mode", mode);
}

void FreezePhysics2DAction::Perform() {
    for (auto& ref : elements)
        if (auto* body = ref.Get())
            mode == Mode::Freeze ? body->Sleep() : body->WakeUp();
}

std::string FreezePhysics2DAction::ToString() const {
    const std::string name = host::EnumToString(mode);
    // A single valid element is named, as in Freeze "Ball"; otherwise the count is shown, and a
    // single empty reference reads "1 elements".
    if (elements.size() == 1 && elements[0])
        return name + " \"" + elements[0]->GetObject().Name() + "\"";
    return name + " " + std::to_string(elements.size()) + " elements";
}

} // namespace Wendle::Engine
