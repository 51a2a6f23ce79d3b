/*
 * Perform enables the animator if needed, plays the state and passes the layer it was played on to
 * WaitForEnd. That frame task polls the layer until the chosen end condition holds, then runs
 * onEnd.
 */
#include "engine/nodes/animation/PlayAnimationAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PlayAnimationAction, "Wendle.Engine.PlayAnimationAction");

void PlayAnimationAction::Perform() {
    host::Animator& a = *animator;
    if (!a.IsActiveAndEnabled())
        a.SetEnabled(true);
    const int layer = a.Play(animationState);
    // A negative layer from Play is replaced by 0, so that the wait has a valid layer to query.
    if (onEnd)
        StartTask(WaitForEnd(layer < 0 ? 0 : layer));
}

host::FrameTask PlayAnimationAction::WaitForEnd(int layer) {
    // The new state may not be current in the same frame, and StateNameChanged would take the old
    // state's name for the end.
    co_await host::NextFrameWait{};
    // The end is read on the layer the state was played on, not always the first.
    auto playing = [this, layer] {
        auto* a = animator.Get();
        if (!a)
            return true;
        auto info = a->GetCurrentAnimatorStateInfo(layer);
        // Under EndTimeReaced 0.8 keeps waiting and 1.01 ends the wait.
        return endDetectionMode == EndDetectionMode::EndTimeReaced ? info.normalizedTime <= 1
                                                                   : info.IsName(animationState);
    };
    while (playing())
        co_await host::NextFrameWait{};
    ActionExtensions::Do(onEnd, this);
}

void PlayAnimationAction::OnExitedPage() {
    if (replayOnReEnter)
        if (auto* a = animator.Get())
            a->Rebind();
}

void PlayAnimationAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("animator", animator);
    v.Field("animationState", animationState);
    v.Field("onEnd", onEnd);
    v.Field("replayOnReEnter", replayOnReEnter);
    v.Field("endDetectionMode", endDetectionMode);
}

} // namespace Wendle::Engine
