/*
 * Produces the device acceleration from a resting vector and an optional shake. The setters write
 * into a state held per runtime, a hook in the input phase turns that into one sample per frame,
 * and Acceleration returns the sample. Without a state the setters do nothing and the getters
 * return defaults.
 */
#include "motion/Motion.hpp"

#include <cmath>
#include <optional>

#include "runtime/RuntimeLocal.hpp"
#include "time/Clock.hpp"

namespace host {

struct Motion::State {
    Vector3 resting = DefaultResting;
    Vector3 sample = DefaultResting;
    std::optional<ShakeMotion> pending;
    std::optional<ShakeMotion> shake;
    double shakeStart = 0;
    bool gyroscope = false;
    bool gyroscopeEnabled = false;
    EventToken hook;

    static void Install(Runtime& runtime, const std::shared_ptr<State>& state) {
        // The callback's copy of the shared pointer keeps the state alive as long as the hook
        // exists.
        state->hook = runtime.AddHook(FramePhase::Input, [state] { state->Sample(); });
    }

    void Sample() {
        const double now = Clock::UnscaledTime();
        // The start time is taken here and not in StartShake, so a shake begins exactly on a
        // sample. Its first sample equals the resting vector, since the sine of 0 is 0.
        if (pending) {
            shake = pending;
            pending.reset();
            shakeStart = now;
        }
        // Set before the early returns, so that a frame without a shake, or the one that ends it,
        // reads the resting vector.
        sample = resting;
        if (!shake)
            return;
        const double t = now - shakeStart;
        // The small margin stops rounding in the clock from stretching a shake by a frame: at 0.5
        // seconds, a t of 0.4999999999 already counts as the end.
        if (t >= shake->seconds - 1e-9) {
            shake.reset();
            return;
        }
        // With the default shake at t = 0.0625, 4 Hz gives a quarter of a cycle and a wave of 1,
        // so the sample is (3, 0, -1).
        const float wave = static_cast<float>(std::sin(2 * 3.14159265358979323846 * shake->frequency * t));
        sample = resting + shake->amplitude * wave;
    }
};

namespace {
Motion::State* S() {
    return RuntimeLocal<Motion::State>::Get();
}
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

Vector3 Motion::Acceleration() {
    auto* s = S();
    return s ? s->sample : DefaultResting;
}

Vector3 Motion::Resting() {
    auto* s = S();
    return s ? s->resting : DefaultResting;
}

void Motion::SetResting(Vector3 g) {
    if (auto* s = S(); s && Finite(g))
        s->resting = g;
}

void Motion::StartShake(const ShakeMotion& shake) {
    auto* s = S();
    // A rejected shake leaves a running or waiting one untouched.
    if (!s || !Finite(shake.amplitude) || !std::isfinite(shake.frequency) || !std::isfinite(shake.seconds) ||
        shake.seconds <= 0)
        return;
    s->pending = shake;
}

bool Motion::IsShaking() {
    auto* s = S();
    // True as soon as StartShake has accepted a shake, before its first sample, until the sample
    // that ends it.
    return s && (s->pending || s->shake);
}

bool Motion::HasGyroscope() {
    auto* s = S();
    return s && s->gyroscope;
}

void Motion::SetHasGyroscope(bool present) {
    if (auto* s = S())
        s->gyroscope = present;
}

bool Motion::GyroscopeEnabled() {
    auto* s = S();
    return s && s->gyroscopeEnabled;
}

void Motion::EnableGyroscope(bool enabled) {
    if (auto* s = S())
        s->gyroscopeEnabled = enabled;
}

Vector3 Motion::Gravity() {
    auto* s = S();
    // Reads the resting vector directly, so a change by SetResting shows here at once, while
    // Acceleration shows it from the next sample.
    return s && s->gyroscope && s->gyroscopeEnabled ? s->resting : Vector3{};
}

} // namespace host
