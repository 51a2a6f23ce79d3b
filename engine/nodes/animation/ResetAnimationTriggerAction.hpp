#pragma once
#include <string>

#include "animation/Animator.hpp"
#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Clears an animator trigger that no transition has taken yet.
class ResetAnimationTriggerAction : public Action {
public:
    WENDLE_NODE_INFO("Reset Animation Trigger", "Animation", false)

    host::Ref<host::Animator> animator;
    std::string trigger;

    void Perform() override { animator->ResetTrigger(trigger); }
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
