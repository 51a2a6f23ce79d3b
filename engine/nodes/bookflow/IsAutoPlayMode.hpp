#pragma once
#include <string>

#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Runs yes while the app's auto-play mode is on, else no.
class IsAutoPlayMode : public ConditionAction {
public:
    WENDLE_NODE_INFO("Is AutoPlay Mode", "AutoPlay", true)

    // The preferences integer "AutoPlay" is 1; a missing key is off.
    static bool IsOn();

    void Perform() override { Branch(IsOn()); }
    std::string ToString() const override { return "Is the AutoPlay mode enabled?"; }
};

} // namespace Wendle::Engine
