/*
 * Declares a node that pairs a parameter write with an optional wait. parameterType selects which
 * name and value fields Perform uses, and endDetectionMode selects how the wait ends: by state
 * events, which link_ registers for and SetEndDetected takes in, or by polling inside WaitForEnd.
 */
#pragma once
#include <string>

#include "animation/Animator.hpp"
#include "engine/graph/Action.hpp"
#include "engine/nodes/animation/StateBehaviorLink.hpp"

namespace Wendle::Engine {

// Sets an animator parameter of a chosen type and, like the trigger node, can continue once the target
// state is entered, left or has played to its end.
class SetAnimationParameterAction : public Action {
public:
    WENDLE_NODE_INFO("Set Animation Parameter", "Animation", false)

    enum class EndDetectionMode { None = 0, OnStateEnter = 1, OnStateExit = 2, OnAnimationEnd = 3 };
    enum class ParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

    host::Ref<host::Animator> animator;
    // Serves both to register for the state's events and to compare with the state that an event
    // or a poll reports.
    std::string targetState;
    ParameterType parameterType = ParameterType::Float;
    // Has to be set before the node is enabled: OnEnable reads it once to decide on registering,
    // so a later switch to an enter or exit mode gets no registration.
    EndDetectionMode endDetectionMode = EndDetectionMode::None;
    std::string typeFloat;
    float typeFloatValue = 0;
    std::string typeInt;
    int typeIntValue = 0;
    std::string typeBool;
    bool typeBoolValue = false;
    // A trigger has a name but no value field, unlike the other three types.
    std::string typeTrigger;
    host::Ref<Action> onEnd;
    // Raised by SetEndDetected and lowered by WaitForEnd after onEnd; OnAnimationEnd does not wait
    // on it.
    bool endDetected = false;

    void Perform() override;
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

HOST_ENUM_NAMES(Wendle::Engine::SetAnimationParameterAction::EndDetectionMode,
                {Wendle::Engine::SetAnimationParameterAction::EndDetectionMode::None, "None"},
                {Wendle::Engine::SetAnimationParameterAction::EndDetectionMode::OnStateEnter, "OnStateEnter"},
                {Wendle::Engine::SetAnimationParameterAction::EndDetectionMode::OnStateExit, "OnStateExit"},
                {Wendle::Engine::SetAnimationParameterAction::EndDetectionMode::OnAnimationEnd, "OnAnimationEnd"});
HOST_ENUM_NAMES(Wendle::Engine::SetAnimationParameterAction::ParameterType,
                {Wendle::Engine::SetAnimationParameterAction::ParameterType::Float, "Float"},
                {Wendle::Engine::SetAnimationParameterAction::ParameterType::Int, "Int"},
                {Wendle::Engine::SetAnimationParameterAction::ParameterType::Bool, "Bool"},
                {Wendle::Engine::SetAnimationParameterAction::ParameterType::Trigger, "Trigger"});
