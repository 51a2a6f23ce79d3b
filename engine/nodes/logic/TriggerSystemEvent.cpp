/*
 * Passes the node's event name to a static event that all nodes of this type share.
 */
#include "engine/nodes/logic/TriggerSystemEvent.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void TriggerSystemEvent::Perform() {
    // With no subscribers the step does nothing.
    if (OnSystemEventTriggered.HasSubscribers())
        OnSystemEventTriggered.Raise(eventName);
}

std::string TriggerSystemEvent::ToString() const {
    return "Trigger \"" + eventName + "\"";
}

void TriggerSystemEvent::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("eventName", eventName);
}

HOST_REGISTER_COMPONENT(TriggerSystemEvent, "Wendle.Engine.TriggerSystemEvent");

} // namespace Wendle::Engine
