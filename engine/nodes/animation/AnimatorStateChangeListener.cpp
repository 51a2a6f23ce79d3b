/*
 * Starts an action chain from an animator state by one of two paths, chosen by endDetectionMode.
 * For enter and exit, OnEnable registers the listener through link_ and the events come in at
 * EndDetected. For the end of the animation nothing is registered, and Update polls the animator's
 * first layer instead. endOfAnimationTriggered belongs to the polling path and holds it to one
 * start per visit.
 */
#include "engine/nodes/animation/AnimatorStateChangeListener.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(AnimatorStateChangeListener, "Wendle.Engine.AnimatorStateChangeListener");

namespace {
using Mode = AnimatorStateChangeListener::EndDetectionMode;
}

void AnimatorStateChangeListener::OnEnable() {
    auto* a = animator.Get();
    // Kept for OnDisable, where a null reference alone cannot tell an animator that was never set
    // from one destroyed since.
    hadAnimator_ = a != nullptr;
    if (endDetectionMode == Mode::OnAnimationEnd)
        return;
    link_.Register(*this, a, targetState,
                   "\"" + (a ? a->GetObject().Name() : std::string()) +
                       "\" has no StateChangeBehaviors. For \"On State Change\" to work it needs a "
                       "StateChangeBehavior on the state \"" +
                       targetState + "\". To add it reselect " + targetState + " in the inspector or graph of " +
                       Name(),
                   "There is no animator referenced on the On State Change Listener on " + Name());
}

void AnimatorStateChangeListener::OnDisable() {
    // An animator destroyed with the page (its object goes first) is not a missing one.
    if (!animator.Get() && !hadAnimator_)
        link_.LogMissingAnimator("There is no animator referenced on the On State Change Listener on " + Name());
    link_.Unregister(*this);
    Listener::OnDisable();
}

void AnimatorStateChangeListener::EndDetected(EndDetectionMode mode, const host::AnimatorStateInfo& stateInfo) {
    // An exit event under OnStateEnter is ignored, and so is any event of a state other than the
    // target.
    if (mode == endDetectionMode && stateInfo.IsName(targetState))
        Trigger(action);
}

void AnimatorStateChangeListener::Update() {
    if (endDetectionMode != Mode::OnAnimationEnd)
        return;
    auto* a = animator.Get();
    bool ended = false;
    if (a) {
        auto info = a->GetCurrentAnimatorStateInfo(0);
        // A normalizedTime of 0.99 is still playing; 1 or 1.7 counts as ended.
        ended = info.IsName(targetState) && info.normalizedTime >= 1;
    }
    // Leaving the state, or playing it again from below 1, re-arms the flag for the next visit.
    if (!ended) {
        endOfAnimationTriggered = false;
        return;
    }
    // Without this check the chain would start again on every Update while the state stays past
    // its end.
    if (endOfAnimationTriggered)
        return;
    endOfAnimationTriggered = true;
    Trigger(action);
}

std::string AnimatorStateChangeListener::ToString() const {
    return "Start action when " + StateEventText(endDetectionMode == Mode::OnStateEnter  ? "entering"
                                                 : endDetectionMode == Mode::OnStateExit ? "exiting"
                                                                                         : "ending",
                                                 targetState, endDetectionMode == Mode::OnAnimationEnd);
}

void AnimatorStateChangeListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("animator", animator);
    v.Field("endDetectionMode", endDetectionMode);
    v.Field("targetState", targetState);
    v.Field("action", action);
}

} // namespace Wendle::Engine
