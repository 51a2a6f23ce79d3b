#pragma once
#include <string>

#include "animation/Animator.hpp"
#include "engine/graph/Listener.hpp"
#include "engine/nodes/animation/StateBehaviorLink.hpp"

namespace Wendle::Engine {

// Starts its chain when an animator state is entered or left (through the state's StateChangeBehavior),
// or once per visit when the state has played to its end.
class AnimatorStateChangeListener : public Listener {
public:
    WENDLE_NODE_INFO("On State Change", "Animator", false)

    enum class EndDetectionMode { OnStateEnter = 0, OnStateExit = 1, OnAnimationEnd = 2 };

    host::Ref<host::Animator> animator;
    EndDetectionMode endDetectionMode = EndDetectionMode::OnStateExit;
    std::string targetState;
    host::Ref<Action> action;
    // Set while the end of the target state's animation has been seen in this visit.
    bool endOfAnimationTriggered = false;

    // From the state behaviour: a matching event on the target state starts the chain.
    void EndDetected(EndDetectionMode mode, const host::AnimatorStateInfo& stateInfo);

    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    StateBehaviorLink link_;
    bool hadAnimator_ = false;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::AnimatorStateChangeListener::EndDetectionMode,
                {Wendle::Engine::AnimatorStateChangeListener::EndDetectionMode::OnStateEnter, "OnStateEnter"},
                {Wendle::Engine::AnimatorStateChangeListener::EndDetectionMode::OnStateExit, "OnStateExit"},
                {Wendle::Engine::AnimatorStateChangeListener::EndDetectionMode::OnAnimationEnd, "OnAnimationEnd"});
