/*
 * Plays a tween from frame deltas. Step adds the delta to the time, waits out the delay, runs
 * Start once, and lets ApplyAt turn the play time into an eased fraction for `apply`. Once
 * `finished` is set, Step and Finish return at once. Tween is a handle that locks its core for
 * each call and does nothing when the core is gone.
 */
#include "tween/Tween.hpp"

#include <cmath>
#include <exception>

#include "log/Log.hpp"

namespace host {
namespace tween {
namespace {
// Time sums over many frames drift in the last digits; a step this close to a boundary reaches it.
constexpr double kTimeEpsilon = 1e-9;

// Exceptions end here in the log, so a throwing callback does not cut short the step that called
// it.
void Call(const std::function<void()>& f, const char* what) {
    if (!f)
        return;
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e, std::string("tween ") + what);
    } catch (...) {
        Log::ExceptionText(std::string("tween ") + what + ": unknown exception");
    }
}
} // namespace

void TweenCore::Start() {
    // Set first, so that a callback which completes the tween does not start it again.
    started = true;
    Call(capture, "start value");
    Call(onStart, "start callback");
}

void TweenCore::ApplyAt(double playTime) {
    double fraction = 1;
    long long loop = 0;
    if (duration > 0) {
        double loopsDone = std::floor((playTime + kTimeEpsilon) / duration);
        // The cap keeps the cast within the range of long long.
        loop = static_cast<long long>(std::min(loopsDone, 1e15));
        fraction = (playTime - loop * duration) / duration;
        // With duration 2 and play time 4, loop 2 at fraction 0 becomes loop 1 at fraction 1.
        if (fraction < kTimeEpsilon / duration && loop > 0) {
            // Exactly on a boundary: the end of the previous loop.
            --loop;
            fraction = 1;
        }
        fraction = std::clamp(fraction, 0.0, 1.0);
    }
    // Odd loops run backwards; mirroring before easing makes them retrace the same curve.
    if (loopType == LoopType::Yoyo && loop % 2 == 1)
        fraction = 1 - fraction;
    if (apply) {
        double eased = Evaluate(ease, fraction);
        try {
            apply(eased);
        } catch (const std::exception& e) {
            Log::Exception(e, "tween value");
        }
    }
}

void TweenCore::Step(double delta) {
    if (finished)
        return;
    if (TargetGone()) {
        finished = true;
        return;
    }
    time += delta;
    if (!started) {
        if (time + kTimeEpsilon < delay)
            return;
        Start();
        // The start callbacks may have ended the tween or destroyed its target.
        if (finished || TargetGone())
            return;
    }
    double playTime = time - delay;
    // A negative loop count is never done. Three loops of 2 seconds end at 6, and a frame landing
    // on 6.3 applies 6.
    bool done = loops >= 0 && playTime + kTimeEpsilon >= duration * loops;
    ApplyAt(done ? duration * loops : playTime);
    Call(onUpdate, "update callback");
    if (done && !finished) {
        // Set before the callback, so a Kill inside it has no effect.
        finished = true;
        Call(onComplete, "completion callback");
    }
}

void TweenCore::Finish(bool complete) {
    if (finished)
        return;
    if (!complete || TargetGone()) {
        finished = true;
        return;
    }
    // Completing during the delay still captures the start value first.
    if (!started)
        Start();
    if (finished)
        return;
    // The final value: the end of the last loop, or of the current one when it loops without end.
    ApplyAt(loops >= 0 ? duration * loops : duration);
    finished = true;
    Call(onComplete, "completion callback");
}

} // namespace tween

bool Tween::IsActive() const {
    auto c = core_.lock();
    return c && !c->finished && !c->TargetGone();
}
bool Tween::IsPlaying() const {
    auto c = core_.lock();
    return IsActive() && c->started;
}

Tween& Tween::SetDelay(double seconds) {
    if (auto c = core_.lock())
        c->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (auto c = core_.lock())
        c->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = core_.lock()) {
        c->loops = loops < 0 ? -1 : loops;
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto c = core_.lock())
        c->unscaled = unscaled;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto c = core_.lock())
        c->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto c = core_.lock())
        c->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto c = core_.lock())
        c->onComplete = std::move(callback);
    return *this;
}
void Tween::Kill(bool complete) {
    // The locked pointer keeps the core alive while Finish runs its callbacks.
    if (auto c = core_.lock())
        c->Finish(complete);
}

} // namespace host
