#pragma once
#include "engine/graph/RuntimeNode.hpp"
#include "objects/Ref.hpp"

namespace Wendle::Engine {

// A node that does one step and then continues with its andThen node.
class Action : public RuntimeNode {
public:
    host::Ref<Action> andThen;

    // The node's step.
    virtual void Perform() = 0;

    // Runs the node and its continuation; every caller goes through ActionExtensions::Do.
    void DoInternal(RuntimeNode* sender);

    void Fields(host::FieldVisitor& v) override;

    // How deep immediate links may nest before a chain is stopped as runaway (a cycle, or a chain that keeps
    // triggering itself), so that book data can never overflow the stack.
    static constexpr int MaxChainDepth = 1000;
    // How many nodes one synchronous burst (from an outermost Do to its return) may run: a graph whose
    // callbacks fan out at every level would otherwise run exponentially long below the depth limit.
    static constexpr int MaxChainSteps = 200000;
    static int CurrentChainDepth();

protected:
    // A node that runs andThen itself, later (a wait), returns true.
    virtual bool RunsAndThenItself() const { return false; }
};

// A node that tests something and runs yes or no, completely, before its own andThen.
class ConditionAction : public Action {
public:
    host::Ref<Action> yes;
    host::Ref<Action> no;

    void Fields(host::FieldVisitor& v) override;

protected:
    // Runs yes when the test holds, else no; a missing link does nothing.
    void Branch(bool holds);
};

namespace ActionExtensions {
// The entry of every node chain: a missing or destroyed action is ignored.
void Do(const host::Ref<Action>& action, RuntimeNode* sender);
void Do(Action* action, RuntimeNode* sender);
} // namespace ActionExtensions

} // namespace Wendle::Engine
