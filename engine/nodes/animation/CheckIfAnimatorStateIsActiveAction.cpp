/*
 * Picks a branch by whether the animator's first layer is in the target state at the moment
 * Perform runs; it reads the state once and does not wait for it.
 */
#include "engine/nodes/animation/CheckIfAnimatorStateIsActiveAction.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(CheckIfAnimatorStateIsActiveAction, "Wendle.Engine.CheckIfAnimatorStateIsActiveAction");

void CheckIfAnimatorStateIsActiveAction::Perform() {
    if (auto* a = animator.Get())
        Branch(a->GetCurrentAnimatorStateInfo(0).IsName(targetState));
}

std::string CheckIfAnimatorStateIsActiveAction::ToString() const {
    auto* a = animator.Get();
    // The order matters: HasController needs a non-null animator, and the first missing piece is
    // the one reported.
    if (!a)
        return "Animator needs to be set";
    if (!a->HasController())
        return "Animator needs to have an animation controller";
    if (host::text::IsBlank(targetState))
        return "Target state needs to be set";
    return "Checks if " + a->GetObject().Name() + "'s animator's current state is " + targetState;
}

void CheckIfAnimatorStateIsActiveAction::Fields(host::FieldVisitor& v) {
    ConditionAction::Fields(v);
    v.Field("animator", animator);
    v.Field("targetState", targetState);
}

} // namespace Wendle::Engine
