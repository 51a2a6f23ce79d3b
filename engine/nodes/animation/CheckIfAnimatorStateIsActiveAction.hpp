#pragma once
#include <string>

#include "animation/Animator.hpp"
#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Runs yes when the animator's current state on its first layer is the target state, else no; without an
// animator it runs neither.
class CheckIfAnimatorStateIsActiveAction : public ConditionAction {
public:
    WENDLE_NODE_INFO("Is Animation playing?", "Animation", false)

    host::Ref<host::Animator> animator;
    std::string targetState;

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
