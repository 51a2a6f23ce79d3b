#pragma once
#include "engine/graph/Listener.hpp"

namespace Wendle::Engine {

// Starts its chain whenever its object is shown.
class OnEnableListener : public Listener {
public:
    WENDLE_NODE_INFO("Expect Layer Shown", "Layers", false)
    host::Ref<Action> action;
    std::string ToString() const override { return "When this layer is shown"; }
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override { Trigger(action); }
};

} // namespace Wendle::Engine
