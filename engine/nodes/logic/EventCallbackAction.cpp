#include "engine/nodes/logic/EventCallbackAction.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void EventCallbackAction::Perform() {
    // A copy, so that a callback may change the list.
    const auto callbacks = eventCallbacks;
    for (const auto& callback : callbacks)
        if (callback)
            callback();
}

std::string EventCallbackAction::ToString() const {
    return "Do not use this action. It has inconsitent behaviour.";
}

HOST_REGISTER_COMPONENT(EventCallbackAction, "Wendle.Engine.EventCallbackAction");

} // namespace Wendle::Engine
