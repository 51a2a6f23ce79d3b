/*
 * Each blink cycle is an endless frame task that waits, applies the current phase to the layers
 * and flips the phase. OnEnable and Perform both start such tasks, and all cycles of a node share
 * the one has_eyes_closed flag, so two running cycles flip it in turn.
 */
#include "engine/nodes/layers/Blink.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "text/Text.hpp"
#include "time/Random.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(Blink, "Wendle.Engine.Blink");

void Blink::Fields(host::FieldVisitor& v) {
    HasLayersActionBase::Fields(v);
    v.Field("playOnEnable", playOnEnable);
    v.Field("openMinimum", openMinimum);
    v.Field("openMaximum", openMaximum);
    v.Field("closedMinimum", closedMinimum);
    v.Field("closedMaximum", closedMaximum);
    v.Field("has_eyes_closed", has_eyes_closed);
}

void Blink::OnEnable() {
    HasLayersActionBase::OnEnable();
    if (playOnEnable)
        StartTask(Cycle());
}

void Blink::Perform() {
    StartTask(Cycle());
}

float Blink::NextWait() const {
    return has_eyes_closed ? host::Random::Range(closedMinimum, closedMaximum)
                           : host::Random::Range(openMinimum, openMaximum);
}

host::FrameTask Blink::Cycle() {
    float wait = NextWait();
    for (;;) {
        // A wait of 0 s still lasts a frame, so a cycle never spins.
        co_await host::WaitSeconds{wait};
        // The next wait must be drawn before the flip, because it belongs to the state applied
        // now. Starting from false: wait an open time, draw another open time, hide the layers,
        // set the flag; after that wait, draw a closed time, show the layers, clear the flag.
        // Between changes the flag thus holds the state to be applied next.
        wait = NextWait();
        DoInternal();
        has_eyes_closed = !has_eyes_closed;
    }
}

void Blink::DoInternal() {
    // The random mode goes through the base class, which marks the chosen layer, so that change is
    // undone on leaving the page if replayOnReEnter is set.
    if (playMode == PlayMode::Random) {
        HasLayersActionBase::DoInternal();
        return;
    }
    // Every set element follows the phase; blinking does not count as a change to undo.
    for (auto& element : elements)
        if (auto* object = element.Get())
            Apply(*object);
}

std::string Blink::ToString() const {
    using host::text::Float;
    // The text covers the open range alone, and its upper end decides the plural.
    std::string plural = openMaximum == 1 ? "" : "s";
    std::string name = OnlyElementName();
    std::string subject = name.empty() ? "Blink" : name;
    if (openMinimum == openMaximum)
        return subject + " every " + Float(openMinimum) + " second" + plural;
    return subject + " every " + Float(openMinimum) + " to " + Float(openMaximum) + " second" + plural;
}

} // namespace Wendle::Engine
