#pragma once
#include <memory>
#include <string>

#include "animation/Animator.hpp"
#include "engine/nodes/animation/StateChangeBehavior.hpp"
#include "log/Log.hpp"
#include "text/Text.hpp"

namespace Wendle::Engine {

// The state behaviour a node registered with while its object is active. Leaving unregisters from that one
// behaviour only, so that the animator's other behaviours, whose lists of that node type were never made,
// log no false errors on every page exit.
struct StateBehaviorLink {
    std::weak_ptr<StateChangeBehavior> registered;
    bool missingAnimatorLogged = false;

    // Registers `node` with the animator's behaviour named after `targetState`. Without any such behaviour
    // it logs `noBehaviours` (or the warning naming the state), without an animator `noAnimator`, once.
    template <class Node>
    void Register(Node& node, host::Animator* animator, const std::string& targetState, const std::string& noBehaviours,
                  const std::string& noAnimator) {
        Unregister(node);
        if (!animator) {
            LogMissingAnimator(noAnimator);
            return;
        }
        auto behaviours = animator->GetBehaviours<StateChangeBehavior>();
        if (behaviours.empty()) {
            host::Log::Warning(noBehaviours);
            return;
        }
        const std::string name = targetState + "(Clone)";
        for (auto& b : behaviours)
            if (b->Name() == name) {
                b->RegisterListener(node);
                registered = b;
                return;
            }
        host::Log::Warning(targetState + " has no State Change state behavior. To add it reselect " + targetState +
                           " in the inspector or graph of " + node.Name());
    }

    template <class Node> void Unregister(Node& node) {
        if (auto b = registered.lock())
            b->UnregisterListener(node);
        registered.reset();
    }

    void LogMissingAnimator(const std::string& text) {
        if (!missingAnimatorLogged)
            host::Log::Warning(text);
        missingAnimatorLogged = true;
    }
};

// The end of the trigger and parameter nodes' descriptions, and the state listener's: "entering", "exiting"
// or "ending", a blank, the state in double quote characters, and "s animation" for ending.
inline std::string StateEventText(const char* verb, const std::string& state, bool ending) {
    return std::string(verb) + " \"" + state + "\"" + (ending ? "s animation" : "");
}

// The end text of the trigger and parameter nodes, by their end-detection values (0 none, 1 entering,
// 2 exiting, 3 ending): empty without an onEnd chain or detection, a reminder without a target state.
inline std::string ContinuesText(bool hasOnEnd, int mode, const std::string& targetState) {
    if (!hasOnEnd || mode == 0)
        return "";
    if (host::text::IsBlank(targetState))
        return ". OnEnd is not triggered; Detection State needs to be set";
    return " Continues when " + StateEventText(mode == 1   ? "entering"
                                               : mode == 2 ? "exiting"
                                                           : "ending",
                                               targetState, mode == 3);
}

} // namespace Wendle::Engine
