#pragma once
#include <functional>
#include <memory>

#include "objects/Object.hpp"
#include "objects/Ref.hpp"
#include "tween/Ease.hpp"

namespace host {

enum class LoopType { Restart, Yoyo };

namespace tween {
struct TweenCore;
}

// A handle to a running tween. Settings are made right after creation, before its first step. A tween
// first advances in the frame after the one it was created in, by that frame's scaled delta (or the
// unscaled one), waits out its delay, then runs its start callback and plays; leftover time carries
// from the delay into the play and from one loop into the next. A tween of an object ends silently
// when the object is destroyed. The handle reads as inactive once the tween has completed or was
// killed; calls on an inactive handle do nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<tween::TweenCore> core) : core_(core) {}

    bool IsActive() const;
    // The delay is over and the start callback has run.
    bool IsPlaying() const;

    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease);
    // Plays this many times (-1: without end); Yoyo plays every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUnscaledTime(bool unscaled = true);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween. With `complete`, it first takes its final value (starting first if it had not)
    // and runs its completion callback; without, no further callback runs.
    void Kill(bool complete = false);

private:
    std::weak_ptr<tween::TweenCore> core_;
};

namespace tween {

// The state of one tween; the tween manager owns it.
struct TweenCore {
    Ref<Object> target;
    bool hasTarget = false;
    double duration = 0;
    double delay = 0;
    Ease ease = Ease::Linear;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    // Takes the start value when the tween starts (unless it was given one), and applies an eased fraction.
    std::function<void()> capture;
    std::function<void(double eased)> apply;
    std::function<void()> onStart, onUpdate, onComplete;

    int64_t createdFrame = 0;
    double time = 0; // since the first step, delay included
    bool started = false;
    bool finished = false;

    void Step(double delta);
    void Finish(bool complete);
    bool TargetGone() const { return hasTarget && !target; }

private:
    void Start();
    void ApplyAt(double playTime);
};

} // namespace tween
} // namespace host
