/*
 * Supplies the editor text, name check and saved fields of a listener that is found by its event
 * name.
 */
#include "engine/nodes/logic/EventReceivedListener.hpp"

#include "registry/ComponentRegistry.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

std::string EventReceivedListener::ToString() const {
    return "When the event \"" + eventName + "\" is triggered";
}

void EventReceivedListener::OnValidate() {
    // The message is assigned in both cases, so filling in a name clears an earlier error.
    errorBoxMessage = host::text::IsBlank(eventName) ? "Must have an event name!" : "";
}

void EventReceivedListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("eventName", eventName);
    v.Field("onTriggered", onTriggered);
}

HOST_REGISTER_COMPONENT(EventReceivedListener, "Wendle.Engine.EventReceivedListener");

} // namespace Wendle::Engine
