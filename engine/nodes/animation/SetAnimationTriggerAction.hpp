#pragma once
#include <string>

#include "animation/Animator.hpp"
#include "engine/graph/Action.hpp"
#include "engine/nodes/animation/StateBehaviorLink.hpp"

namespace Wendle::Engine {

// Sets an animator trigger and, with an end detection and an onEnd chain, continues once the target state
// is entered, left or has played to its end.
class SetAnimationTriggerAction : public Action {
public:
    WENDLE_NODE_INFO("Set Animator Trigger", "Animation", false)

    enum class EndDetectionMode { None = 0, OnStateEnter = 1, OnStateExit = 2, OnAnimationEnd = 3 };

    host::Ref<host::Animator> animator;
    std::string trigger;
    EndDetectionMode endDetectionMode = EndDetectionMode::None;
    std::string targetState;
    host::Ref<Action> onEnd;
    // Set by every matching state event, also one before a Perform; cleared when onEnd has run.
    bool endDetected = false;

    void Perform() override;
    // From the state behaviour: a matching event of the node's mode on the target state sets endDetected.
    void SetEndDetected(EndDetectionMode mode, const host::AnimatorStateInfo& stateInfo);

    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::FrameTask WaitForEnd();
    StateBehaviorLink link_;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::SetAnimationTriggerAction::EndDetectionMode,
                {Wendle::Engine::SetAnimationTriggerAction::EndDetectionMode::None, "None"},
                {Wendle::Engine::SetAnimationTriggerAction::EndDetectionMode::OnStateEnter, "OnStateEnter"},
                {Wendle::Engine::SetAnimationTriggerAction::EndDetectionMode::OnStateExit, "OnStateExit"},
                {Wendle::Engine::SetAnimationTriggerAction::EndDetectionMode::OnAnimationEnd, "OnAnimationEnd"});
