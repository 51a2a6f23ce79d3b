#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Invokes a list of callbacks. The list is bound in code; scene files have no form for it.
class EventCallbackAction : public Action {
public:
    WENDLE_NODE_INFO("", "Logic", true)

    std::vector<std::function<void()>> eventCallbacks;

    // Invokes the callbacks in order; one that throws ends the step.
    void Perform() override;
    std::string ToString() const override;
};

} // namespace Wendle::Engine
