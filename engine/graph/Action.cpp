#include "engine/graph/Action.hpp"

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {
namespace {
int g_depth = 0;
int g_steps = 0;
bool g_budgetReported = false;

struct DepthScope {
    DepthScope() { ++g_depth; }
    ~DepthScope() { --g_depth; }
};
} // namespace

int Action::CurrentChainDepth() {
    return g_depth;
}

void Action::DoInternal(RuntimeNode* sender) {
    if (g_depth >= MaxChainDepth) {
        host::Log::Error("The node chain was stopped at " + DebugName() + ": more than " +
                         std::to_string(MaxChainDepth) + " nodes ran in a row without a wait; the graph loops.");
        return;
    }
    if (g_depth == 0) {
        g_steps = 0;
        g_budgetReported = false;
    }
    if (++g_steps > MaxChainSteps) {
        if (!g_budgetReported)
            host::Log::Error("The node chain was stopped at " + DebugName() + ": more than " +
                             std::to_string(MaxChainSteps) + " nodes ran without a wait; the graph loops.");
        g_budgetReported = true;
        return;
    }
    DepthScope scope;
    CallOnInputReceived(sender);
    try {
        Perform();
    } catch (const std::exception& e) {
        host::Log::Exception(e, DebugName());
    } catch (...) {
        host::Log::ExceptionText(DebugName() + ": unknown exception");
    }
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
