/*
 * Walks the receivers in order and triggers the listeners on each one whose event name equals this
 * node's. Perform works on local copies because the chains it starts run inside the loop.
 * OnValidate goes over the same receivers during authoring and gathers its findings into one
 * warning text.
 */
#include "engine/nodes/logic/TriggerEventAction.hpp"

#include "engine/nodes/logic/EventReceivedListener.hpp"
#include "engine/pages/PageUtility.hpp"
#include "registry/ComponentRegistry.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

void TriggerEventAction::Perform() {
    // The lists are taken before any chain runs, and every listener is checked again before it runs,
    // so chains that change the receivers or destroy listeners cannot upset the walk.
    const auto targets = receivers;
    // Copied because a chain may change this node's eventName while later receivers are still to
    // be matched.
    const std::string name = eventName;
    for (const auto& receiver : targets) {
        host::SceneObject* object = receiver.Get();
        if (!object)
            continue;
        // Held as references, not raw pointers, so a listener destroyed by an earlier chain reads
        // as null below.
        std::vector<host::Ref<EventReceivedListener>> matching;
        for (auto* listener : object->GetComponents<EventReceivedListener>())
            if (listener->eventName == name)
                matching.emplace_back(listener);
        for (auto& listener : matching)
            if (auto* l = listener.Get())
                l->TriggerEvent();
    }
}

std::string TriggerEventAction::ToString() const {
    return "Trigger \"" + eventName + "\" on " + std::to_string(receivers.size()) + " receiver(s)";
}

void TriggerEventAction::OnValidate() {
    errorBoxMessage = host::text::IsBlank(eventName) ? "Must have an event name!" : "";
    std::string warnings;
    // The line break goes in front of each line but the first, so the text has no trailing break.
    auto addLine = [&](const std::string& line) { warnings += (warnings.empty() ? "" : "\n") + line; };
    // One line covers all unset receivers, hence the break after the first.
    for (const auto& receiver : receivers)
        if (!receiver.Get()) {
            addLine("Some receivers are set to none");
            break;
        }
    for (const auto& receiver : receivers) {
        host::SceneObject* object = receiver.Get();
        if (!object)
            continue;
        // The page check comes first, so an object on another page gets that warning alone, even
        // if it also lacks listeners.
        if (!PageUtility::AreObjectsOnSamePage(object, &GetObject()))
            addLine(object->Name() + " is not on this page!");
        else if (object->GetComponents<EventReceivedListener>().empty())
            addLine(object->Name() + " has no Custom Event Listeners!");
    }
    // Assigned even when empty, which clears warnings from an earlier check.
    warningBoxMessage = warnings;
}

void TriggerEventAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("receivers", receivers);
    v.Field("eventName", eventName);
}

HOST_REGISTER_COMPONENT(TriggerEventAction, "Wendle.Engine.TriggerEventAction");

} // namespace Wendle::Engine
