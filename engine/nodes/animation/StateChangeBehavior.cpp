/*
 * Holds three lists of nodes, one per node type, and passes the enter and exit steps of an
 * animator state on to them. The overload pairs for registering and unregistering share the Add
 * and Remove templates, so a change there reaches all three types. Both steps end in Relay, which
 * copies the lists first and calls the nodes afterwards, since those calls can come back and
 * change the lists.
 */
#include "engine/nodes/animation/StateChangeBehavior.hpp"

#include <algorithm>

#include "engine/nodes/animation/AnimatorStateChangeListener.hpp"
#include "engine/nodes/animation/SetAnimationParameterAction.hpp"
#include "engine/nodes/animation/SetAnimationTriggerAction.hpp"
#include "log/Log.hpp"

namespace Wendle::Engine {

HOST_REGISTER_STATE_BEHAVIOUR(StateChangeBehavior, "Wendle.Engine.StateChangeBehavior");

namespace {
template <class T> void Add(std::optional<std::vector<host::Ref<T>>>& list, T& node) {
    if (!list)
        list.emplace();
    // Compares node addresses, so a node that registers twice is still told once per step. A dead
    // reference yields null and matches no live node.
    if (std::none_of(list->begin(), list->end(), [&](const host::Ref<T>& r) { return r.Get() == &node; }))
        list->emplace_back(&node);
}

template <class T>
void Remove(const StateChangeBehavior& behaviour, std::optional<std::vector<host::Ref<T>>>& list, T& node) {
    // A list that was never created is kept apart from one that has become empty: removing from an
    // empty list passes silently.
    if (!list) {
        host::Log::Error(behaviour.Name() + "'s list of listeners is null and has not been initialized. " +
                         node.Name() + " requested to be removed from the list.");
        return;
    }
    // The sweep also drops references whose node is gone, so dead entries last only until the next
    // removal from this list.
    std::erase_if(*list, [&](const host::Ref<T>& r) { return !r || r.Get() == &node; });
}

// The nodes to tell, taken before any is told: a chain run by one may register or unregister others.
template <class T> std::vector<host::Ref<T>> Snapshot(const std::optional<std::vector<host::Ref<T>>>& list) {
    return list ? *list : std::vector<host::Ref<T>>{};
}
} // namespace

void StateChangeBehavior::RegisterListener(SetAnimationTriggerAction& node) {
    Add(setAnimationTriggerSubscribers, node);
}
void StateChangeBehavior::RegisterListener(SetAnimationParameterAction& node) {
    Add(setAnimationParameterSubscribers, node);
}
void StateChangeBehavior::RegisterListener(AnimatorStateChangeListener& node) {
    Add(stateChangeSubscribers, node);
}
void StateChangeBehavior::UnregisterListener(SetAnimationTriggerAction& node) {
    Remove(*this, setAnimationTriggerSubscribers, node);
}
void StateChangeBehavior::UnregisterListener(SetAnimationParameterAction& node) {
    Remove(*this, setAnimationParameterSubscribers, node);
}
void StateChangeBehavior::UnregisterListener(AnimatorStateChangeListener& node) {
    Remove(*this, stateChangeSubscribers, node);
}

void StateChangeBehavior::Relay(const host::AnimatorStateInfo& stateInfo, bool entered) {
    // All three copies are made up front. A node that a chain registers during this relay first
    // hears the next step, and one unregistered during it is still called if it exists.
    const auto triggers = Snapshot(setAnimationTriggerSubscribers);
    const auto parameters = Snapshot(setAnimationParameterSubscribers);
    const auto listeners = Snapshot(stateChangeSubscribers);
    // Get is asked just before each call, because a chain run by an earlier node may have
    // destroyed this one.
    for (auto& ref : triggers)
        if (auto* node = ref.Get())
            node->SetEndDetected(entered ? SetAnimationTriggerAction::EndDetectionMode::OnStateEnter
                                         : SetAnimationTriggerAction::EndDetectionMode::OnStateExit,
                                 stateInfo);
    for (auto& ref : parameters)
        if (auto* node = ref.Get())
            node->SetEndDetected(entered ? SetAnimationParameterAction::EndDetectionMode::OnStateEnter
                                         : SetAnimationParameterAction::EndDetectionMode::OnStateExit,
                                 stateInfo);
    for (auto& ref : listeners)
        if (auto* node = ref.Get())
            node->EndDetected(entered ? AnimatorStateChangeListener::EndDetectionMode::OnStateEnter
                                      : AnimatorStateChangeListener::EndDetectionMode::OnStateExit,
                              stateInfo);
}

void StateChangeBehavior::OnStateEnter(host::Animator&, const host::AnimatorStateInfo& stateInfo, int) {
    Relay(stateInfo, true);
}

void StateChangeBehavior::OnStateExit(host::Animator&, const host::AnimatorStateInfo& stateInfo, int) {
    Relay(stateInfo, false);
}

} // namespace Wendle::Engine
