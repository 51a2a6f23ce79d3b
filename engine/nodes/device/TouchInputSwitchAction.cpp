/*
 * Awake collects the touch nodes of the object once, and Perform starts a task that waits a frame
 * and then sets their enabled state to the value fixed by the subclass constructor. The label
 * filter is read after that wait, and a blank filter selects all of the collected nodes.
 */
#include "engine/nodes/device/TouchInputSwitchAction.hpp"

#include "engine/nodes/device/InteractiveElement.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(DisableTouchInputAction, "Wendle.Engine.DisableTouchInputAction");
HOST_REGISTER_COMPONENT(EnableTouchInputAction, "Wendle.Engine.EnableTouchInputAction");

void TouchInputSwitchAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("filterOnLabel", filterOnLabel);
}

BookMetadata::EngineVersion TouchInputSwitchAction::GetMinimumVersion() const {
    auto base = Action::GetMinimumVersion();
    // A set label needs at least version 0.19; Max keeps the base requirement where that is
    // higher.
    return host::text::IsBlank(filterOnLabel) ? base : BookMetadata::EngineVersion::Max(base, {0, 19});
}

std::string TouchInputSwitchAction::Described(const char* verb) const {
    if (host::text::IsBlank(filterOnLabel))
        return std::string(verb) + " touch input on this layer";
    return std::string(verb) + " touch input with label \"" + filterOnLabel + "\"";
}

void TouchInputSwitchAction::Awake() {
    // Clearing first keeps a repeated Awake from listing a node twice.
    touchInputActions.clear();
    for (auto* element : GetObject().GetComponents<InteractiveElement>())
        touchInputActions.emplace_back(element);
}

void TouchInputSwitchAction::Perform() {
    StartTask(Switch());
}

host::FrameTask TouchInputSwitchAction::Switch() {
    co_await host::NextFrameWait{};
    bool all = host::text::IsBlank(filterOnLabel);
    // The loop runs over a copy, so a change to the list during SetEnabled cannot disturb it. Each
    // reference is resolved after the wait, as its node may be gone by then.
    for (auto& ref : std::vector(touchInputActions))
        if (auto* element = ref.Get(); element && (all || element->label == filterOnLabel))
            element->SetEnabled(enable_);
}

} // namespace Wendle::Engine
