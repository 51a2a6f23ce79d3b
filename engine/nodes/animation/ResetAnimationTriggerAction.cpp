/*
 * Registers the node, lists its fields and builds the summary that names the trigger and the
 * object it is reset on.
 */
#include "engine/nodes/animation/ResetAnimationTriggerAction.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(ResetAnimationTriggerAction, "Wendle.Engine.ResetAnimationTriggerAction");

std::string ResetAnimationTriggerAction::ToString() const {
    auto* a = animator.Get();
    // The whole || is the condition of the ?:, and its null test comes first, so GetObject is not
    // reached without an animator.
    const std::string on = !a || &a->GetObject() == &GetObject() ? std::string("self") : a->GetObject().Name();
    return "Reset trigger \"" + trigger + "\" on " + on;
}

void ResetAnimationTriggerAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("animator", animator);
    v.Field("trigger", trigger);
}

} // namespace Wendle::Engine
