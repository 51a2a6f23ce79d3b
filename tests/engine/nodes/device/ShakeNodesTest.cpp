/*
 * Checks when the shake listener fires, both for sampled motion and for a simulated push, by
 * stepping a runtime one frame at a time. Three listeners on one page differ in their settings,
 * and each starts a Fired component that writes the frame and x direction into the shared g_fires
 * under its object's name. Tests compare those records with frames counted from the start of the
 * shake. A listener keeps its last direction between shakes, so Start must be called again
 * wherever a case needs a fresh one.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/device/ShakeListener.hpp"
#include "engine/nodes/device/ShakeSimulatorAction.hpp"
#include "motion/Motion.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Clock.hpp"

using Wendle::Engine::ShakeListener;

namespace {

// Each listener's chain: the frame it fired in and the direction it recorded.
struct Fire {
    int64_t frame;
    int directionX;
    // Lets whole vectors of fires be compared in one expectation.
    bool operator==(const Fire&) const = default;
};
// Global because the components that write to it are created from the page's JSON and have no link
// to the test. Start empties it for each new runtime.
std::map<std::string, std::vector<Fire>> g_fires;

class Fired : public Wendle::Engine::Action {
public:
    void Perform() override {
        auto* listener = GetObject().GetComponent<ShakeListener>();
        // 9 stands for an object without a listener and cannot be mistaken for a direction, which
        // is 1 or -1 in the expected fires.
        g_fires[GetObject().Name()].push_back({host::Clock::FrameCount(), listener ? listener->lastDirectionX : 9});
    }
};
HOST_REGISTER_COMPONENT(Fired, "Test.Fired");

// Three listeners on one page: one watching every axis, one ignoring x, one whose threshold lies above a
// 3 g shake; and a simulator of a 2 g push along x.
constexpr const char* kPage = R"({"name": "Page", "objects": [
  {"id": 1, "name": "Watcher", "components": [
    {"id": 10, "type": "Wendle.Engine.ShakeListener", "fields": {"onShake": {"ref": 11}}},
    {"id": 11, "type": "Test.Fired"}]},
  {"id": 2, "name": "Blind", "components": [
    {"id": 20, "type": "Wendle.Engine.ShakeListener", "fields": {"ignoreDirections": {"x": true}, "onShake": {"ref": 21}}},
    {"id": 21, "type": "Test.Fired"}]},
  {"id": 3, "name": "Hard", "components": [
    {"id": 30, "type": "Wendle.Engine.ShakeListener", "fields": {"threshold": 3.5, "onShake": {"ref": 31}}},
    {"id": 31, "type": "Test.Fired"}]},
  {"id": 4, "name": "Simulator", "components": [
    {"id": 40, "type": "ShakeSimulatorAction", "fields": {"AxisPowers": [2, 0, 0]}}]}]})";

class ShakeNodesTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // A new runtime with the page, one frame on.
    void Start() {
        g_fires.clear();
        // Destroys the old runtime before the new one is built; assigning alone would construct
        // the second while the first still exists.
        runtime.reset();
        runtime = std::make_unique<host::Runtime>(); // 60 frames a second
        auto& scene = runtime->GetWorld().CreateScene("Page");
        // A failed assertion returns from Start only, which is why Start has to return void.
        ASSERT_TRUE(host::SceneFile::Instantiate(host::Json::parse(kPage), scene, "page.scene.json"));
        runtime->GetWorld().GoLive(scene);
        runtime->Step();
    }
    host::SceneObject& Object(const std::string& name) { return *runtime->GetWorld().FindObject(name); }
    ShakeSimulatorAction& Simulator() { return *Object("Simulator").GetComponent<ShakeSimulatorAction>(); }
    // Fire frames counted from `start`.
    std::vector<Fire> FiresOf(const std::string& name, int64_t start) {
        std::vector<Fire> out;
        // Indexing the map adds an empty list for a name that has not fired. After this call
        // g_fires.empty() no longer tells whether anything fired, so a test relying on that must
        // not come through here.
        for (auto fire : g_fires[name])
            out.push_back({fire.frame - start, fire.directionX});
        return out;
    }

    std::unique_ptr<host::Runtime> runtime;
};

TEST_F(ShakeNodesTest, ASampledShakeFiresOncePerChangeOfDirection) {
    host::Motion::StartShake(); // 3 g along x at 4 Hz for 0.5 s: two whole waves
    // The first stepped frame counts as 0. At 4 Hz and 60 frames a second the wave advances 24
    // degrees a frame, so frame 8 is at 192 degrees (0.62 g) and frame 9 at 216 degrees (1.76 g),
    // where the second half wave fires. Later frames of a half wave stay above the threshold
    // without firing again, as the direction is unchanged.
    const int64_t start = host::Clock::FrameCount() + 1;
    // A full second, twice the length of the shake, so a late extra fire would be caught too.
    runtime->StepFrames(60);
    // Each half wave crosses 1.25 g on its second frame (3 sin 48 degrees = 2.2 g; 3 sin 24 degrees = 1.22 g).
    EXPECT_EQ(FiresOf("Watcher", start), (std::vector<Fire>{{2, 1}, {9, -1}, {17, 1}, {24, -1}}));
    EXPECT_TRUE(g_fires["Blind"].empty()) << "x is ignored";
    EXPECT_TRUE(g_fires["Hard"].empty()) << "3 g stays under a threshold of 3.5";
}

TEST_F(ShakeNodesTest, HoldingTheDeviceStillNeverFires) {
    // No component exceeds 1.2, just under the default threshold of 1.25. The runtime is not
    // restarted between poses, so the jump from one to the next must not fire either.
    const host::Vector3 rests[] = {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}, {0.6f, 0.6f, -0.53f}, {0, 0, 1.2f}};
    for (auto rest : rests) {
        host::Motion::SetResting(rest);
        runtime->StepFrames(300);
    }
    EXPECT_TRUE(g_fires.empty());
}

// The simulated value is read through ShakeListener's static function, and it has to run out on
// time even when the simulator that set it is disabled or destroyed right after performing.
TEST_F(ShakeNodesTest, ASimulatedShakeFiresEachWatchingListenerOnceAndEndsAfterATenthOfASecond) {
    enum class Then { Stays, Disabled, Destroyed };
    for (Then then : {Then::Stays, Then::Disabled, Then::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(then));
        Start();
        Wendle::Engine::ActionExtensions::Do(&Simulator(), nullptr);
        // The chain goes on to leave the page at once, say.
        if (then == Then::Disabled)
            Simulator().SetEnabled(false);
        if (then == Then::Destroyed)
            host::Destroy(&Object("Simulator"));
        // Here the first stepped frame counts as 1, unlike in the sampled test, which adds one to
        // its start.
        const int64_t start = host::Clock::FrameCount();
        int frames = 0;
        for (int i = 0; i < 30; ++i) {
            runtime->Step();
            // Read after the step, so the sixth frame, which clears the value at its end, is not
            // counted.
            frames += ShakeListener::SimulatedShake() == host::Vector3{2, 0, 0};
        }
        // Listeners see it in six frames (0.1 s at 60 frames a second); the end of the sixth clears it.
        EXPECT_EQ(frames, 5);
        EXPECT_EQ(ShakeListener::SimulatedShake(), host::Vector3{});
        // The push is seen for six frames but fires once, since after the first frame the last x
        // direction is already 1.
        EXPECT_EQ(FiresOf("Watcher", start), (std::vector<Fire>{{1, 1}}));
        EXPECT_TRUE(g_fires["Blind"].empty());
        EXPECT_TRUE(g_fires["Hard"].empty());
    }
}

// All four calls share one runtime, so each starts from the directions the previous one left
// behind; their order matters.
TEST_F(ShakeNodesTest, ASimulatedShakeFiresOnlyAgainstTheLastDirectionAndOnOneAxisAFrame) {
    auto simulate = [&](host::Vector3 powers) {
        g_fires.clear();
        ShakeListener::SimulateShake(powers, ShakeSimulatorAction::SimulationSeconds);
        const int64_t start = host::Clock::FrameCount();
        // Ten frames outlast the six-frame push, so the next call does not overlap this one.
        runtime->StepFrames(10);
        return FiresOf("Watcher", start);
    };
    EXPECT_EQ(simulate({2, 0, 0}), (std::vector<Fire>{{1, 1}}));
    EXPECT_EQ(simulate({2, 0, 0}), std::vector<Fire>{}) << "the last x direction is already +1";
    EXPECT_EQ(simulate({-2, 0, 0}), (std::vector<Fire>{{1, -1}}));
    // x fires first; y waits for the next frame.
    EXPECT_EQ(simulate({2, 2, 0}), (std::vector<Fire>{{1, 1}, {2, 1}}));
    // Fired records only the x direction, so the second fire above shows 1 for x; the direction of
    // y has to be read from the listener itself.
    EXPECT_EQ(Object("Watcher").GetComponent<ShakeListener>()->lastDirectionY, 1);
}

TEST(ShakeNodes, DescribeThemselves) {
    host::Runtime rt;
    auto& object = rt.GetWorld().CreateObject("Node");
    auto& listener = object.AddComponent<ShakeListener>();
    EXPECT_FLOAT_EQ(listener.threshold, 1.25f);
    struct Case {
        bool x, y, z;
        const char* text;
    };
    // The flags name ignored axes, so the count in the text is three minus the flags set: x and z
    // ignored leaves "1 axis", in the singular. With none ignored the text says "all" instead of
    // 3.
    for (auto c :
         {Case{false, false, false, "Detect shakes on all axes"}, Case{true, false, false, "Detect shakes on 2 axes"},
          Case{true, false, true, "Detect shakes on 1 axis"}, Case{true, true, true, "Detect shakes on 0 axes"}}) {
        listener.ignoreDirections = {c.x, c.y, c.z};
        EXPECT_EQ(listener.ToString(), c.text);
    }
    EXPECT_STREQ(ShakeListener::StaticInfo().title, "Shake Input");
    EXPECT_STREQ(ShakeListener::StaticInfo().category, "Device");
    auto& simulator = object.AddComponent<ShakeSimulatorAction>();
    EXPECT_EQ(simulator.ToString(), "Triggers all ShakeInput events with the right threshold");
    EXPECT_STREQ(ShakeSimulatorAction::StaticInfo().title, "Simulate Shake");
    // The simulator's type name has no namespace prefix, and page files must spell it that way, as
    // kPage does.
    EXPECT_EQ(simulator.TypeName(), "ShakeSimulatorAction");
    EXPECT_EQ(listener.TypeName(), "Wendle.Engine.ShakeListener");
}

} // namespace
