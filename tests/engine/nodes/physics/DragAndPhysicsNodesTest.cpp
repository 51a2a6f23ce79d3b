/*
 * Drives draggable pictures, drop targets, hinges, triggers, forces and device gravity with
 * simulated fingers and physics frames, and checks where objects end up and which actions ran. A
 * test hands its scene JSON to Page, which adds a camera and an input dispatcher, then sends
 * fingers through Drag or host::Input and steps the runtime so that each event gets a frame.
 * Actions that listeners should fire are Counted components, which add to g_runs under their
 * label. Tests with several cases call SetUp and TearDown around each one, so every case gets a
 * new runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "device/Device.hpp"
#include "engine/drag/DraggableElement.hpp"
#include "engine/drag/HingeDraggableElement.hpp"
#include "engine/nodes/physics/AddForce2DAction.hpp"
#include "engine/nodes/physics/DropListener.hpp"
#include "engine/nodes/physics/FreezePhysics2DAction.hpp"
#include "engine/nodes/physics/TriggerListener2D.hpp"
#include "engine/physics/DeviceGravity.hpp"
#include "engine/session/BookSession.hpp"
#include "input/Input.hpp"
#include "motion/Motion.hpp"
#include "objects/World.hpp"
#include "physics2d/Physics2D.hpp"
#include "physics2d/Rigidbody2D.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

using namespace Wendle::Engine;
using host::Vector2;
using host::Vector3;

namespace {

// Global, because the scene loader creates the Counted components. A label that never ran reads as
// 0, since operator[] adds missing entries.
std::map<std::string, int> g_runs;

class Counted : public Action {
public:
    void Perform() override { ++g_runs[label]; }
};
HOST_REGISTER_COMPONENT(Counted, "Test.Counted");

// An 800 x 600 screen and the main camera of size 5 at (0, 0, -10): 60 pixels a unit, (0, 0) at the centre.
// Frames of 0.02 s, one fixed step each.
class DragAndPhysicsNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_runs.clear();
        host::RuntimeOptions o;
        o.frameDelta = 0.02;
        o.fixedDelta = 0.02;
        // The old runtime must be gone before the new one is built; the assignment alone would
        // construct the second while the first still lives.
        runtime.reset();
        runtime = std::make_unique<host::Runtime>(o);
        host::Device::SetScreen(800, 600);
    }
    void TearDown() override { runtime.reset(); }
    // The page's objects after its camera and input dispatcher (ids from 100 on are the test's).
    void Page(const std::string& objects) {
        // The objects come as a list without a comma at either end; the joining comma is added
        // only when something follows. Ids 1 to 4 are taken here.
        const std::string text = R"({"name": "Page", "objects": [
          {"id": 1, "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
           "components": [{"id": 2, "type": "Host.Camera", "fields": {"orthographicSize": 5}}]},
          {"id": 3, "name": "Input", "components": [{"id": 4, "type": "Host.ColliderInputDispatcher"}]})" +
                                 std::string(objects.empty() ? "" : ", ") + objects + "]}";
        auto& scene = runtime->GetWorld().CreateScene("Page");
        ASSERT_TRUE(host::SceneFile::Instantiate(host::Json::parse(text), scene, "page.scene.json"));
        runtime->GetWorld().GoLive(scene);
        runtime->Step();
    }
    host::SceneObject& Obj(const std::string& name) { return *runtime->GetWorld().FindObject(name); }
    static Vector2 Screen(float x, float y) { return {400 + 60 * x, 300 + 60 * y}; }
    // A finger's drag from one world point to another over `frames` frames, and its release there.
    void Drag(int finger, Vector2 from, Vector2 to, int frames = 5, bool lift = true) {
        host::Input::FingerDown(finger, Screen(from.x, from.y));
        runtime->Step();
        // The moves are evenly spaced and the last has f = 1, so the finger is on the end point
        // before it lifts. With lift false it stays down, and the test has to lift or cancel it.
        for (int i = 1; i <= frames; ++i) {
            float f = static_cast<float>(i) / frames;
            host::Input::FingerMove(finger, Screen(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
            runtime->Step();
        }
        if (lift) {
            host::Input::FingerUp(finger, Screen(to.x, to.y));
            runtime->Step();
        }
    }
    static Vector2 XY(const host::SceneObject& o) { return {o.Position().x, o.Position().y}; }
    // Whether the object stands at (x, y), give or take float rounding.
    bool At(const std::string& name, Vector2 p) {
        Vector2 at = XY(Obj(name));
        return std::abs(at.x - p.x) < 1e-4f && std::abs(at.y - p.y) < 1e-4f;
    }

    std::unique_ptr<host::Runtime> runtime;
};

// Two boots that overlap at the origin, the red one drawn on top.
constexpr const char* kBoots = R"(
  {"id": 100, "name": "Blue Boot", "components": [
    {"id": 101, "type": "Host.BoxCollider2D", "fields": {"size": [2, 2]}},
    {"id": 102, "type": "Host.SpriteRenderer", "fields": {"sortingOrder": 1}},
    {"id": 103, "type": "Wendle.Engine.DraggableElement"}]},
  {"id": 110, "name": "Red Boot", "transform": {"position": [0.5, 0, 0]}, "components": [
    {"id": 111, "type": "Host.BoxCollider2D", "fields": {"size": [2, 2]}},
    {"id": 112, "type": "Host.SpriteRenderer", "fields": {"sortingOrder": 2}},
    {"id": 113, "type": "Wendle.Engine.DraggableElement"}]})";

TEST_F(DragAndPhysicsNodesTest, TheTopmostPictureUnderTheFingerMovesAndSwipingReturnsToThePagesOwnSetting) {
    for (bool pageBlocks : {false, true}) {
        SCOPED_TRACE(pageBlocks ? "page blocks swiping" : "page swipes");
        SetUp();
        Page(kBoots);
        BookSession::swipeIsDisabledOnPage = pageBlocks;
        BookSession::swipeIsDisabled = pageBlocks;
        // The touch at x 0.2 lies in both boots: blue spans -1 to 1, red -0.5 to 1.5. Red has the
        // higher sortingOrder, so it alone moves, by the finger's own (2, 1): from (0.5, 0) to
        // (2.5, 1).
        Drag(0, {0.2f, 0}, {2.2f, 1}, 5, false);
        EXPECT_TRUE(BookSession::swipeIsDisabled);
        EXPECT_TRUE(At("Red Boot", {2.5f, 1}));
        EXPECT_TRUE(At("Blue Boot", {0, 0}));
        host::Input::FingerUp(0, Screen(2.2f, 1));
        runtime->Step();
        // A drag turns swiping off while it lasts. Letting go must bring back the page's setting
        // and not simply false, or a page that blocks swiping would lose its block.
        EXPECT_EQ(BookSession::swipeIsDisabled, pageBlocks);
        // A touch outside every picture moves none.
        Drag(0, {-4, -4}, {-3, -3});
        EXPECT_TRUE(At("Red Boot", {2.5f, 1}));
        EXPECT_TRUE(At("Blue Boot", {0, 0}));
        TearDown();
    }
}

TEST_F(DragAndPhysicsNodesTest, ASecondFingerFreezesTheDragAndAFingerThatLiftsOrIsCancelledLetsGo) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "lifted");
        SetUp();
        Page(kBoots);
        Drag(0, {0.5f, 0}, {1.5f, 0}, 2, false);
        ASSERT_TRUE(At("Red Boot", {1.5f, 0}));
        host::Input::FingerDown(1, Screen(-4, 4));
        runtime->Step();
        // The second finger touches no picture, yet its presence stops the drag: finger 0 goes on
        // to x 3 and the boot stays at 1.5.
        host::Input::FingerMove(0, Screen(3, 0));
        runtime->Step();
        EXPECT_TRUE(At("Red Boot", {1.5f, 0})); // frozen while two fingers are down
        if (cancel)
            host::Input::FingerCancel(0);
        else
            host::Input::FingerUp(0, Screen(3, 0));
        runtime->Step();
        EXPECT_FALSE(BookSession::swipeIsDisabled);
        // Lifting and cancelling must both clear the finger's entry. A stale one would tie the
        // boot to the next touch with id 0, which the last drag here tries.
        EXPECT_FALSE(DraggableElement::draggingElementsByFingerId()[0]);
        host::Input::FingerUp(1, Screen(-4, 4));
        runtime->Step();
        // The same finger elsewhere later does not carry the boot off.
        Drag(0, {-4, -3}, {-3, -3});
        EXPECT_TRUE(At("Red Boot", {1.5f, 0}));
        TearDown();
    }
}

// A boot, a second accepted picture, and a puddle at (3, 0) that pulls a dropped picture into place.
constexpr const char* kPuddle = R"(
  {"id": 100, "name": "Boot", "components": [
    {"id": 101, "type": "Host.BoxCollider2D", "fields": {"size": [1, 1]}},
    {"id": 103, "type": "Wendle.Engine.DraggableElement"}]},
  {"id": 105, "name": "Umbrella", "transform": {"position": [3.4, 0, 0]}, "components": [
    {"id": 106, "type": "Host.BoxCollider2D", "fields": {"size": [0.5, 0.5]}}]},
  {"id": 120, "name": "Puddle", "transform": {"position": [3, 0, 0]}, "components": [
    {"id": 121, "type": "Host.BoxCollider2D", "fields": {"size": [2, 1], "isTrigger": true}},
    {"id": 122, "type": "Wendle.Engine.DropListener", "fields": {
      "acceptedLayers": [{"ref": 105}, {"ref": 100}], "snapToPosition": true, "onDropped": {"ref": 123}}},
    {"id": 123, "type": "Test.Counted", "fields": {"label": "splash"}}]})";

TEST_F(DragAndPhysicsNodesTest, ADropFiresOnceForTheDraggedPictureWhichGlidesIntoPlaceAndALaterTapDropsNothing) {
    Page(kPuddle);
    // Let go off the puddle: nothing.
    Drag(0, {0, 0}, {0, 2});
    EXPECT_EQ(g_runs["splash"], 0);
    // Over the puddle, beside the other accepted picture: one drop, and the boot glides the 0.71 units to the
    // puddle's place in 0.071 s.
    Drag(0, {0, 2}, {2.5f, 0.5f});
    // The umbrella lies inside the puddle and comes first in acceptedLayers, but it is not being
    // dragged, so it must not cause a second drop.
    EXPECT_EQ(g_runs["splash"], 1);
    // Three frames are 0.06 s, short of the 0.071 s needed. The fourth passes it, and the boot
    // must then stand exactly on the target.
    runtime->StepFrames(3);
    EXPECT_GT(Obj("Boot").Position().x, 2.5f);
    EXPECT_LT(Obj("Boot").Position().x, 3);
    runtime->Step();
    EXPECT_EQ(Obj("Boot").Position(), (Vector3{3, 0, 0}));
    EXPECT_TRUE(Obj("Puddle").GetComponent<DropListener>()->movingLayers.empty());
    // Taps, on the page and on the boot where it lies, drop nothing.
    for (Vector2 at : {Vector2{-3, -3}, Vector2{3, 0}}) {
        host::Input::FingerDown(0, Screen(at.x, at.y));
        runtime->Step();
        host::Input::FingerUp(0, Screen(at.x, at.y));
        runtime->Step();
    }
    EXPECT_EQ(g_runs["splash"], 1);
}

TEST_F(DragAndPhysicsNodesTest, APullOfZeroDistanceEndsAtOnceEvenWithoutTime) {
    DropListener::MovementHandle handle;
    Page(R"({"id": 100, "name": "Pebble", "transform": {"position": [1, 1, 5]}})");
    handle.transform = &Obj("Pebble");
    // Start and target coincide, so progress worked out as time over distance would be 0 / 0; t
    // must become 1 at once instead. The move is two-dimensional and writes z as 0, which is why
    // the pebble's 5 is gone afterwards.
    handle.start = handle.target = {1, 1};
    handle.Move(0);
    EXPECT_EQ(handle.t, 1);
    EXPECT_EQ(Obj("Pebble").Position(), (Vector3{1, 1, 0}));
}

// A sign hanging from a hinge at (0, 1), its board below; dragged by the hinge's anchor.
std::string Sign(const std::string& fields) {
    // The fields are a whole JSON object with its braces, at least "{}". The offset hangs the
    // board below the hinge: it spans y 0 to 1 with the hinge at its top edge.
    return R"({"id": 130, "name": "Sign", "transform": {"position": [0, 1, 0]}, "components": [
      {"id": 131, "type": "Host.BoxCollider2D", "fields": {"size": [1, 1], "offset": [0, -0.5]}},
      {"id": 132, "type": "Host.Rigidbody2D"},
      {"id": 133, "type": "Host.HingeJoint2D"},
      {"id": 134, "type": "Wendle.Engine.HingeDraggableElement", "fields": )" +
           fields + "}]}";
}

TEST_F(DragAndPhysicsNodesTest, AHingeDragFollowsTheFingerAlongItsAxisInsideItsBoxAndResetsOnPageExit) {
    struct Case {
        const char* fields;
        Vector2 to;
        Vector2 anchor;
    };
    // Each drag starts at (0, 0.5), half a unit under the hinge. By default the anchor goes to the
    // finger itself. YAxis keeps x at 0, the clamping box stops (3, -4) at (1, -1), and
    // useTouchOffset keeps the half unit, so (1, 1) gives (1, 1.5).
    const Case cases[] = {
        {R"({"resetOnDisable": true})", {2, 3}, {2, 3}},
        {R"({"axisConstraint": "YAxis"})", {2, 2}, {0, 2}},
        {R"({"clamped": true})", {3, -4}, {1, -1}},
        {R"({"useTouchOffset": true})", {1, 1}, {1, 1.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        SetUp();
        Page(Sign(c.fields));
        auto* joint = Obj("Sign").GetComponent<host::HingeJoint2D>();
        ASSERT_TRUE(joint->IsActiveAndEnabled());
        // A joint that worked out its own anchor would overrule the one the drag writes.
        EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
        EXPECT_EQ(joint->connectedAnchor, (Vector2{0, 1}));
        Drag(0, {0, 0.5f}, c.to, 10, false);
        EXPECT_TRUE(BookSession::swipeIsDisabled);
        EXPECT_NEAR(joint->connectedAnchor.x, c.anchor.x, 0.02f);
        EXPECT_NEAR(joint->connectedAnchor.y, c.anchor.y, 0.02f);
        host::Input::FingerUp(0, Screen(c.to.x, c.to.y));
        runtime->StepFrames(30);
        EXPECT_FALSE(BookSession::swipeIsDisabled);
        // The physics pulled the sign's hinge to the anchor.
        EXPECT_NEAR(XY(Obj("Sign")).x, joint->connectedAnchor.x, 0.05f);
        Obj("Sign").GetComponent<HingeDraggableElement>()->OnExitedPage();
        // Only the first case asks for a reset. There the sign and its anchor must both return to
        // (0, 1); with the sign alone put back, the joint would pull it away again.
        if (std::string(c.fields).find("reset") != std::string::npos) {
            EXPECT_TRUE(At("Sign", {0, 1}));
            EXPECT_EQ(joint->connectedAnchor, (Vector2{0, 1}));
        }
        TearDown();
    }
}

// A gate trigger that watches the sign: entering, leaving, and the sign's drag point within 0.5 of (0, -2).
constexpr const char* kGate = R"(
  {"id": 140, "name": "Gate", "transform": {"position": [0, -2, 0]}, "components": [
    {"id": 141, "type": "Host.BoxCollider2D", "fields": {"size": [2, 1], "isTrigger": true}},
    {"id": 142, "type": "Wendle.Engine.TriggerListener2D", "fields": {"match": {"ref": 130},
      "onTriggerEnter": {"ref": 143}, "onTriggerExit": {"ref": 144}, "onInRange": {"ref": 145}}},
    {"id": 143, "type": "Test.Counted", "fields": {"label": "enter"}},
    {"id": 144, "type": "Test.Counted", "fields": {"label": "exit"}},
    {"id": 145, "type": "Test.Counted", "fields": {"label": "near"}}]},
  {"id": 150, "name": "Leaf", "transform": {"position": [5, -2, 0]}, "components": [
    {"id": 151, "type": "Host.CircleCollider2D", "fields": {"radius": 0.2}},
    {"id": 152, "type": "Host.Rigidbody2D", "fields": {"gravityScale": 0}}]})";

TEST_F(DragAndPhysicsNodesTest, ATriggerTellsEntryExitAndEachApproachOfTheDragPointOnlyForItsMatch) {
    Page(Sign("{}") + "," + kGate);
    auto* joint = Obj("Sign").GetComponent<host::HingeJoint2D>();
    // The board hangs from the anchor and now spans y -2.4 to -1.4, overlapping the gate's -2.5 to
    // -1.5. The drag point is still outside the 0.5 range, so enter counts and near does not.
    joint->SetConnectedAnchor({0, -1.4f}); // the board enters the gate; the hinge is 0.6 from it
    runtime->StepFrames(20);
    EXPECT_EQ(g_runs["enter"], 1);
    EXPECT_EQ(g_runs["near"], 0);
    // Something else passing through is no match and does not end the watch.
    Obj("Leaf").SetPosition({0, -2, 0});
    runtime->StepFrames(2);
    Obj("Leaf").SetPosition({5, -2, 0});
    runtime->StepFrames(2);
    EXPECT_EQ(g_runs["enter"], 1);
    EXPECT_EQ(g_runs["exit"], 0);
    // At -1.8 the drag point is 0.2 from the gate's centre, in range; at -1.4 it is out again
    // while the board stays in the gate. So near counts each approach, and no exit comes between.
    for (int approach = 1; approach <= 2; ++approach) {
        joint->SetConnectedAnchor({0, -1.8f});
        runtime->StepFrames(20);
        EXPECT_EQ(g_runs["near"], approach);
        joint->SetConnectedAnchor({0, -1.4f});
        runtime->StepFrames(20);
    }
    // The board now spans y 2 to 3, clear of the gate, and the way up leads away from the range,
    // so near stays at 2.
    joint->SetConnectedAnchor({0, 3});
    runtime->StepFrames(30);
    EXPECT_EQ(g_runs["exit"], 1);
    EXPECT_EQ(g_runs["near"], 2);
}

// A ball at rest on the ground, pushed up and frozen in the air.
constexpr const char* kBall = R"(
  {"id": 160, "name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [
    {"id": 161, "type": "Host.BoxCollider2D", "fields": {"size": [20, 1]}}]},
  {"id": 170, "name": "Ball", "transform": {"position": [0, 0.5, 0]}, "components": [
    {"id": 171, "type": "Host.CircleCollider2D", "fields": {"radius": 0.5}},
    {"id": 172, "type": "Host.Rigidbody2D"},
    {"id": 173, "type": "Wendle.Engine.AddForce2DAction", "fields": {"direction": [0, 5]}},
    {"id": 174, "type": "Wendle.Engine.FreezePhysics2DAction", "fields": {"elements": [{"ref": 172}]}},
    {"id": 175, "type": "Wendle.Engine.FreezePhysics2DAction", "fields": {"elements": [{"ref": 172}, {"ref": 172}],
      "mode": "Unfreeze"}}]})";

TEST_F(DragAndPhysicsNodesTest, AnImpulseMakesARestingBodyJumpAtOnceAndFreezingHoldsItWhereItIs) {
    Page(kBall);
    runtime->StepFrames(10);
    auto& ball = Obj("Ball");
    auto* push = ball.GetComponent<AddForce2DAction>();
    // In JSON order the first freezes and the second unfreezes. The second lists the same body
    // twice: its text counts entries, not different bodies, and unfreezing twice must still let
    // the ball fall.
    auto freezers = ball.GetComponents<FreezePhysics2DAction>();
    ASSERT_EQ(freezers.size(), 2u);
    EXPECT_EQ(push->ToString(), "Add a force at (x: 0, y: 5)");
    EXPECT_EQ(freezers[0]->ToString(), "Freeze \"Ball\"");
    EXPECT_EQ(freezers[1]->ToString(), "Unfreeze 2 elements");
    // Measured and not assumed to be 0.5, since the solver may settle the ball slightly off.
    const float rest = ball.Position().y;
    ActionExtensions::Do(push, nullptr);
    runtime->Step();
    // An impulse of 5 gives a body of mass 1 a speed of 5, about 0.1 units in a 0.02 s frame. The
    // same value as a force over one frame would lift it by only 0.002.
    EXPECT_GT(ball.Position().y, rest + 0.05f);
    runtime->StepFrames(10);
    ActionExtensions::Do(freezers[0], nullptr);
    const float held = ball.Position().y;
    runtime->StepFrames(10);
    EXPECT_EQ(ball.Position().y, held);
    ActionExtensions::Do(freezers[1], nullptr);
    runtime->StepFrames(60);
    EXPECT_NEAR(ball.Position().y, rest, 0.02f);
}

TEST_F(DragAndPhysicsNodesTest, DeviceGravityFollowsTheTiltFallsBackWithoutAGyroscopeAndIsRestoredWhenOff) {
    struct Case {
        bool gyroscope;
        Vector3 tilt;
        const char* fields;
        Vector2 gravity;
    };
    // Gravity is the tilt times the size of the multiplier, 9.81 unless set, so 0.5 gives 4.905. A
    // multiplier of -2 does not turn the pull upwards: -0.5 in y gives -1. An axis switched off
    // keeps its default, 0 in x or -9.81 in y, and without a gyroscope both do.
    const Case cases[] = {
        {true, {0, -1, 0}, "{}", {0, -9.81f}},
        {true, {0.5f, -0.5f, 0}, "{}", {4.905f, -4.905f}},
        {true, {0.5f, -0.5f, 0}, R"({"yAxis": false})", {4.905f, -9.81f}},
        {true, {0.5f, -0.5f, 0}, R"({"xAxis": false, "gravityMultiplier": -2})", {0, -1}},
        {false, {0.5f, -0.5f, 0}, "{}", {0, -9.81f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        SetUp();
        host::Motion::SetHasGyroscope(c.gyroscope);
        host::Motion::SetResting(c.tilt);
        Page(R"({"id": 180, "name": "Rain", "components": [{"id": 181, "type": "Wendle.Engine.DeviceGravity",
                 "fields": )" +
             std::string(c.fields) + "}]}");
        runtime->Step();
        EXPECT_NEAR(host::Physics2D::Gravity().x, c.gravity.x, 1e-4f);
        EXPECT_NEAR(host::Physics2D::Gravity().y, c.gravity.y, 1e-4f);
        // This holds in the row without a gyroscope too: it is switched on whatever the device
        // has.
        EXPECT_TRUE(host::Motion::GyroscopeEnabled());
        // Gravity belongs to the physics as a whole and not to the page, so the node must put the
        // default back when it goes inactive. The check follows at once, without another frame.
        Obj("Rain").SetActive(false);
        EXPECT_EQ(host::Physics2D::Gravity(), host::Physics2D::DefaultGravity);
        TearDown();
    }
}

} // namespace
