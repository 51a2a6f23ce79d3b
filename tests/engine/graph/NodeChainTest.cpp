/*
 * Runs chains of action nodes and records their order in a shared trace. ActionExtensions::Do
 * performs a node and then follows its andThen link, unless the node says that it runs that link
 * itself. Small node types defined here throw, branch, wait a frame or fan out, and the fixture
 * loads them from scene text or a builder into one runtime. The tests check order, senders,
 * failing and missing links, and the depth and step limits that end runaway chains. A last test
 * checks how a node's label decides the engine version it needs.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graph/Action.hpp"
#include "engine/graph/Listener.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

using namespace Wendle::Engine;

namespace {
// Shared by the node types below, so it has to be cleared before each run whose order is compared.
std::vector<std::string> g_trace;

// Records its object's name when it runs; throws when `fail` is set.
class TraceAction : public Action {
public:
    bool fail = false;
    void Perform() override {
        // Recorded before the throw, so a failing node still shows up in the trace.
        g_trace.push_back(GetObject().Name());
        if (fail)
            throw std::runtime_error("step failed");
    }
    void Fields(host::FieldVisitor& v) override {
        // The base fields come first so that a scene can set those as well; kChain gives andThen
        // and fail in the same block.
        Action::Fields(v);
        v.Field("fail", fail);
    }
};
HOST_REGISTER_COMPONENT(TraceAction, "Test.TraceAction");

// Records itself, then lets Branch pick the yes or no link from a flag the test sets directly.
class TestCondition : public ConditionAction {
public:
    bool holds = false;
    void Perform() override {
        g_trace.push_back(GetObject().Name());
        Branch(holds);
    }
    void Fields(host::FieldVisitor& v) override {
        ConditionAction::Fields(v);
        v.Field("holds", holds);
    }
};
HOST_REGISTER_COMPONENT(TestCondition, "Test.Condition");

// Runs its andThen itself, one frame later, from a frame task.
class TestWait : public Action {
public:
    void Perform() override {
        g_trace.push_back(GetObject().Name());
        // Perform returns at once; the rest of the chain depends on the started task.
        StartTask(Continue());
    }

protected:
    // Tells the chain runner to leave andThen alone after Perform. Otherwise the next node would
    // run straight away and once more from the task.
    bool RunsAndThenItself() const override { return true; }

private:
    host::FrameTask Continue() {
        // Suspends until the next frame, so the link below runs outside the Do call that started
        // this node, with this node as its sender.
        co_await host::NextFrameWait{};
        ActionExtensions::Do(andThen, this);
    }
};
HOST_REGISTER_COMPONENT(TestWait, "Test.Wait");

// Stands in for an input source: Fire triggers the linked action as a real input would.
class TestListener : public Listener {
public:
    host::Ref<Action> action;
    void Fire() { Trigger(action); }
    void Fields(host::FieldVisitor& v) override { v.Field("action", action); }
};
HOST_REGISTER_COMPONENT(TestListener, "Test.Listener");

class NodeChain : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    host::Runtime rt;

    // Loads a scene document and returns the component with the given object name.
    template <class T> T& Node(const std::string& name) {
        // The object must exist and carry a T, because the result is dereferenced.
        auto* o = rt.GetWorld().FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<T>();
    }
    void Load(const std::string& text) {
        auto& scene = rt.GetWorld().CreateScene("Page");
        ASSERT_TRUE(host::SceneFile::Instantiate(host::Json::parse(text), scene, "page.scene.json"));
        // Going live comes last, once the document's objects and the links between them exist.
        rt.GetWorld().GoLive(scene);
    }
};

// N1 -> N2 (fails) -> N3, with a condition node C whose branches lead to Y and N, then to After.
const char* kChain = R"({"name": "Page", "objects": [
  {"id": 1, "name": "N1", "components": [{"id": 11, "type": "Test.TraceAction", "fields": {"andThen": {"ref": 21}}}]},
  {"id": 2, "name": "N2", "components": [{"id": 21, "type": "Test.TraceAction", "fields": {"fail": true, "andThen": {"ref": 31}}}]},
  {"id": 3, "name": "N3", "components": [{"id": 31, "type": "Test.TraceAction"}]},
  {"id": 4, "name": "C", "components": [{"id": 41, "type": "Test.Condition",
      "fields": {"yes": {"ref": 51}, "no": {"ref": 61}, "andThen": {"ref": 71}}}]},
  {"id": 5, "name": "Y", "components": [{"id": 51, "type": "Test.TraceAction", "fields": {"andThen": {"ref": 52}}}]},
  {"id": 6, "name": "N", "components": [{"id": 61, "type": "Test.TraceAction"}]},
  {"id": 7, "name": "After", "components": [{"id": 71, "type": "Test.TraceAction"}]},
  {"id": 8, "name": "Y2", "components": [{"id": 52, "type": "Test.TraceAction"}]},
  {"id": 9, "name": "L", "components": [{"id": 91, "type": "Test.Listener", "fields": {"action": {"ref": 11}}}]}
]})";

TEST_F(NodeChain, FailingStepIsLoggedAndTheChainGoesOn) {
    Load(kChain);
    // Started after loading, so the counts cover messages from the run alone.
    host::LogCapture log;
    ActionExtensions::Do(&Node<TraceAction>("N1"), nullptr);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"N1", "N2", "N3"}));
    ASSERT_EQ(log.Count(host::LogLevel::Exception), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "step failed"));
    EXPECT_TRUE(log.Contains("'N2'"));
}

// The yes branch is itself a chain, Y then Y2, and both must finish before the condition's own
// andThen reaches After.
TEST_F(NodeChain, ConditionBranchRunsWholeBeforeItsOwnAndThen) {
    Load(kChain);
    struct Case {
        bool holds;
        bool removeYes;
        std::vector<std::string> expected;
    } cases[] = {
        {true, false, {"C", "Y", "Y2", "After"}},
        {false, false, {"C", "N", "After"}},
        {true, true, {"C", "After"}}, // a missing branch does nothing; andThen still runs
    };
    // The rows share one loaded scene. The row that removes the yes link has to be last, since the
    // link is not put back.
    for (auto& c : cases) {
        g_trace.clear();
        auto& cond = Node<TestCondition>("C");
        cond.holds = c.holds;
        if (c.removeYes)
            cond.yes.Reset();
        ActionExtensions::Do(&cond, nullptr);
        EXPECT_EQ(g_trace, c.expected) << "holds=" << c.holds;
    }
}

TEST_F(NodeChain, MissingOrDestroyedLinkDoesNothing) {
    Load(kChain);
    host::Ref<Action> empty;
    ActionExtensions::Do(empty, nullptr);
    auto& n3 = Node<TraceAction>("N3");
    host::Ref<Action> toN3(&n3);
    // No step follows, so a reference must count as empty as soon as its target is destroyed.
    host::Destroy(&n3.GetObject());
    ActionExtensions::Do(toN3, nullptr);
    g_trace.clear();
    // N2 throws and its link to N3 leads nowhere; neither may stop the call from returning
    // normally.
    ActionExtensions::Do(&Node<TraceAction>("N2"), nullptr);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"N2"}));
}

// The listener starts the chain, so its own event carries a null sender, while the node it
// triggers receives the listener as sender.
TEST_F(NodeChain, ListenerRaisesInputReceivedWithoutSenderThenRunsItsLink) {
    Load(kChain);
    auto& n1 = Node<TraceAction>("N1");
    auto& listener = Node<TestListener>("L");
    std::vector<RuntimeNode*> listenerSenders, n1Senders;
    listener.OnInputReceived.Subscribe([&](RuntimeNode* s) { listenerSenders.push_back(s); });
    n1.OnInputReceived.Subscribe([&](RuntimeNode* s) { n1Senders.push_back(s); });
    host::LogCapture log;
    listener.Fire();
    EXPECT_EQ(listenerSenders, (std::vector<RuntimeNode*>{nullptr}));
    EXPECT_EQ(n1Senders, (std::vector<RuntimeNode*>{&listener}));
    // The chain goes on to N2 and N3, so just the first entry is compared.
    EXPECT_EQ(g_trace.front(), "N1");
}

// A and B link to each other. The trace holds exactly MaxChainDepth entries, and the next node,
// which is refused, is A. As A takes the odd turns, this expects an even limit.
TEST_F(NodeChain, CycleIsStoppedByTheDepthGuard) {
    Load(R"({"name": "Page", "objects": [
      {"id": 1, "name": "A", "components": [{"id": 11, "type": "Test.TraceAction", "fields": {"andThen": {"ref": 21}}}]},
      {"id": 2, "name": "B", "components": [{"id": 21, "type": "Test.TraceAction", "fields": {"andThen": {"ref": 11}}}]}
    ]})");
    host::LogCapture log;
    ActionExtensions::Do(&Node<TraceAction>("A"), nullptr);
    EXPECT_EQ(g_trace.size(), static_cast<size_t>(Action::MaxChainDepth));
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "The node chain was stopped at Test.TraceAction on 'A'"));
    // The depth must be back at zero after the stop, or later chains would start with part of
    // their limit used up.
    EXPECT_EQ(Action::CurrentChainDepth(), 0);
}

// Every node runs two copies of the chain below it: without a step budget this would run 2^30 nodes.
class FanOutAction : public Action {
public:
    int levels = 0;
    void Perform() override {
        ++runs;
        if (levels > 0) {
            // The copies are the same component, so they share this counter. It is lowered for
            // both calls and raised again afterwards, so each caller finds the value it left.
            --levels;
            ActionExtensions::Do(this, this);
            ActionExtensions::Do(this, this);
            ++levels;
        }
    }
    // Counts Perform calls across the whole burst; reset it before each one.
    static inline long runs = 0;
};
HOST_REGISTER_COMPONENT(FanOutAction, "Test.FanOutAction");

TEST_F(NodeChain, FanOutIsStoppedByTheStepBudget) {
    host::SceneBuilder b("Page");
    auto& node = b.Add<FanOutAction>(b.Object("F"));
    b.Build();
    node.levels = 30;
    FanOutAction::runs = 0;
    host::LogCapture log;
    ActionExtensions::Do(&node, nullptr);
    EXPECT_EQ(FanOutAction::runs, Action::MaxChainSteps);
    // Many calls are refused while the recursion unwinds, yet the stop is reported once.
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1u);
    // The next burst has a fresh budget.
    node.levels = 2;
    FanOutAction::runs = 0;
    ActionExtensions::Do(&node, nullptr);
    // Two levels give 1 + 2 + 4 = 7 runs.
    EXPECT_EQ(FanOutAction::runs, 7);
}

// Both rounds run N1 and W at once. With W enabled, N2 follows from the frame task, making three
// entries; disabling W before the next frame cancels that, leaving two.
TEST_F(NodeChain, WaitRunsItsContinuationFromAFrameTaskAndNotAfterDisable) {
    for (bool disableFirst : {false, true}) {
        g_trace.clear();
        host::SceneBuilder b("Page");
        auto& n1o = b.Object("N1");
        auto& wo = b.Object("W");
        auto& n2o = b.Object("N2");
        // Built from the end of the chain backwards, because each link needs its target to exist.
        auto& n2 = b.Add<TraceAction>(n2o);
        auto& wait = b.Add<TestWait>(wo, {{"andThen", host::RefTo(&n2)}});
        auto& n1 = b.Add<TraceAction>(n1o, {{"andThen", host::RefTo(&wait)}});
        b.Build();
        ActionExtensions::Do(&n1, nullptr);
        EXPECT_EQ(g_trace, (std::vector<std::string>{"N1", "W"}));
        if (disableFirst)
            wait.SetEnabled(false);
        rt.StepFrames(2);
        EXPECT_EQ(g_trace.size(), disableFirst ? 2u : 3u);
        // Both rounds share the fixture's runtime, so the objects are removed and a step is run
        // before the next round.
        host::Destroy(&n1o);
        host::Destroy(&wo);
        host::Destroy(&n2o);
        rt.Step();
    }
}

// Empty and blank labels ask for nothing, giving 0.0, while a label with text needs 0.19.
TEST(MinimumVersion, LabelRule) {
    host::Runtime rt;
    host::SceneBuilder b("Page");
    auto& node = b.Add<TraceAction>(b.Object("N"));
    struct Case {
        const char* label;
        BookMetadata::EngineVersion expected;
    } cases[] = {{"", {0, 0}}, {"  \t", {0, 0}}, {"a", {0, 19}}};
    for (auto& c : cases) {
        node.label = c.label;
        EXPECT_EQ(node.GetMinimumVersion(), c.expected) << "'" << c.label << "'";
    }
    EXPECT_EQ(Version::GetMinimumEngineVersion({}), BookMetadata::EngineVersion(0, 0));
    // The node still has the label "a" from the last row, so the list needs what that node needs.
    EXPECT_EQ(Version::GetMinimumEngineVersion({&node}), BookMetadata::EngineVersion(0, 19));
}

} // namespace
