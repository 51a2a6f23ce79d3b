/*
 * Hands eventName to the current subscribers of the static event. With none at that moment the
 * name is dropped, not kept for a later subscriber.
 */
#include "engine/nodes/bookflow/AutoPlayEvent.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

void AutoPlayEvent::Perform() {
    if (OnAutoPlayEventTriggered.HasSubscribers())
        OnAutoPlayEventTriggered.Raise(eventName);
}

void AutoPlayEvent::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("eventName", eventName);
}

HOST_REGISTER_COMPONENT(AutoPlayEvent, "Wendle.Engine.AutoPlayEvent");

} // namespace Wendle::Engine
