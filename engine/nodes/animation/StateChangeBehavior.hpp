#pragma once
#include <optional>
#include <vector>

#include "animation/Animator.hpp"
#include "animation/StateMachineBehaviour.hpp"
#include "objects/Ref.hpp"

namespace Wendle::Engine {

class SetAnimationTriggerAction;
class SetAnimationParameterAction;
class AnimatorStateChangeListener;

// Relays an animator state's enter and exit steps to the nodes registered with it. The author attaches one
// to each state a node watches; the running animator's copy is named after the state, then "(Clone)".
class StateChangeBehavior : public host::StateMachineBehaviour {
public:
    // Each list is created on its type's first registration.
    std::optional<std::vector<host::Ref<SetAnimationTriggerAction>>> setAnimationTriggerSubscribers;
    std::optional<std::vector<host::Ref<SetAnimationParameterAction>>> setAnimationParameterSubscribers;
    std::optional<std::vector<host::Ref<AnimatorStateChangeListener>>> stateChangeSubscribers;

    // Adds the node unless it is there already.
    void RegisterListener(SetAnimationTriggerAction& node);
    void RegisterListener(SetAnimationParameterAction& node);
    void RegisterListener(AnimatorStateChangeListener& node);
    // Removes the node when present; logs an error when its type's list was never created.
    void UnregisterListener(SetAnimationTriggerAction& node);
    void UnregisterListener(SetAnimationParameterAction& node);
    void UnregisterListener(AnimatorStateChangeListener& node);

    // The trigger nodes, then the parameter nodes, then the state listeners hear of it.
    void OnStateEnter(host::Animator& animator, const host::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(host::Animator& animator, const host::AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    void Relay(const host::AnimatorStateInfo& stateInfo, bool entered);
};

} // namespace Wendle::Engine
