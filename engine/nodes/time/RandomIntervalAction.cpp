#include "engine/nodes/time/RandomIntervalAction.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "text/Text.hpp"
#include "time/Random.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(RandomIntervalAction, "Wendle.Engine.RandomIntervalAction");

void RandomIntervalAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("playOnEnable", playOnEnable);
    v.Field("minimum", minimum);
    v.Field("maximum", maximum);
    v.Field("running", running);
}

void RandomIntervalAction::OnEnable() {
    Action::OnEnable();
    // Started directly, not as a step of a chain: the chain waits for the first interval.
    if (playOnEnable)
        Perform();
}

void RandomIntervalAction::OnDisable() {
    running = false;
    Action::OnDisable();
}

void RandomIntervalAction::Perform() {
    running = !running;
    StartTask(Repeat());
}

host::FrameTask RandomIntervalAction::Repeat() {
    for (;;) {
        // A wait of 0 s still lasts a frame: an interval of 0 runs the chain once a frame, never in a loop.
        co_await host::WaitSeconds{host::Random::Range(minimum, maximum)};
        if (!running || !andThen.Get())
            co_return;
        ActionExtensions::Do(andThen, this);
    }
}

std::string RandomIntervalAction::ToString() const {
    using host::text::Float;
    std::string plural = maximum == 1 ? "" : "s";
    if (minimum == maximum)
        return "Start action every " + Float(minimum) + " second" + plural;
    return "Start action every " + Float(minimum) + " to " + Float(maximum) + " second" + plural;
}

} // namespace Wendle::Engine
