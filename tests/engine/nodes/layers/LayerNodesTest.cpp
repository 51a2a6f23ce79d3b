/*
 * Checks the nodes that show, hide, toggle and blink layers, and how leaving a page undoes their
 * changes. Tests build page P1 from JSON, run its nodes through their chains or through page
 * entry, and turn to P2 and back to trigger the undo and the replay. The Blinking fixture adds a
 * watcher that steps the clock and notes each change of the layer's state. Random cases seed the
 * shared generator after the page is loaded and before the node runs, so their draws can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <map>

#include "../bookflow/BookFlowFixture.hpp"
#include "engine/nodes/layers/Blink.hpp"
#include "engine/nodes/layers/DisableAction.hpp"
#include "engine/nodes/layers/EnableAction.hpp"
#include "engine/nodes/layers/OnDisableListener.hpp"
#include "engine/nodes/layers/OnEnableListener.hpp"
#include "engine/nodes/layers/SetActiveAction.hpp"
#include "engine/nodes/layers/ToggleAction.hpp"
#include "time/Clock.hpp"
#include "time/Random.hpp"

namespace BookFlowTests {
namespace {

using namespace Wendle::Engine;
using Lines = std::vector<std::string>;

class LayerNodes : public BookFlowFixture {
protected:
    // A book of P1 and P2 open on P1, whose content holds these objects.
    void OpenOn(const std::string& objects) {
        Restart();
        AddPage("P1", objects);
        AddPage("P2");
        AddMain({"P1", "P2"});
        Load("Main");
        Journal().clear();
    }
    // Looks on P1 whichever page is open; the tests use it after turning to P2 to see the state P1
    // was left in.
    host::SceneObject& Layer(const std::string& name) { return ObjectOnPage("P1", name); }
    void Perform(const std::string& node) { ActionExtensions::Do(&OnPage<Action>("P1", node), nullptr); }
    void Turn(const std::string& page) {
        Book().GoToPage(page);
        Settle();
    }
};

// A layer and a node object "Node" with one component of `type` whose fields are `fields` plus elements.
std::string LayerAndNode(bool layerActive, const std::string& type, const std::string& fields,
                         const std::string& elements = R"([{"ref": 10}])") {
    // The fields go in after the elements, with a comma only when there are any: empty fields give
    // just {"elements": [{"ref": 10}]}. The layer is object 10, which the default elements refer
    // to.
    return R"([{"id": 10, "name": "Lantern", "active": )" + std::string(layerActive ? "true" : "false") +
           R"(, "components": []},
      {"id": 20, "name": "Node", "components": [{"id": 21, "type": "Wendle.Engine.)" +
           type + R"(", "fields": {"elements": )" + elements + (fields.empty() ? "" : ", ") + fields + "}}]}]";
}

// With replayOnReEnter the node must keep the state from before its first change, not from before
// its latest. In "toggle twice" the layer goes from shown to hidden to shown; undoing only the
// second toggle would leave it hidden. Showing a layer that is already shown must likewise leave
// it shown on exit, so the undo is a restore and not a reversal. Without replay the changed state
// stays.
TEST_F(LayerNodes, LeavingThePageRestoresTheStateTheLayerHadBeforeTheNodeFirstChangedIt) {
    struct Row {
        const char* name;
        const char* type;
        std::string fields;
        bool before;
        int performs;
        bool afterPerforms;
        bool afterExit;
    } rows[] = {
        {"toggle once", "ToggleAction", R"("replayOnReEnter": true)", true, 1, false, true},
        {"toggle twice", "ToggleAction", R"("replayOnReEnter": true)", true, 2, true, true},
        {"show a hidden layer", "EnableAction", R"("replayOnReEnter": true)", false, 1, true, false},
        {"show a shown layer", "EnableAction", R"("replayOnReEnter": true)", true, 1, true, true},
        {"hide a shown layer", "DisableAction", R"("replayOnReEnter": true)", true, 1, false, true},
        {"set shown", "SetActiveAction", R"("replayOnReEnter": true, "active": true)", false, 1, true, false},
        {"set hidden on a hidden layer", "SetActiveAction", R"("replayOnReEnter": true, "active": false)", false, 1,
         false, false},
        {"no replay", "EnableAction", R"("replayOnReEnter": false)", false, 1, true, true},
        {"toggle without replay", "ToggleAction", "", true, 1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenOn(LayerAndNode(row.before, row.type, row.fields));
        for (int i = 0; i < row.performs; ++i)
            Perform("Node");
        EXPECT_EQ(Layer("Lantern").ActiveSelf(), row.afterPerforms);
        // Opening P2 is what makes P1 run its exit, where the undo happens.
        Turn("P2");
        EXPECT_EQ(Layer("Lantern").ActiveSelf(), row.afterExit);
        // The undo is done once: coming back and leaving again changes nothing more.
        Turn("P1");
        Turn("P2");
        EXPECT_EQ(Layer("Lantern").ActiveSelf(), row.afterExit);
        EXPECT_EQ(log_.Count(host::LogLevel::Error), 0u) << log_.Dump();
    }
}

// The entry chain shows Lantern and then marks. A child of Lantern listens for being shown and
// hidden, so the undo on exit and the replay on re-entry both leave marks. The mark for hiding
// sits on a further child, inside the very layer that is going away, and still has to run.
TEST_F(LayerNodes, APageWhoseEntryShowsALayerPlaysAgainOnReEntry) {
    OpenOn(R"([{"id": 10, "name": "Lantern", "active": false, "components": []},
      {"id": 20, "name": "On Entry", "components": [
          {"id": 21, "type": "Wendle.Engine.EnteredPageListener", "fields": {"action": {"ref": 22}}},
          {"id": 22, "type": "Wendle.Engine.EnableAction",
           "fields": {"elements": [{"ref": 10}], "replayOnReEnter": true, "andThen": {"ref": 23}}},
          {"id": 23, "type": "Test.Mark"}]},
      {"id": 30, "name": "Shown", "active": true, "parent": 10, "components": [
          {"id": 31, "type": "Wendle.Engine.OnEnableListener", "fields": {"action": {"ref": 32}}},
          {"id": 32, "type": "Test.Mark"},
          {"id": 33, "type": "Wendle.Engine.OnDisableListener", "fields": {"action": {"ref": 34}}}]},
      {"id": 40, "name": "Hidden", "parent": 30, "components": [{"id": 34, "type": "Test.Mark"}]}])");
    EXPECT_TRUE(Layer("Lantern").ActiveSelf());
    Turn("P2");
    EXPECT_FALSE(Layer("Lantern").ActiveSelf());
    Turn("P1");
    EXPECT_TRUE(Layer("Lantern").ActiveSelf());
    // The listeners under the layer start their chains each time it is shown and hidden.
    Lines runs;
    // Page open and close events land in the same journal; only the marks matter here.
    for (auto& line : Journal())
        if (line.starts_with("run "))
            runs.push_back(line);
    // OpenOn cleared the marks of the first entry. Leaving hides the layer ("run Hidden");
    // returning shows it ("run Shown") before the entry chain reaches its own mark ("run On
    // Entry").
    EXPECT_EQ(runs, (Lines{"run Hidden", "run Shown", "run On Entry"}));
}

TEST_F(LayerNodes, TheRandomModeChangesOneLayerAndPrefersLayersItHasNotChanged) {
    // The null between A and B must be skipped: if it could be drawn, one of the three performs
    // might change nothing.
    const std::string three = R"([{"id": 10, "name": "A", "active": false, "components": []},
      {"id": 11, "name": "B", "active": false, "components": []},
      {"id": 12, "name": "C", "active": false, "components": []},
      {"id": 20, "name": "Node", "components": [{"id": 21, "type": "Wendle.Engine.EnableAction", "fields": {
          "elements": [{"ref": 10}, null, {"ref": 11}, {"ref": 12}], "playMode": "Random",
          "replayOnReEnter": true}}]}])";
    // Several seeds, so that a lucky order of draws does not pass for the preference.
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        OpenOn(three);
        host::Random::Seed(seed);
        auto shown = [&] {
            int n = 0;
            for (const char* name : {"A", "B", "C"})
                n += Layer(name).ActiveSelf();
            return n;
        };
        for (int i = 1; i <= 3; ++i) {
            Perform("Node");
            // One more layer after each perform. A plain random draw could pick the same layer
            // twice and leave the count behind.
            EXPECT_EQ(shown(), i);
        }
        // Every layer has been changed: a further perform still picks a set one.
        Perform("Node");
        EXPECT_EQ(shown(), 3);
        Turn("P2");
        // All three changes are undone, although each was made by a separate perform.
        EXPECT_EQ(shown(), 0);
    }
    // No layer to choose from: nothing happens.
    for (const char* elements : {"[]", "[null, null]"}) {
        // An empty list and a list of nulls both leave nothing to choose. Lantern is on the page
        // but not referred to, so it has to stay hidden.
        SCOPED_TRACE(elements);
        OpenOn(LayerAndNode(false, "ToggleAction", R"("playMode": "Random", "replayOnReEnter": true)", elements));
        Perform("Node");
        Turn("P2");
        EXPECT_FALSE(Layer("Lantern").ActiveSelf());
        EXPECT_EQ(log_.Count(host::LogLevel::Error), 0u) << log_.Dump();
    }
}

class Blinking : public LayerNodes {
protected:
    // The times at which the layer changed while `seconds` passed in steps of `dt`, from the node's enabling.
    std::vector<std::pair<double, bool>> Watch(double seconds, double dt = 0.01) {
        std::vector<std::pair<double, bool>> changes;
        bool last = Layer("Lantern").ActiveSelf();
        double start = host::Clock::Time();
        // Adding 0.5 rounds to the nearest whole number of steps; 2.1 / 0.05 might come out just
        // below 42 and lose a step if merely cut off.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
            runtime_->Step(dt);
            // The state is read once per step, so a change is dated to the end of the step it fell
            // in, and two changes within one step would go unnoticed.
            bool now = Layer("Lantern").ActiveSelf();
            if (now != last)
                changes.push_back({host::Clock::Time() - start, now});
            last = now;
        }
        return changes;
    }
    // The ranges must not be empty, as a comma follows them. The layer starts out shown.
    std::string Blinker(const std::string& ranges, bool playOnEnable = true) {
        return LayerAndNode(true, "Blink", ranges + R"(, "playOnEnable": )" + (playOnEnable ? "true" : "false"));
    }
};

// Open means hidden here and closed means shown. Equal minimum and maximum make each time fixed,
// so the whole sequence can be written down.
TEST_F(Blinking, LayersAreHiddenForOpenTimesAndShownForClosedTimes) {
    OpenOn(Blinker(R"("openMinimum": 0.5, "openMaximum": 0.5, "closedMinimum": 0.25, "closedMaximum": 0.25)"));
    // Ends between the change at 2.0 and the next one due at 2.5, so exactly five changes are
    // seen.
    auto changes = Watch(2.1, 0.05);
    // From the page's entry: hidden after the first open time, then shown for closed times between open ones.
    std::vector<std::pair<double, bool>> expected = {
        {0.5, false}, {1.0, true}, {1.25, false}, {1.75, true}, {2.0, false}};
    // Stops the test when the counts differ, as the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(changes[i].first, expected[i].first, 1e-6) << i;
        EXPECT_EQ(changes[i].second, expected[i].second) << i;
    }
}

TEST_F(Blinking, RandomTimesStayInTheirRangesAndRepeatUnderTheSameSeed) {
    const std::string ranges = R"("openMinimum": 0.2, "openMaximum": 0.6, "closedMinimum": 0.1, "closedMaximum": 0.3)";
    auto run = [&](uint64_t seed) {
        // Blinking on enable is off, because the first time would otherwise be drawn while the
        // page loads, before the seed is set.
        OpenOn(Blinker(ranges, false));
        host::Random::Seed(seed);
        Perform("Node");
        return Watch(20);
    };
    auto changes = run(7);
    // An open and a closed time together last at most 0.9 s, so 20 s holds at least 22 pairs, or
    // about 44 changes; the bound leaves some room for step rounding.
    ASSERT_GT(changes.size(), 40u);
    for (size_t i = 1; i < changes.size(); ++i) {
        double span = changes[i].first - changes[i - 1].first;
        // A span that ends in showing was hidden for an open time; one that ends in hiding was a closed time.
        bool open = changes[i].second;
        SCOPED_TRACE(i);
        // Changes are seen only at step ends, so a span can be off by one step of 0.01 s; the
        // tolerance is slightly wider than that.
        EXPECT_GE(span, (open ? 0.2 : 0.1) - 0.011);
        EXPECT_LE(span, (open ? 0.6 : 0.3) + 0.011);
    }
    // The times are compared exactly, which works because both runs restart and take the same
    // steps.
    EXPECT_EQ(run(7), changes);
    // Without this, a blinker that paid no heed to the seed could still pass.
    EXPECT_NE(run(8), changes);
}

TEST_F(Blinking, EveryPerformAddsACycleAndHidingTheNodeEndsThemAll) {
    OpenOn(Blinker(R"("openMinimum": 0.3, "openMaximum": 0.3, "closedMinimum": 0.3, "closedMaximum": 0.3)"));
    auto& node = OnPage<Blink>("P1", "Node");
    // The node already has a cycle from being enabled with the page; Perform adds a second one
    // beside it rather than replacing it.
    EXPECT_EQ(node.RunningTaskCount(), 1u);
    Perform("Node");
    EXPECT_EQ(node.RunningTaskCount(), 2u);
    ObjectOnPage("P1", "Node").SetActive(false);
    EXPECT_EQ(node.RunningTaskCount(), 0u);
    // Two seconds cover more than six spans of 0.3 s, so a cycle that was still alive would show.
    EXPECT_TRUE(Watch(2).empty());
    // Blinking is no change to undo.
    Layer("Lantern").SetActive(false);
    Turn("P2");
    // If Blink restored the state from before it started, as the other nodes do with replay on,
    // the layer would be shown again here.
    EXPECT_FALSE(Layer("Lantern").ActiveSelf());
}

TEST_F(LayerNodes, DescriptionsNameTheLayersOrCountThem) {
    OpenOn(R"([{"id": 10, "name": "Moth", "components": []}, {"id": 11, "name": "Owl", "components": []}])");
    auto& host = ObjectOnPage("P1", "Moth");
    // The variable host does not hide the namespace in host::Ref, since a name before :: is looked
    // up among namespaces, types and templates only.
    auto one = std::vector<host::Ref<host::SceneObject>>{&host};
    auto two = std::vector<host::Ref<host::SceneObject>>{&host, &ObjectOnPage("P1", "Owl")};
    auto& show = host.AddComponent<EnableAction>();
    auto& hide = host.AddComponent<DisableAction>();
    auto& toggle = host.AddComponent<ToggleAction>();
    auto& set = host.AddComponent<SetActiveAction>();
    auto& blink = host.AddComponent<Blink>();
    struct Row {
        RuntimeNode* node;
        // True picks the list holding only Moth, false the list of Moth and Owl. One layer is
        // described by name, several by their count, except that Blink gives no count.
        bool oneElement;
        std::string text;
    } rows[] = {
        {&show, true, "Show layer \"Moth\""},
        {&show, false, "Show 2 layer(s)"},
        {&hide, true, "Hide layer \"Moth\""},
        {&hide, false, "Hide 2 layer(s)"},
        {&toggle, true, "Toggle \"Moth\" to be shown/hidden"},
        {&toggle, false, "Toggle 2 layers to be shown/hidden"},
        {&set, true, "Hide \"Moth\""},
        {&set, false, "Hide 2 elements"},
        {&blink, true, "Moth every 0.5 to 1 second"},
        {&blink, false, "Blink every 0.5 to 1 second"},
    };
    blink.openMinimum = 0.5;
    blink.openMaximum = 1;
    for (const Row& row : rows) {
        // The cast is not checked at run time, so each node in the table has to derive from
        // HasLayersActionBase.
        static_cast<HasLayersActionBase*>(row.node)->elements = row.oneElement ? one : two;
        EXPECT_EQ(row.node->ToString(), row.text);
    }
    // Equal limits are described as a single time. The elements are still the two layers of the
    // last row, hence "Blink" and no layer name.
    blink.openMinimum = blink.openMaximum = 2;
    EXPECT_EQ(blink.ToString(), "Blink every 2 seconds");

    // Authoring checks: an empty entry, and a layer of another page.
    show.elements = {&host, nullptr, &Object("Book")};
    show.OnValidate();
    EXPECT_EQ(show.warningBoxMessage, "Some layers are set to none");
    EXPECT_EQ(show.errorBoxMessage, "Book is not on this page!");
}

} // namespace
} // namespace BookFlowTests
