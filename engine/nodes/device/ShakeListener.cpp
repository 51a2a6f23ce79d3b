/*
 * Each frame the listener adds the simulated shake, if one is running, to the measured
 * acceleration and tests x, y and z in turn against the threshold until one fires. The simulated
 * shake is one state per runtime: SimulateShake writes it, Update reads it through SimulatedShake,
 * and an end-of-frame hook zeroes it after its end time. The direction last fired is kept per
 * listener and per axis.
 */
#include "engine/nodes/device/ShakeListener.hpp"

#include <cmath>

#include "motion/Motion.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(ShakeListener, "Wendle.Engine.ShakeListener");

namespace {
// The simulated shake lives as long as the runtime, so no run sees another's. The end of each frame clears
// it once it has expired.
struct SimulatedShakeState {
    host::Vector3 powers;
    double endsAt = 0;
    host::EventToken hook;

    // The small margins here and in the hook let a frame that lands on the end time still see the
    // shake, which is then cleared as that frame ends.
    bool Running() const { return host::Clock::RealtimeSinceStartup() <= endsAt + 1e-9; }

    static void Install(host::Runtime& runtime, const std::shared_ptr<SimulatedShakeState>& state) {
        state->hook = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {
            if (host::Clock::RealtimeSinceStartup() >= state->endsAt - 1e-9)
                state->powers = {};
        });
    }
};

SimulatedShakeState* Simulated() {
    return host::RuntimeLocal<SimulatedShakeState>::Get();
}
} // namespace

host::Vector3 ShakeListener::SimulatedShake() {
    auto* s = Simulated();
    return s && s->Running() ? s->powers : host::Vector3{};
}

void ShakeListener::SimulateShake(host::Vector3 powers, double realSeconds) {
    if (auto* s = Simulated()) {
        // A second call replaces the running shake and does not add to it: 0.1 s set at 10.00 and
        // again at 10.05 ends at 10.15.
        s->powers = powers;
        s->endsAt = host::Clock::RealtimeSinceStartup() + realSeconds;
    }
}

bool ShakeListener::TestAxis(float input, bool ignored, int& lastDirection) const {
    const int direction = input > 0 ? 1 : (input < 0 ? -1 : 0);
    // Leaving here keeps lastDirection as it was. With a threshold of 1.25, the samples 1.5, 0.3,
    // 1.6, -1.4 fire at 1.5 and -1.4; a NaN fails the comparison and does not fire.
    if (ignored || !(std::fabs(input) > threshold) || direction == lastDirection)
        return false;
    lastDirection = direction;
    return true;
}

// The || chain stops at the axis that fires, so the axes after it keep their last direction and
// can still fire in the next frame.
void ShakeListener::Update() {
    if (!onShake)
        return;
    const host::Vector3 input = host::Motion::Acceleration() + SimulatedShake();
    // At most one axis fires in a frame: x, then y, then z.
    if (TestAxis(input.x, ignoreDirections.x, lastDirectionX) ||
        TestAxis(input.y, ignoreDirections.y, lastDirectionY) || TestAxis(input.z, ignoreDirections.z, lastDirectionZ))
        Trigger(onShake);
}

std::string ShakeListener::ToString() const {
    const int watched = !ignoreDirections.x + !ignoreDirections.y + !ignoreDirections.z;
    if (watched == 3)
        return "Detect shakes on all axes";
    return "Detect shakes on " + std::to_string(watched) + " " + (watched == 1 ? "axis" : "axes");
}

void ShakeListener::DirectionToggles::Fields(host::FieldVisitor& v) {
    v.Field("x", x);
    v.Field("y", y);
    v.Field("z", z);
}

void ShakeListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("threshold", threshold);
    v.Field("ignoreDirections", ignoreDirections);
    v.Field("onShake", onShake);
}

} // namespace Wendle::Engine
