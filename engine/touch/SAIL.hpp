/*
 * Declares a picture that answers touch, hints and page entry through one shared state. The fields
 * visited by Fields are settings; the group from `state` to `hasBeenTouched` is run-time data,
 * reset in part by OnEnable. Touch calls arrive through TouchReceiverBase, which has already
 * checked for blocking.
 */
#pragma once
#include <cstdint>
#include <string>

#include "animation/Animator.hpp"
#include "animation/PlayableDirector.hpp"
#include "engine/hints/IHintable.hpp"
#include "engine/pages/IEnteredPageListener.hpp"
#include "engine/touch/TouchReceiverBase.hpp"
#include "event/Event.hpp"
#include "math/Math.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "physics2d/Bounds.hpp"
#include "registry/EnumNames.hpp"
#include "tasks/FrameTask.hpp"

namespace Wendle::Engine {

// The standard touchable picture: it squashes `affectedTransform` under the finger, plays an animator state,
// an animator trigger or a timeline after the release, pulses when it is hinted, and can play on page entry.
class SAIL : public TouchReceiverBase, public IHintable, public IEnteredPageListener {
public:
    // Selects how Play starts the animator and how it detects the end: the named state is left, or
    // the state reached after the trigger changes.
    enum class AnimatorBehaviour { PlayAnimatorState = 0, SetAnimatorTrigger = 1 };
    // Presses are taken and hints offered only in Idle; in Animating, Update leaves the scale
    // alone.
    enum class State { Idle = 0, TouchDown = 1, TouchUp = 2, Animating = 3 };

    // The amounts are not plain scale shares: each is multiplied by scaleMultiplier and
    // commonBoundsSizeInverse before it is added to 1. With an inverse of 0.2, this one grows the
    // picture by at most 0.1.
    static constexpr float IdleScaleAmount = 0.5f;
    static constexpr float IdleScaleFrequency = 6.2831855f;
    static constexpr float IdleScaleDuration = 1;
    static constexpr float TouchedScaleAmount = -0.2f;
    // ScaleFactor eases both the press and the release over this time. TouchUpAnimationDuration
    // only decides when the playback may start, so a smaller value there would cut the return to
    // full size short.
    static constexpr float TouchDownAnimationDuration = 0.1f;
    static constexpr float TouchUpAnimationDuration = 0.1f;
    // The least scale factor: a squash never turns a small picture inside out.
    static constexpr float MinScaleFactor = 0.1f;

    host::Ref<host::Animator> anim;
    host::Ref<host::PlayableDirector> director;
    // May be left unset: nothing is scaled then, but the states and the playback still run.
    host::Ref<host::SceneObject> affectedTransform;
    float scaleMultiplier = 1;
    AnimatorBehaviour animatorBehaviour = AnimatorBehaviour::PlayAnimatorState;
    std::string animatorStateName;
    std::string animatorTriggerName;
    bool playAutomatically = false;
    bool blocksPageSwipeHints = false;
    bool stopsHintingWhenTouched = true;

    State state = State::Idle;
    float stateEnteredTime = 0;
    // Taken once in Awake; Update multiplies this and not the current scale, so factors do not
    // pile up from frame to frame.
    host::Vector3 originalScale = host::Vector3::One();
    host::Bounds commonBounds;
    float commonBoundsSizeInverse = 1;
    // Written and compared only while a triggered animation plays.
    int32_t animatorStateHash = 0;
    float lastHintTime = -100;
    bool hasBeenTouched = false;

    void Fields(host::FieldVisitor& v) override;

    void OnTouchDown() override;
    void OnTouchUp() override;
    void OnTouchUpBlocked() override;

    host::Event<>& WasInteractedWith() override { return wasInteractedWith_; }
    HintableType Type() const override;
    bool WillingToHint() const override;
    void Hint() override;
    void OnEnteredPage() override;

    // The scale factor of the state as it stands now.
    float ScaleFactor() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Enter(State s);
    void PlayAnimationOrTimeline();
    host::FrameTask Play();
    static float Now();

    host::Event<> wasInteractedWith_;
    // The latest playback task, stopped before a new one starts.
    host::FrameTaskId playing_;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::SAIL::AnimatorBehaviour,
                {Wendle::Engine::SAIL::AnimatorBehaviour::PlayAnimatorState, "PlayAnimatorState"},
                {Wendle::Engine::SAIL::AnimatorBehaviour::SetAnimatorTrigger, "SetAnimatorTrigger"});
HOST_ENUM_NAMES(Wendle::Engine::SAIL::State, {Wendle::Engine::SAIL::State::Idle, "Idle"},
                {Wendle::Engine::SAIL::State::TouchDown, "TouchDown"},
                {Wendle::Engine::SAIL::State::TouchUp, "TouchUp"},
                {Wendle::Engine::SAIL::State::Animating, "Animating"});
