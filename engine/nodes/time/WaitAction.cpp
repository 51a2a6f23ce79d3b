/*
 * Delays the rest of the chain: Perform starts a task and returns at once, and the task runs
 * `andThen` itself when the wait is over.
 */
#include "engine/nodes/time/WaitAction.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(WaitAction, "Wendle.Engine.WaitAction");

void WaitAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("time", time);
}

void WaitAction::Perform() {
    StartTask(Wait());
}

host::FrameTask WaitAction::Wait() {
    // `time` is read when the wait begins; changing it later affects later performs.
    co_await host::WaitSeconds{time};
    ActionExtensions::Do(andThen, this);
}

std::string WaitAction::ToString() const {
    return "Wait for " + host::text::Float(time) + " second" + (time == 1 ? "" : "s");
}

} // namespace Wendle::Engine
