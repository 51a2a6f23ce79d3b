/*
 * Drives a touchable picture through a cycle of states: a press leads from Idle to TouchDown, the
 * release to TouchUp, the end of the release squash to Animating, and the end of the playback task
 * back to Idle. Enter stamps the time of each change, and Update turns the age of the state into a
 * scale through ScaleFactor. Page entry skips the squash and goes straight to Animating. Awake has
 * to measure the original scale and the bounds first, since the scaling builds on both.
 */
#include "engine/touch/SAIL.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics2d/Collider2D.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(SAIL, "Wendle.Engine.SAIL");

void SAIL::Fields(host::FieldVisitor& v) {
    v.Field("anim", anim);
    v.Field("director", director);
    v.Field("affectedTransform", affectedTransform);
    v.Field("scaleMultiplier", scaleMultiplier);
    v.Field("animatorBehaviour", animatorBehaviour);
    v.Field("animatorStateName", animatorStateName);
    v.Field("animatorTriggerName", animatorTriggerName);
    v.Field("playAutomatically", playAutomatically);
    v.Field("blocksPageSwipeHints", blocksPageSwipeHints);
    v.Field("stopsHintingWhenTouched", stopsHintingWhenTouched);
}

float SAIL::Now() {
    return static_cast<float>(host::Clock::Time());
}

void SAIL::Awake() {
    // The scale that pulse and squash multiply is that of the object they scale.
    if (auto* target = affectedTransform.Get())
        originalScale = target->LocalScale();
    host::SceneObject& self = GetObject();
    auto* own = self.GetComponent<host::Collider2D>();
    if (!own)
        own = self.GetComponentInChildren<host::Collider2D>();
    // The box grows to cover the enabled colliders of the object and its children; without a
    // collider a unit box at the object's position stands in.
    if (own) {
        commonBounds = own->WorldBounds();
        for (auto* c : self.GetComponentsInChildren<host::Collider2D>())
            if (c->Enabled())
                commonBounds.Encapsulate(c->WorldBounds());
    } else {
        commonBounds = {self.Position(), host::Vector3::One()};
    }
    // A box of 4 by 6 gives 2 / 10 = 0.2, so a large picture changes by a smaller share than a
    // small one. The floor of 0.1 avoids a division by zero and limits the result to 20.
    commonBoundsSizeInverse = 2 / std::max(commonBounds.size.x + commonBounds.size.y, 0.1f);
}

void SAIL::OnEnable() {
    if (auto* a = anim.Get())
        a->SetEnabled(false);
    if (auto* d = director.Get())
        d->SetEnabled(false);
    Enter(State::Idle);
    hasBeenTouched = false;
    // Far enough in the past that no pulse shows when the clock is still near zero.
    lastHintTime = -100;
}

void SAIL::Enter(State s) {
    state = s;
    stateEnteredTime = Now();
}

void SAIL::OnTouchDown() {
    // A press during a squash or a playback is dropped, and the interaction event is not raised
    // for it.
    if (state != State::Idle)
        return;
    Enter(State::TouchDown);
    hasBeenTouched = true;
    wasInteractedWith_.Raise();
}

void SAIL::OnTouchUp() {
    if (state == State::TouchDown)
        Enter(State::TouchUp);
}

void SAIL::OnTouchUpBlocked() {
    // A swipe or a menu pull that started on the picture: it lets go without playing.
    if (state == State::TouchDown)
        Enter(State::Idle);
}

HintableType SAIL::Type() const {
    return blocksPageSwipeHints ? HintableType::MandatoryTouchable : HintableType::OptionalTouchable;
}

bool SAIL::WillingToHint() const {
    return IsActiveAndEnabled() && !(hasBeenTouched && stopsHintingWhenTouched) && state == State::Idle;
}

void SAIL::Hint() {
    lastHintTime = Now();
}

float SAIL::ScaleFactor() const {
    float now = Now();
    float s = std::clamp((now - stateEnteredTime) / TouchDownAnimationDuration, 0.f, 1.f);
    // Smoothstep easing, flat at both ends: 0.25 becomes 0.15625 and 0.5 stays 0.5.
    s = s * s * (3 - 2 * s);
    float a = 0;
    switch (state) {
    case State::TouchDown:
        a = TouchedScaleAmount * s;
        break;
    case State::TouchUp:
        a = TouchedScaleAmount * (1 - s);
        break;
    case State::Idle:
        // The absolute sine makes two swells in the one second, with peaks at 0.25 s and 0.75 s.
        if (now - lastHintTime < IdleScaleDuration)
            a = IdleScaleAmount * std::abs(std::sin((now - lastHintTime) * IdleScaleFrequency));
        break;
    case State::Animating:
        return 1;
    }
    // With an inverse of 0.2 and a multiplier of 1, a full press gives 1 - 0.2 * 0.2 = 0.96. At
    // the largest inverse, 20, it would give -3, which the floor raises to 0.1.
    return std::max(MinScaleFactor, 1 + a * scaleMultiplier * commonBoundsSizeInverse);
}

void SAIL::Update() {
    if (state == State::Animating)
        return;
    // Scaling comes before the change of state: by the time TouchUp has run out the factor is back
    // at 1, so the playback starts from the original scale.
    if (auto* target = affectedTransform.Get())
        target->SetLocalScale(originalScale * ScaleFactor());
    if (state == State::TouchUp && Now() - stateEnteredTime > TouchUpAnimationDuration) {
        // Animating first: a play with nothing to wait for returns to Idle at once.
        Enter(State::Animating);
        PlayAnimationOrTimeline();
    }
}

void SAIL::OnEnteredPage() {
    if (!playAutomatically)
        return;
    // The page's steps reach inactive pictures too; one that is not shown has nothing to play, and a frame
    // task could not run on it.
    if (!GetObject().ActiveInHierarchy())
        return;
    Enter(State::Animating);
    PlayAnimationOrTimeline();
}

void SAIL::PlayAnimationOrTimeline() {
    // Two playbacks at once would let the first to finish set Idle while the other still runs.
    StopTask(playing_);
    playing_ = StartTask(Play());
}

host::FrameTask SAIL::Play() {
    // A director takes precedence over an animator; with neither set the task goes straight to
    // Idle.
    if (auto* d = director.Get()) {
        // The waits test a reference and not the raw pointer, because the director may be gone
        // when the task resumes.
        host::Ref<host::PlayableDirector> played(d);
        d->SetEnabled(true);
        d->Play();
        co_await host::WaitUntil{[played] { return !played || !played->IsPlaying(); }};
        if (auto* live = played.Get())
            live->SetEnabled(false);
    } else if (auto* a = anim.Get()) {
        host::Ref<host::Animator> played(a);
        a->SetEnabled(true);
        if (animatorBehaviour == AnimatorBehaviour::PlayAnimatorState) {
            std::string name = animatorStateName;
            a->Play(name, 0);
            // The first check waits a frame to let the animator enter the state; checked at once,
            // the loop could still see the previous state and end.
            co_await host::NextFrameWait{};
            while (played && played->GetCurrentAnimatorStateInfo(0).IsName(name))
                co_await host::NextFrameWait{};
        } else {
            a->SetTrigger(animatorTriggerName);
            co_await host::NextFrameWait{};
            if (played)
                animatorStateHash = played->GetCurrentAnimatorStateInfo(0).fullPathHash;
            // The state found one frame after the trigger counts as the triggered one, and the
            // playback is over when the hash changes.
            while (played && played->GetCurrentAnimatorStateInfo(0).fullPathHash == animatorStateHash)
                co_await host::NextFrameWait{};
        }
        if (auto* live = played.Get())
            live->SetEnabled(false);
    }
    Enter(State::Idle);
}

} // namespace Wendle::Engine
