/*
 * Exercises the logic nodes together: their authoring data, descriptions and validation, and the
 * chains they start through store changes, custom events, system events and callbacks. Most tests
 * load a page from JSON, start a chain by object name and compare the order of names in the global
 * trace; the others add nodes through a scene builder and call them directly. Listeners subscribe
 * when their page goes live, so a test that needs a store makes it before loading the page. The
 * trace, the chain depth counter and the system event's subscribers are shared statics, so tests
 * reset them or check that they return to their starting state.
 */
#include <stdexcept>

#include "LogicFixture.hpp"
#include "engine/nodes/logic/CalculateAction.hpp"
#include "engine/nodes/logic/ComparisonAction.hpp"
#include "engine/nodes/logic/CountAction.hpp"
#include "engine/nodes/logic/DebugAction.hpp"
#include "engine/nodes/logic/EventCallbackAction.hpp"
#include "engine/nodes/logic/EventReceivedListener.hpp"
#include "engine/nodes/logic/ResetVariableAction.hpp"
#include "engine/nodes/logic/SetVariableAction.hpp"
#include "engine/nodes/logic/TriggerEventAction.hpp"
#include "engine/nodes/logic/TriggerSystemEvent.hpp"
#include "engine/nodes/logic/VariableChangeListener.hpp"
#include "engine/pages/Page.hpp"

using namespace Wendle::Engine;
using namespace LogicTests;
using Trace = std::vector<std::string>;

namespace {

// "count" starts at 3, the value that the reset node must bring back. "loop" has no value here
// because its test writes one first.
const char* kVariables = R"([
  {"name": "count", "variable": {"type": "Integer", "integerValue": 3}},
  {"name": "name", "variable": {"type": "String", "stringValue": "Ada"}},
  {"name": "loop", "variable": {"type": "Integer"}}])";

// Ties down data that authoring tools and saved scenes rely on: titles, category, label
// suppression, registered names and the engine version a node needs for its settings.
TEST(LogicNodes, AuthoringDataAndMinimumVersions) {
    struct Info {
        NodeInfo info;
        const char* title;
        bool suppress;
    } infos[] = {
        {CalculateAction::StaticInfo(), "Do a Calculation", true},
        {ComparisonAction::StaticInfo(), "Compare Variables", true},
        {CountAction::StaticInfo(), "Count to Amount", true},
        {DebugAction::StaticInfo(), "Debug Value", true},
        {EventCallbackAction::StaticInfo(), "", true},
        {EventReceivedListener::StaticInfo(), "Custom Event", false},
        {ResetVariableAction::StaticInfo(), "Reset Variable", true},
        {SetVariableAction::StaticInfo(), "Set Variable", true},
        {TriggerEventAction::StaticInfo(), "Trigger Custom Event", true},
        {TriggerSystemEvent::StaticInfo(), "Trigger System Event", true},
        {VariableChangeListener::StaticInfo(), "Expect Variable Change", false},
    };
    // Titles and categories are C strings, so they are compared by content and not by pointer.
    for (auto& i : infos) {
        EXPECT_STREQ(i.info.title, i.title);
        EXPECT_STREQ(i.info.category, "Logic") << i.title;
        EXPECT_EQ(i.info.suppressDefaultLabel, i.suppress) << i.title;
    }

    // Registered under their full names, so page scenes load them.
    for (const char* name : {"Store", "CalculateAction", "ComparisonAction", "CountAction", "DebugAction",
                             "EventCallbackAction", "EventReceivedListener", "ResetVariableAction", "SetVariableAction",
                             "TriggerEventAction", "TriggerSystemEvent", "VariableChangeListener"})
        EXPECT_NE(host::ComponentRegistry::Find(std::string("Wendle.Engine.") + name), nullptr) << name;

    host::Runtime rt;
    // This scene is never built, so the versions are worked out from the fields of nodes that are
    // not live.
    host::SceneBuilder b("Page");
    auto& count = b.Add<CountAction>(b.Object("Count"));
    auto& reset = b.Add<ResetVariableAction>(b.Object("Reset"));
    auto& set = b.Add<SetVariableAction>(b.Object("Set"));
    using V = BookMetadata::EngineVersion;
    // A label raises the count and set nodes from {0, 0} to {0, 19}, and so does turning off
    // resetWhenHidden on the count node. The reset node needs {0, 19} even with an empty label.
    struct Version {
        RuntimeNode& node;
        const char* label;
        bool resetWhenHidden;
        V expected;
    } versions[] = {
        {count, "", true, {0, 0}},  {count, "a", true, {0, 19}}, {count, "", false, {0, 19}},
        {reset, "", true, {0, 19}}, {set, "", true, {0, 0}},     {set, "a", true, {0, 19}},
    };
    for (auto& v : versions) {
        v.node.label = v.label;
        // Set for each row, including those of other nodes, so that the count node's setting is
        // always the one in its row. The other nodes' versions don't depend on it.
        count.resetWhenHidden = v.resetWhenHidden;
        EXPECT_EQ(v.node.GetMinimumVersion(), v.expected) << v.node.DebugName() << " '" << v.label << "'";
    }
}

// Gives these tests a suite of their own. It adds no set-up, because each test builds the store
// and scenes it needs.
class LogicNodesTest : public LogicFixture {};

// The counter goes up before it is compared with countTo: with a target of 2 the first run is
// under, the second matches, and the third and fourth are over. andThen follows each of them.
TEST_F(LogicNodesTest, CountRunsUnderMatchOverAndStartsAgainWhenHidden) {
    LoadPage(R"({"name": "Page", "objects": [
      {"id": 1, "name": "Count", "components": [{"id": 11, "type": "Wendle.Engine.CountAction", "fields": {
          "countTo": 2, "under": {"ref": 21}, "match": {"ref": 31}, "over": {"ref": 41}, "andThen": {"ref": 51}}}]},
      {"id": 2, "name": "Under", "components": [{"id": 21, "type": "Test.Mark"}]},
      {"id": 3, "name": "Match", "components": [{"id": 31, "type": "Test.Mark"}]},
      {"id": 4, "name": "Over", "components": [{"id": 41, "type": "Test.Mark"}]},
      {"id": 5, "name": "After", "components": [{"id": 51, "type": "Test.Mark"}]}]})");
    auto& count = Node<CountAction>("Count");
    EXPECT_TRUE(count.resetWhenHidden); // the default
    for (int i = 0; i < 4; ++i)
        Run("Count");
    EXPECT_EQ(g_trace, (Trace{"Under", "After", "Match", "After", "Over", "After", "Over", "After"}));
    EXPECT_EQ(count.ToString(), "Count to 2 (4/2)");

    // The order of the two values matters. With true, hiding drops the 4 to 0, so the next run
    // counts 1 and is under. With false, that 1 survives the hiding, so the next run counts 2 and
    // matches; had false come first, the count would have gone from 4 to 5 and been over.
    for (bool resetWhenHidden : {true, false}) {
        count.resetWhenHidden = resetWhenHidden;
        count.GetObject().SetActive(false);
        count.GetObject().SetActive(true);
        g_trace.clear();
        Run("Count");
        EXPECT_EQ(g_trace.front(), resetWhenHidden ? "Under" : "Match") << resetWhenHidden;
    }

    host::SceneBuilder b("Unloaded");
    // The scene is not built, so the description leaves out the "(4/2)" style progress that a live
    // counter shows.
    auto& fresh = b.Add<CountAction>(b.Object("Fresh"), {{"countTo", 5}});
    EXPECT_EQ(fresh.ToString(), "Count to 5"); // not in a running book
}

// Runs set, debug and reset as one chain, first with a valid name and then with names that the
// store lacks, to show that a failing node doesn't stop those after it.
TEST_F(LogicNodesTest, SetResetAndDebug) {
    auto& store = MakeStore(host::Json::parse(kVariables));
    LoadPage(R"({"name": "Page", "objects": [
      {"id": 1, "name": "Set", "components": [{"id": 11, "type": "Wendle.Engine.SetVariableAction", "fields": {
          "variableName": "count", "value": {"type": "String", "stringValue": "x", "integerValue": 7},
          "andThen": {"ref": 21}}}]},
      {"id": 2, "name": "Debug", "components": [{"id": 21, "type": "Wendle.Engine.DebugAction", "fields": {
          "value": {"useConstant": false, "variableName": "count"}, "andThen": {"ref": 31}}}]},
      {"id": 3, "name": "Reset", "components": [{"id": 31, "type": "Wendle.Engine.ResetVariableAction", "fields": {
          "variableName": "count", "andThen": {"ref": 41}}}]},
      {"id": 4, "name": "After", "components": [{"id": 41, "type": "Test.Mark"}]}]})");
    std::vector<std::string> changes; // the value seen by each change callback
    // Subscribed before the run, so both writes of the chain are seen: the 7 from the set node and
    // the 3 from the reset node.
    store.SubscribeToChange("count", [&] {
        Variable v = store.GetVariable("count");
        // Puts the type's number before the text. The "2" in "2:7" is Integer, which shows that
        // the value was already converted when listeners heard of it; an unconverted string would
        // have shown "x".
        changes.push_back(std::to_string(static_cast<int>(v.type)) + ":" + v.ToString());
    });
    host::LogCapture log;
    Run("Set");
    // The value took the variable's type before it was stored; the debug node printed its operand's text, the
    // variable's quoted name; reset put 3 back.
    EXPECT_EQ(changes, (std::vector<std::string>{"2:7", "2:3"}));
    EXPECT_EQ(log.Count(host::LogLevel::Info), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "\"count\"")) << log.Dump();
    EXPECT_EQ(store.GetVariable("count").integerValue, 3);
    EXPECT_EQ(g_trace, (Trace{"After"}));

    // Missing names: each failure is logged and the chain goes on; the debug node needs no variable.
    Node<SetVariableAction>("Set").variableName = "nope";
    // The debug node prints the operand's text and does not look the variable up, so an unknown
    // name is still printed and causes no failure.
    Node<DebugAction>("Debug").value.variableName = "gone";
    Node<ResetVariableAction>("Reset").variableName = "lost";
    // Drops the messages of the successful run, so that the counts below cover the failing run
    // alone.
    log.Clear();
    g_trace.clear();
    Run("Set");
    EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "Variable not found.")) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "\"gone\"")) << log.Dump();
    // One and not two, because the set node's failure is an exception while the reset of an
    // unknown name is logged at the Error level.
    EXPECT_EQ(log.Count(host::LogLevel::Exception), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "ResetValue Could not find variable: lost")) << log.Dump();
    EXPECT_EQ(g_trace, (Trace{"After"}));
    EXPECT_EQ(Node<SetVariableAction>("Set").value.type, Variable::Type::String); // the type of a missing name

    log.Clear();
    // A constant operand's text is its value, so 2.5 is printed and not a quoted name.
    Node<DebugAction>("Debug").value = {true, Variable::OfFloat(2.5f), "", {}};
    Run("Debug");
    // Debug is still chained to the reset node with its unknown name, which logs after it. The
    // first entry is therefore the debug node's own.
    EXPECT_EQ(log.Entries().front().text, "2.5");
}

// Checks the texts of nodes that share one object in a scene that is not built, changing fields
// between calls to show that the text follows the current settings.
TEST_F(LogicNodesTest, Descriptions) {
    host::SceneBuilder b("Page");
    auto& o = b.Object("Nodes");
    auto& set = b.Add<SetVariableAction>(o);
    auto& reset = b.Add<ResetVariableAction>(o);
    auto& debug = b.Add<DebugAction>(o);
    // The null receiver counts too, which is why the description says 2. The number is the length
    // of the list and not the number of objects that can be reached.
    auto& trigger = b.Add<TriggerEventAction>(o, {{"eventName", "go"}, {"receivers", {host::RefTo(&o), nullptr}}});
    auto& system = b.Add<TriggerSystemEvent>(o, {{"eventName", "boom"}});
    auto& callback = b.Add<EventCallbackAction>(o);
    auto& received = b.Add<EventReceivedListener>(o, {{"eventName", "go"}});
    auto& change = b.Add<VariableChangeListener>(o, {{"variableName", "count"}});
    auto& calc = b.Add<CalculateAction>(o, {{"resultVariableName", "r"}, {"operator", "Subtract"}});

    EXPECT_EQ(set.ToString(), "Save a value in a variable");
    // The name alone is not enough: the specific sentence appears once both the name and the
    // value's text are filled in.
    set.variableName = "count";
    EXPECT_EQ(set.ToString(), "Save a value in a variable"); // the value's text is empty
    set.value = Variable::OfInteger(4);
    EXPECT_EQ(set.ToString(), "Save the value \"4\" in \"count\"");
    EXPECT_EQ(reset.ToString(), "Reset the value of a variable");
    reset.variableName = "count";
    EXPECT_EQ(reset.ToString(), "Reset the value of the variable \"count\"");
    debug.value.useConstant = true;
    // A constant is described as what will be printed, while a variable is described by its name,
    // as the second check shows.
    debug.value.constant = Variable::OfBoolean(true);
    EXPECT_EQ(debug.ToString(), "Print: True");
    debug.value.useConstant = false;
    debug.value.variableName = "count";
    EXPECT_EQ(debug.ToString(), "Print value of \"count\"");
    EXPECT_EQ(trigger.ToString(), "Trigger \"go\" on 2 receiver(s)");
    EXPECT_EQ(system.ToString(), "Trigger \"boom\"");
    EXPECT_EQ(callback.ToString(), "Do not use this action. It has inconsitent behaviour.");
    EXPECT_EQ(received.ToString(), "When the event \"go\" is triggered");
    EXPECT_EQ(change.ToString(), "When \"count\" changes");
    calc.leftHandSide.useConstant = true;
    calc.leftHandSide.constant = Variable::OfFloat(1.5f);
    // useConstant is left at its default, which makes this side a variable reference, so it is
    // printed in quotes.
    calc.rightHandSide.variableName = "count";
    EXPECT_EQ(calc.ToString(), "r = 1.5 - \"count\"");
}

// Set -> two change listeners in their subscription order, the first of which triggers a custom event on
// three receivers; every chain runs depth first before the setter's own andThen.
const char* kEvents = R"({"name": "Page", "objects": [
  {"id": 1, "name": "Set", "components": [{"id": 11, "type": "Wendle.Engine.SetVariableAction", "fields": {
      "variableName": "count", "value": {"type": "Integer", "integerValue": 5}, "andThen": {"ref": 12}}},
      {"id": 12, "type": "Test.Mark"}]},
  {"id": 2, "name": "L1", "components": [{"id": 21, "type": "Wendle.Engine.VariableChangeListener", "fields": {
      "variableName": "count", "onChange": {"ref": 22}}},
      {"id": 22, "type": "Test.Mark", "fields": {"andThen": {"ref": 23}}},
      {"id": 23, "type": "Wendle.Engine.TriggerEventAction", "fields": {"eventName": "go",
          "receivers": [{"ref": 4}, null, {"ref": 6}], "andThen": {"ref": 24}}},
      {"id": 24, "type": "Test.Mark"}]},
  {"id": 3, "name": "L2", "components": [{"id": 31, "type": "Wendle.Engine.VariableChangeListener", "fields": {
      "variableName": "count", "onChange": {"ref": 32}}},
      {"id": 32, "type": "Test.Mark"}]},
  {"id": 4, "name": "R", "components": [
      {"id": 41, "type": "Wendle.Engine.EventReceivedListener", "fields": {"eventName": "go", "onTriggered": {"ref": 71}}},
      {"id": 42, "type": "Wendle.Engine.EventReceivedListener", "fields": {"eventName": "Go", "onTriggered": {"ref": 72}}},
      {"id": 43, "type": "Wendle.Engine.EventReceivedListener", "fields": {"eventName": "go", "onTriggered": {"ref": 73}}}]},
  {"id": 5, "name": "Child", "parent": 4, "components": [
      {"id": 51, "type": "Wendle.Engine.EventReceivedListener", "fields": {"eventName": "go", "onTriggered": {"ref": 74}}}]},
  {"id": 6, "name": "Hidden", "active": false, "components": [
      {"id": 61, "type": "Wendle.Engine.EventReceivedListener", "fields": {"eventName": "go", "onTriggered": {"ref": 75}}}]},
  {"id": 7, "name": "Marks", "components": [
      {"id": 71, "type": "Test.Mark"}, {"id": 72, "type": "Test.Mark"}, {"id": 73, "type": "Test.Mark"},
      {"id": 74, "type": "Test.Mark"}, {"id": 75, "type": "Test.Mark"}]}
]})";

// Follows one write to "count" through two listeners and a custom event, then hides and shows a
// listener to check that its subscription follows its visibility.
TEST_F(LogicNodesTest, ChangeListenersAndCustomEventsReactInOrderDepthFirst) {
    // Has to come before the page: a listener that goes live without a store does not subscribe,
    // and the trace would then hold no more than "Set".
    MakeStore(host::Json::parse(kVariables));
    LoadPage(kEvents);
    // The marks on "Marks" record their object's name; a label before it tells them apart.
    auto marks = Object("Marks").GetComponents<Mark>();
    // Matched to the marks by index, in component order. The entry for the "Go" listener and the
    // one for the child are there so that a wrong call would show up by name.
    std::vector<std::string> labels{"R go #1", "R Go", "R go #2", "child", "hidden"};
    std::vector<RuntimeNode*> listenerSenders, received;
    // The index is captured by value because it changes as the loop goes on and is gone when the
    // callbacks run. Each callback adds its label just before the mark adds "Marks".
    for (size_t i = 0; i < marks.size(); ++i)
        marks[i]->OnInputReceived.Subscribe([&, i](RuntimeNode*) { g_trace.push_back(labels[i]); });
    Node<VariableChangeListener>("L1").OnInputReceived.Subscribe([&](RuntimeNode* s) { listenerSenders.push_back(s); });
    // Node gives the first matching component, so this watches the first "go" listener on R and
    // not the other two on that object.
    Node<EventReceivedListener>("R").OnInputReceived.Subscribe([&](RuntimeNode* s) { listenerSenders.push_back(s); });
    marks[0]->OnInputReceived.Subscribe([&](RuntimeNode* s) { received.push_back(s); });

    Run("Set");
    // L1's mark runs, then its trigger goes through the receivers. On R both "go" listeners react
    // in component order; "Go" doesn't, since names are case-sensitive, and neither does the
    // child, since children are not searched. The null entry is skipped, and the inactive receiver
    // still reacts. The second "L1" is the trigger's andThen, after which L2 hears the change.
    // "Set" comes last because the write returns after its listeners have finished.
    EXPECT_EQ(g_trace, (Trace{"L1", "R go #1", "Marks", "R go #2", "Marks", "hidden", "Marks", "L1", "L2", "Set"}));
    // A store change and a custom event are not started by a node's output, so both listeners
    // report a null sender.
    EXPECT_EQ(listenerSenders, (std::vector<RuntimeNode*>{nullptr, nullptr}));
    // The mark, in contrast, is told which listener started it.
    EXPECT_EQ(received, (std::vector<RuntimeNode*>{&Node<EventReceivedListener>("R")}));

    // A hidden listener is unsubscribed; shown again it listens again.
    auto& l2 = Object("L2");
    l2.SetActive(false);
    g_trace.clear();
    // With no receivers left, the trigger goes straight to its andThen, so L1 simply adds its name
    // twice.
    Object("L1").GetComponent<TriggerEventAction>()->receivers.clear();
    // "count" is already 5 and is set to 5 again. L1 still reacts, so the store raises a change
    // for each write, even when the value stays the same.
    Run("Set");
    EXPECT_EQ(g_trace, (Trace{"L1", "L1", "Set"}));
    // Showing the object subscribes it again, and without that L2 would be missing from the next
    // trace.
    l2.SetActive(true);
    g_trace.clear();
    Run("Set");
    EXPECT_EQ(g_trace, (Trace{"L1", "L1", "L2", "Set"}));
}

// A listener's chain switches off its own object and the next listener while the store is still
// going through its callbacks. The raise must therefore not depend on the live subscription list
// staying unchanged.
TEST_F(LogicNodesTest, ListenerHiddenDuringTheRaiseIsSafe) {
    auto& store = MakeStore(host::Json::parse(kVariables));
    LoadPage(R"({"name": "Page", "objects": [
      {"id": 1, "name": "L1", "components": [{"id": 11, "type": "Wendle.Engine.VariableChangeListener", "fields": {
          "variableName": "count", "onChange": {"ref": 12}}},
          {"id": 12, "type": "Test.SetActive", "fields": {"target": {"ref": 1}, "andThen": {"ref": 13}}},
          {"id": 13, "type": "Test.SetActive", "fields": {"target": {"ref": 2}, "andThen": {"ref": 14}}},
          {"id": 14, "type": "Test.Mark"}]},
      {"id": 2, "name": "L2", "components": [{"id": 21, "type": "Wendle.Engine.VariableChangeListener", "fields": {
          "variableName": "count", "onChange": {"ref": 22}}},
          {"id": 22, "type": "Test.Mark"}]}]})");
    // L1's chain hides itself and L2 in the middle of the raise: L2 was in the raise's snapshot and still runs;
    // afterwards neither listens.
    store.SetValue("count", Variable::OfInteger(1));
    // "L1" is added by the last mark of a chain whose object is already inactive, so hiding an
    // object does not cut short a chain that is running on it.
    EXPECT_EQ(g_trace, (Trace{"L1", "L2"}));
    // Emptied so that the second write shows whether any subscription outlived the hiding.
    g_trace.clear();
    store.SetValue("count", Variable::OfInteger(2));
    EXPECT_TRUE(g_trace.empty());
}

// Builds two endless loops, one through a store variable and one through an event that triggers
// itself, and checks that the guard ends both and leaves the depth counter at zero.
TEST_F(LogicNodesTest, SelfTriggeringChangeOrEventIsStoppedByTheDepthGuard) {
    auto& store = MakeStore(host::Json::parse(kVariables));
    LoadPage(R"({"name": "Page", "objects": [
      {"id": 1, "name": "OnLoop", "components": [{"id": 11, "type": "Wendle.Engine.VariableChangeListener", "fields": {
          "variableName": "loop", "onChange": {"ref": 12}}},
          {"id": 12, "type": "Wendle.Engine.CalculateAction", "fields": {
              "leftHandSide": {"variableName": "loop"}, "operator": "Add",
              "rightHandSide": {"useConstant": true, "constant": {"type": "Integer", "integerValue": 1}},
              "resultVariableName": "loop"}}]},
      {"id": 2, "name": "OnEvent", "components": [
          {"id": 21, "type": "Wendle.Engine.EventReceivedListener", "fields": {"eventName": "again", "onTriggered": {"ref": 22}}},
          {"id": 22, "type": "Wendle.Engine.TriggerEventAction", "fields": {"eventName": "again", "receivers": [{"ref": 2}],
              "andThen": {"ref": 23}}},
          {"id": 23, "type": "Test.Mark"}]}]})");
    host::LogCapture log;
    // The write wakes the listener, whose calculation adds 1 and writes again, which wakes the
    // listener one level deeper. This goes on until the guard refuses the next calculation.
    store.SetValue("loop", Variable::OfInteger(0));
    // Exactly one, because the calculation node has no andThen that the guard would have to stop
    // on the way back.
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "The node chain was stopped at Wendle.Engine.CalculateAction"));
    // The loop starts at 0 and each permitted level adds 1, so the final value equals the number
    // of levels that ran.
    EXPECT_EQ(store.GetVariable("loop").integerValue, Action::MaxChainDepth);
    // The counter is shared between chains. If it stayed raised, the event loop below would be
    // stopped too early and leave fewer marks.
    EXPECT_EQ(Action::CurrentChainDepth(), 0);

    // The trace needs no clearing here, since the first loop contains no marks. The size checked
    // below comes from the event loop alone.
    log.Clear();
    // Calls the listener directly, so the loop starts without a trigger node around it and the
    // first trigger runs at the first level.
    Node<EventReceivedListener>("OnEvent").TriggerEvent();
    // A lower bound and not an exact count: in this loop the guard stops both the next trigger and
    // the andThen of the deepest one. It is an ASSERT because the checks that follow mean little
    // if nothing was stopped.
    ASSERT_GE(log.Count(host::LogLevel::Error), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "The node chain was stopped at Wendle.Engine.TriggerEventAction"));
    // As the chain unwound, every level's andThen ran but the deepest one's, which the guard stopped too.
    EXPECT_EQ(g_trace.size(), static_cast<size_t>(Action::MaxChainDepth - 1));
    EXPECT_EQ(Action::CurrentChainDepth(), 0);
}

// No store is made before the page loads. The set node must log its failure and pass on to its
// andThen, and the listener must cope with being shown and hidden.
TEST_F(LogicNodesTest, MissingStoreIsLoggedAndTheChainGoesOn) {
    LoadPage(R"({"name": "Page", "objects": [
      {"id": 1, "name": "Set", "components": [{"id": 11, "type": "Wendle.Engine.SetVariableAction", "fields": {
          "variableName": "count", "andThen": {"ref": 12}}},
          {"id": 12, "type": "Test.Mark"}]},
      {"id": 2, "name": "Listen", "components": [{"id": 21, "type": "Wendle.Engine.VariableChangeListener", "fields": {
          "variableName": "count"}}]}]})");
    // Starts after the page has gone live, so the count at the end covers the run and the hiding
    // and showing, not the loading.
    host::LogCapture log;
    Run("Set");
    EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "There is no variable store in the loaded scenes."))
        << log.Dump();
    // The mark sits on the same object as the set node, so its entry reads "Set".
    EXPECT_EQ(g_trace, (Trace{"Set"}));
    auto& listen = Object("Listen");
    listen.SetActive(false); // a listener without a store neither subscribed nor unsubscribes
    listen.SetActive(true);
    // Still the one exception from the set node: hiding and showing the listener added none.
    EXPECT_EQ(log.Count(host::LogLevel::Exception), 1u) << log.Dump();
}

// Covers the two nodes that hand control to code outside the graph: a static event that passes on
// a name, and a list of callbacks kept on the node.
TEST_F(LogicNodesTest, SystemEventAndCallbackList) {
    host::SceneBuilder b("Page");
    auto& o = b.Object("Nodes");
    // Both nodes continue to this one mark, so the number of "After" entries equals the number of
    // runs that reached andThen.
    auto& after = b.Add<Mark>(b.Object("After"));
    auto& system = b.Add<TriggerSystemEvent>(o, {{"eventName", "boom"}, {"andThen", host::RefTo(&after)}});
    auto& callbacks = b.Add<EventCallbackAction>(o, {{"andThen", host::RefTo(&after)}});
    b.Build();

    ActionExtensions::Do(&system, nullptr); // no subscribers: nothing happens
    std::vector<std::string> events;
    // The event is static and the callback refers to the local list, so the subscription has to be
    // removed before this test returns. ResetStatics below does that; otherwise a later raise
    // would write to a destroyed list.
    TriggerSystemEvent::OnSystemEventTriggered.Subscribe([&](const std::string& name) { events.push_back(name); });
    ActionExtensions::Do(&system, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"boom"}));
    TriggerSystemEvent::ResetStatics();
    EXPECT_FALSE(TriggerSystemEvent::OnSystemEventTriggered.HasSubscribers());

    // The middle callback throws. The first has run by then and the third is skipped, so an
    // exception ends the list but not the chain.
    callbacks.eventCallbacks = {[&] { events.push_back("one"); },
                                [&] {
                                    events.push_back("two");
                                    throw std::runtime_error("callback failed");
                                },
                                [&] { events.push_back("three"); }};
    host::LogCapture log;
    ActionExtensions::Do(&callbacks, nullptr);
    // "boom" is still at the front from the system event. It appears once, because the first run
    // had no subscriber and the static was reset afterwards.
    EXPECT_EQ(events, (std::vector<std::string>{"boom", "one", "two"}));
    EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "callback failed"));
    EXPECT_EQ(g_trace, (Trace{"After", "After", "After"})); // every run went on with andThen
}

// Checks the messages that authors see for a trigger and a listener, and the conversion of a set
// node's value to its variable's type.
TEST_F(LogicNodesTest, AuthoringChecksOfEventsAndSetVariable) {
    // The set node's check at the end needs a store to find out that "name" is a String.
    auto& store = MakeStore(host::Json::parse(kVariables));
    (void)store;
    host::SceneBuilder other("Other");
    // Has no listener and lies in another scene, yet it is reported just once below: a receiver
    // that is off the page is not also checked for listeners.
    auto& elsewhere = other.Object("Elsewhere");
    other.Build();
    // The trigger and two receivers on a page; one receiver beside the page object in the page's scene,
    // one on a second page of that scene, one in another scene.
    host::SceneBuilder b("Page");
    auto& page = b.Object("Page");
    auto& root = b.Object("Root", &page);
    // Objects under this root count as being on the page, which is why "Listening" and "Silent"
    // get no location warning while "Beside", in the same scene but outside the page, does.
    b.Add<Page>(page).contentRoot = &root;
    auto& secondPage = b.Object("Second page");
    b.Add<Page>(secondPage);
    auto& listening = b.Object("Listening", &root);
    auto& received = b.Add<EventReceivedListener>(listening);
    // Lies on the right page but has no listener, so it is the one receiver that gets the missing
    // listener warning.
    auto& silent = b.Object("Silent", &root);
    auto& beside = b.Object("Beside");
    b.Add<EventReceivedListener>(beside);
    auto& onSecond = b.Object("On the second page", &secondPage);
    b.Add<EventReceivedListener>(onSecond);
    // The trigger lies under the first page's root, so that page is the one its receivers are
    // measured against. The list mixes one valid receiver with five that each cause one warning
    // line, in list order.
    auto& trigger = b.Add<TriggerEventAction>(b.Object("Trigger", &root),
                                              {{"receivers",
                                                {host::RefTo(&listening), nullptr, host::RefTo(&elsewhere),
                                                 host::RefTo(&beside), host::RefTo(&onSecond), host::RefTo(&silent)}}});
    auto& set = b.Add<SetVariableAction>(b.Object("Set"), {{"variableName", "name"}});
    b.Build();

    // The missing event name goes to the error box and the doubtful receivers to the warning box,
    // so the two can be checked apart.
    trigger.OnValidate();
    EXPECT_EQ(trigger.errorBoxMessage, "Must have an event name!");
    EXPECT_EQ(trigger.warningBoxMessage,
              "Some receivers are set to none\nElsewhere is not on this page!\nBeside is not on "
              "this page!\nOn the second page is not on this page!\nSilent has no Custom "
              "Event Listeners!");
    trigger.eventName = "go";
    trigger.receivers = {host::Ref<host::SceneObject>(&listening)};
    // With a name and one good receiver both boxes become empty, so a check replaces the old
    // messages and does not add to them.
    trigger.OnValidate();
    EXPECT_EQ(trigger.errorBoxMessage, "");
    EXPECT_EQ(trigger.warningBoxMessage, "");

    received.OnValidate();
    EXPECT_EQ(received.errorBoxMessage, "Must have an event name!");
    received.eventName = "go";
    // The listener's check clears its old error in the same way once the name is filled in.
    received.OnValidate();
    EXPECT_EQ(received.errorBoxMessage, "");

    // An Integer is put in on purpose, so that the String type found afterwards must come from the
    // variable "name" and not from the assignment.
    set.value = Variable::OfInteger(1);
    set.OnValidate();
    EXPECT_EQ(set.value.type, Variable::Type::String);
}

} // namespace
