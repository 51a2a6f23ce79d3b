/*
 * Branches on the auto-play mode and then subscribes to the auto-play event, whose names end up in
 * eventQuery. The tokens collected here are what ends the subscriptions later.
 */
#include "engine/nodes/bookflow/AutoPlayEventReciever.hpp"

#include "engine/nodes/bookflow/AutoPlayEvent.hpp"
#include "engine/nodes/bookflow/IsAutoPlayMode.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

void AutoPlayEventReciever::Perform() {
    Branch(IsAutoPlayMode::IsOn());
    // Subscribing comes after the branch, so an event raised while Branch runs misses this
    // subscription. After two performs, one event calls Received twice and is logged twice.
    tokens_.push_back(AutoPlayEvent::OnAutoPlayEventTriggered.Subscribe(
        [self = host::Ref<AutoPlayEventReciever>(this)](const std::string& eventName) {
            if (auto* receiver = self.Get())
                receiver->Received(eventName);
        }));
}

void AutoPlayEventReciever::Received(const std::string& eventName) {
    host::Log::Info("AutoPlayEvent triggered: " + eventName);
    eventQuery = eventName;
}

void AutoPlayEventReciever::OnDestroy() {
    ConditionAction::OnDestroy();
    EndSubscriptions();
}

// The destruction step runs only for a node that was created active; the destructor catches the others.
void AutoPlayEventReciever::EndSubscriptions() {
    for (auto& token : tokens_)
        AutoPlayEvent::OnAutoPlayEventTriggered.Unsubscribe(token);
    // With the list emptied, the destructor's call has nothing left to unsubscribe when OnDestroy
    // came first.
    tokens_.clear();
}

HOST_REGISTER_COMPONENT(AutoPlayEventReciever, "Wendle.Engine.AutoPlayEventReciever");

} // namespace Wendle::Engine
