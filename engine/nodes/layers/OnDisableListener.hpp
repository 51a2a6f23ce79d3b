#pragma once
#include "engine/graph/Listener.hpp"

namespace Wendle::Engine {

// Starts its chain whenever its object is hidden.
class OnDisableListener : public Listener {
public:
    WENDLE_NODE_INFO("Expect Layer Hidden", "Layers", false)
    host::Ref<Action> action;
    std::string ToString() const override { return "When this element is hidden"; }
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnDisable() override;
};

} // namespace Wendle::Engine
