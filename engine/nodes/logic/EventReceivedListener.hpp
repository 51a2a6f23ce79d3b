#pragma once
#include <string>

#include "engine/graph/Listener.hpp"

namespace Wendle::Engine {

// Starts its chain when a TriggerEventAction raises its event on this listener's object.
class EventReceivedListener : public Listener {
public:
    WENDLE_NODE_INFO("Custom Event", "Logic", false)

    std::string eventName;
    host::Ref<Action> onTriggered;

    // Raises OnInputReceived with no sender, then runs onTriggered with this listener as sender.
    void TriggerEvent() { Trigger(onTriggered); }

    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

    // Authoring check: a blank event name is an error.
    void OnValidate();
};

} // namespace Wendle::Engine
