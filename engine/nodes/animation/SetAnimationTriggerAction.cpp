/*
 * Sets an animator trigger and can hold back onEnd until the animator reaches a given point in a
 * state. OnEnable registers for state events in the enter and exit modes, and SetEndDetected turns
 * a matching event into endDetected. WaitForEnd, started by Perform, either watches that flag or
 * polls the first layer, and then runs the chain.
 */
#include "engine/nodes/animation/SetAnimationTriggerAction.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(SetAnimationTriggerAction, "Wendle.Engine.SetAnimationTriggerAction");

namespace {
using Mode = SetAnimationTriggerAction::EndDetectionMode;
}

void SetAnimationTriggerAction::OnEnable() {
    // The other two modes take no state events, so a missing animator is not reported for them
    // here.
    if (endDetectionMode != Mode::OnStateEnter && endDetectionMode != Mode::OnStateExit)
        return;
    auto* a = animator.Get();
    link_.Register(*this, a, targetState,
                   (a ? a->GetObject().Name() : std::string()) +
                       " has no StateChangeBehaviors. For SetAnimatorTriggerAction to work it needs a "
                       "StateChangeBehavior on the state \"" +
                       targetState + "\"",
                   Name() + " has no animator, so it cannot see the state \"" + targetState + "\".");
}

void SetAnimationTriggerAction::OnDisable() {
    link_.Unregister(*this);
    Action::OnDisable();
}

void SetAnimationTriggerAction::Perform() {
    animator->SetTrigger(trigger);
    // Both a mode and a chain are needed; otherwise the node is done once the trigger is set.
    if (endDetectionMode != Mode::None && onEnd)
        StartTask(WaitForEnd());
}

void SetAnimationTriggerAction::SetEndDetected(EndDetectionMode mode, const host::AnimatorStateInfo& stateInfo) {
    if (mode == endDetectionMode && stateInfo.IsName(targetState))
        endDetected = true;
}

host::FrameTask SetAnimationTriggerAction::WaitForEnd() {
    if (endDetectionMode == Mode::OnAnimationEnd) {
        auto ended = [this] {
            auto* a = animator.Get();
            if (!a)
                return false;
            auto info = a->GetCurrentAnimatorStateInfo(0);
            // Both tests must hold: 1.2 in another state keeps waiting, and so does 0.6 in the
            // target state.
            return info.IsName(targetState) && info.normalizedTime >= 1;
        };
        while (!ended())
            co_await host::NextFrameWait{};
    } else {
        // Polls the flag once a frame, so onEnd starts from this task and not from inside the
        // state event.
        while (!endDetected)
            co_await host::NextFrameWait{};
    }
    ActionExtensions::Do(onEnd, this);
    // Lowered so that the next Perform waits for a new event.
    endDetected = false;
}

std::string SetAnimationTriggerAction::ToString() const {
    const bool noAnimator = !animator.Get();
    const bool noTrigger = host::text::IsBlank(trigger);
    // The case with both missing comes first, since either single check would otherwise hide the
    // other gap.
    if (noAnimator && noTrigger)
        return "Does nothing until animator and trigger is set";
    if (noAnimator)
        return "Does nothing until animator is set";
    if (noTrigger)
        return "Does nothing until trigger is set";
    // Safe to dereference here, as the returns above have ruled out a missing animator.
    if (!animator->HasController())
        return "Does nothing until animator has a controller";
    return "Sets trigger \"" + trigger + "\"" +
           ContinuesText(static_cast<bool>(onEnd), static_cast<int>(endDetectionMode), targetState);
}

void SetAnimationTriggerAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("animator", animator);
    v.Field("trigger", trigger);
    v.Field("endDetectionMode", endDetectionMode);
    v.Field("targetState", targetState);
    v.Field("onEnd", onEnd);
}

} // namespace Wendle::Engine
