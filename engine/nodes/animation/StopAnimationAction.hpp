#pragma once

#include "animation/Animator.hpp"
#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Switches an animator off; without one it does nothing.
class StopAnimationAction : public Action {
public:
    WENDLE_NODE_INFO("Stop Animation", "Animation", false)

    host::Ref<host::Animator> animator;

    void Perform() override {
        if (auto* a = animator.Get())
            a->SetEnabled(false);
    }
    std::string ToString() const override { return "Stop animation"; }
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
