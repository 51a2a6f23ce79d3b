/*
 * Runs node chains synchronously: Do skips missing or dead targets, and DoInternal performs the
 * node and then follows andThen through Do again. Each link therefore nests deeper in the call
 * stack. One Chain per runtime counts depth and steps, and reaching either limit stops that branch
 * with an error in the log. An exception from Perform is logged, and the chain still goes on.
 */
#include "engine/graph/Action.hpp"

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {
namespace {
// The chain that runs now in the current runtime: how deep it is, how many nodes ran since it began
// and whether its budget was reported.
struct Chain {
    int depth = 0;
    int steps = 0;
    bool budgetReported = false;
};
host::RuntimeValue<Chain> g_chain;

// Restores the depth on every way out, exceptions included; otherwise a later chain would not
// start at 0 and its step count would not be reset.
struct DepthScope {
    Chain& chain;
    explicit DepthScope(Chain& c) : chain(c) { ++chain.depth; }
    ~DepthScope() { --chain.depth; }
};
} // namespace

int Action::CurrentChainDepth() {
    return g_chain->depth;
}

void Action::DoInternal(RuntimeNode* sender) {
    Chain& chain = g_chain;
    if (chain.depth >= MaxChainDepth) {
        host::Log::Error("The node chain was stopped at " + DebugName() + ": more than " +
                         std::to_string(MaxChainDepth) + " nodes ran in a row without a wait; the graph loops.");
        return;
    }
    if (chain.depth == 0) {
        chain.steps = 0;
        chain.budgetReported = false;
    }
    // Depth alone does not catch fan-out: if every node starts two more, 20 levels already make
    // 1,048,575 runs. The error is logged once, as the remaining branches all end here too.
    if (++chain.steps > MaxChainSteps) {
        if (!chain.budgetReported)
            host::Log::Error("The node chain was stopped at " + DebugName() + ": more than " +
                             std::to_string(MaxChainSteps) + " nodes ran without a wait; the graph loops.");
        chain.budgetReported = true;
        return;
    }
    DepthScope scope(chain);
    CallOnInputReceived(sender);
    try {
        Perform();
    } catch (const std::exception& e) {
        host::Log::Exception(e, DebugName());
    } catch (...) {
        host::Log::ExceptionText(DebugName() + ": unknown exception");
    }
    // A node that waits continues by itself later; following andThen here as well would run it
    // twice.
    if (!RunsAndThenItself())
        ActionExtensions::Do(andThen, this);
}

void Action::Fields(host::FieldVisitor& v) {
    RuntimeNode::Fields(v);
    v.Field("andThen", andThen);
}

void ConditionAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("yes", yes);
    v.Field("no", no);
}

void ConditionAction::Branch(bool holds) {
    ActionExtensions::Do(holds ? yes : no, this);
}

namespace ActionExtensions {
void Do(const host::Ref<Action>& action, RuntimeNode* sender) {
    Do(action.Get(), sender);
}
void Do(Action* action, RuntimeNode* sender) {
    if (action && action->IsAlive())
        action->DoInternal(sender);
}
} // namespace ActionExtensions

} // namespace Wendle::Engine
