#pragma once
#include <string>
#include <vector>

#include "engine/graph/Action.hpp"
#include "objects/SceneObject.hpp"

namespace Wendle::Engine {

// Triggers the custom-event listeners of a name on chosen objects.
class TriggerEventAction : public Action {
public:
    WENDLE_NODE_INFO("Trigger Custom Event", "Logic", true)

    std::vector<host::Ref<host::SceneObject>> receivers;
    std::string eventName;

    // For each set receiver in order, every EventReceivedListener on that object itself (not its children,
    // active or not) whose eventName matches exactly, in component order.
    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

    // Authoring check: fills the node's error and warning texts.
    void OnValidate();
};

} // namespace Wendle::Engine
