/*
 * Runs the nodes that pan, place, hover, layer and scale scene objects on small JSON pages, and
 * checks where the objects end up. A test opens its page with OpenOn, starts action nodes with
 * Perform or ActionExtensions::Do, and steps the runtime by hand so that positions can be read at
 * chosen moments. A finished pan reports through a Test.Mark component into the journal, and
 * failed steps are looked up in the log. Tests about objects without a page load a scene named
 * Loose and start its node with Run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../bookflow/BookFlowFixture.hpp"
#include "engine/nodes/motion/CameraScaleProjectionWithScale.hpp"
#include "engine/nodes/motion/HoverMovement2D.hpp"
#include "engine/nodes/motion/MoveCameraAction.hpp"
#include "engine/nodes/motion/Parallax.hpp"
#include "engine/nodes/motion/SetTransformAction.hpp"
#include "render/Camera.hpp"
#include "time/Clock.hpp"

namespace BookFlowTests {
namespace {

using namespace Wendle::Engine;
using Lines = std::vector<std::string>;

void ExpectNear(const host::Vector3& a, const host::Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class MotionNodes : public BookFlowFixture {
protected:
    // Journal and log are emptied last, so what loading wrote there does not count among the lines
    // a test expects.
    void OpenOn(const std::string& objects) {
        Restart();
        AddPage("P1", objects);
        AddMain({"P1"});
        Load("Main");
        Journal().clear();
        log_.Clear();
    }
    void Perform(const std::string& node) { ActionExtensions::Do(&OnPage<Action>("P1", node), nullptr); }
    // A pan moves the parent of Node, not Node itself, so the pan tests read their positions here.
    host::SceneObject& Content() { return *ObjectOnPage("P1", "Node").Parent(); }
};

// The fields are followed by a comma, so they must hold at least one entry. onMoved points to the
// Test.Mark on Arrived, so a finished pan journals "run Arrived".
std::string Pan(const std::string& fields) {
    return R"([{"id": 20, "name": "Node", "components": [{"id": 21, "type": "Wendle.Engine.MoveCameraAction",
        "fields": {)" +
           fields + R"(, "onMoved": {"ref": 31}}}]},
      {"id": 30, "name": "Arrived", "components": [{"id": 31, "type": "Test.Mark"}]}])";
}

TEST_F(MotionNodes, APanTakesItsTimeOrGoesAtItsSpeedAndEndsExactlyOnTheTarget) {
    // ConstantTime reads timeToMove as seconds, whatever the distance. ConstantSpeed reads it as
    // units per second, so 4 units at 2 take 2 s and 10 units take 5 s. With no distance, speed
    // mode is done in the first frame, while time mode still lasts its 0.5 s.
    struct Row {
        const char* mode;
        float timeToMove;
        float distance;
        double seconds; // how long the move takes
    } rows[] = {
        {"ConstantTime", 0.5f, 0, 0.5},  {"ConstantTime", 0.5f, 1, 0.5}, {"ConstantTime", 0.5f, 4, 0.5},
        {"ConstantTime", 0.5f, 10, 0.5}, {"ConstantSpeed", 2, 1, 0.5},   {"ConstantSpeed", 2, 4, 2},
        {"ConstantSpeed", 2, 10, 5},     {"ConstantSpeed", 2, 0, 0.01},
    };
    const double dt = 0.01;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.mode) + " over " + std::to_string(row.distance));
        // The point to show lies at 3/5 and 4/5 of the distance along x and y.
        float x = row.distance * 0.6f, y = row.distance * 0.8f;
        OpenOn(Pan(R"("speedMode": ")" + std::string(row.mode) + R"(", "timeToMove": )" +
                   std::to_string(row.timeToMove) + R"(, "position": [)" + std::to_string(x) + ", " +
                   std::to_string(y) + "]"));
        Perform("Node");
        double elapsed = 0;
        bool halfwaySeen = false;
        while (Journal().empty() && elapsed < 20) {
            runtime_->Step(dt);
            elapsed += dt;
            // The 1e-9 absorbs rounding in the summed steps, which could otherwise make this check
            // a frame late.
            if (!halfwaySeen && elapsed >= row.seconds / 2 - 1e-9 && row.distance > 0 && row.seconds > dt) {
                // The authoring default eases in and out symmetrically: half the time, half the way.
                ExpectNear(Content().LocalPosition(), {-x / 2, -y / 2, 0}, 0.02f * row.distance);
                halfwaySeen = true;
            }
        }
        // Within the frame that reaches it (game time adds up in floats).
        EXPECT_NEAR(elapsed, row.seconds, dt * 1.01);
        EXPECT_EQ(Journal(), Lines{"run Arrived"});
        // Showing a point means moving the content the opposite way: over 10 units the point is
        // (6, 8) and the content ends at (-6, -8). The comparison is exact, since the last step
        // must land on the target.
        EXPECT_EQ(Content().LocalPosition(), (host::Vector3{-x, -y, 0}));
        // Further frames must not run onMoved a second time.
        runtime_->StepFrames(3);
        EXPECT_EQ(Journal().size(), 1u);
    }
}

TEST_F(MotionNodes, APanWithNowhereToGoInPausedTimeStillEnds) {
    OpenOn(Pan(R"("speedMode": "ConstantSpeed", "timeToMove": 2, "position": [0, 0])"));
    // With time standing still a frame adds no progress, so the pan can end only because there is
    // no distance to cover.
    host::Clock::SetTimeScale(0);
    Perform("Node");
    runtime_->Step();
    EXPECT_EQ(Journal(), Lines{"run Arrived"});
    EXPECT_FALSE(OnPage<MoveCameraAction>("P1", "Node").moving);
}

TEST_F(MotionNodes, APanFollowsItsCurveAndIsHeldWhileItsNodeIsHidden) {
    // A curve that overshoots is held to the way: it never passes the target nor goes back behind the start.
    OpenOn(Pan(R"("timeToMove": 1, "position": [10, 0],
        "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": -3},
                           {"time": 1, "value": 1, "inTangent": -3, "outTangent": 0}]})"));
    Perform("Node");
    float lowest = 0, highest = -10;
    // The curve leaves 0 and enters 1 with slope -3, so it dips under 0 early and rises over 1
    // before the end. The loop stops at 0.99 s, one frame short of arrival, so a lowest x of
    // exactly -10 has to come from the clamped overshoot and not from the final step.
    for (int i = 0; i < 99; ++i) {
        runtime_->Step(0.01);
        lowest = std::min(lowest, Content().LocalPosition().x);
        highest = std::max(highest, Content().LocalPosition().x);
    }
    EXPECT_GE(lowest, -10.0f);
    EXPECT_LE(highest, 0.0f);
    EXPECT_EQ(lowest, -10.0f);
    EXPECT_EQ(highest, 0.0f);

    OpenOn(Pan(R"("timeToMove": 1, "position": [10, 0])"));
    Perform("Node");
    runtime_->StepSeconds(0.25);
    ObjectOnPage("P1", "Node").SetActive(false);
    float held = Content().LocalPosition().x;
    // Two seconds are more than the pan has left, so it would arrive if hidden time counted. Shown
    // again, it needs the remaining 0.75 s, which the next second covers.
    runtime_->StepSeconds(2);
    EXPECT_EQ(Content().LocalPosition().x, held);
    ObjectOnPage("P1", "Node").SetActive(true);
    runtime_->StepSeconds(1);
    EXPECT_EQ(Journal(), Lines{"run Arrived"});
    EXPECT_EQ(OnPage<MoveCameraAction>("P1", "Node").ToString(), "Move the camera to (x: 10.00, y: 0.00)");
}

TEST_F(MotionNodes, APanOffAPageFailsItsStep) {
    Restart();
    AddScene("Loose", R"([{"id": 20, "name": "Node", "components": [{"id": 21,
        "type": "Wendle.Engine.MoveCameraAction", "fields": {"andThen": {"ref": 31}}}]},
        {"id": 30, "name": "Next", "components": [{"id": 31, "type": "Test.Mark"}]}])");
    Load("Loose");
    Run("Node");
    EXPECT_TRUE(log_.Contains("Move Camera: Node is not on a page with content to move.")) << log_.Dump();
    // The chain machinery logs the failed step and goes on.
    EXPECT_EQ(Journal(), Lines{"run Next"});
}

TEST_F(MotionNodes, SetTransformPutsItsObjectIntoItsOwnAReferencesOrACustomPose) {
    const std::string objects = R"([
      {"id": 20, "name": "Node", "transform": {"position": [1, 2, 0], "rotation": [0, 0, 30], "scale": [2, 2, 1]},
       "components": [{"id": 21, "type": "Wendle.Engine.SetTransformAction", "fields": {"use": "Self"}},
                      {"id": 22, "type": "Wendle.Engine.SetTransformAction", "fields": {"use": "Reference",
                       "reference": {"ref": 30}}},
                      {"id": 23, "type": "Wendle.Engine.SetTransformAction", "fields": {"use": "Custom",
                       "position": [5, 6, 0], "rotation": [30, 40, 50], "scale": [3, 1, 1]}}]},
      {"id": 30, "name": "Perch", "transform": {"position": [-4, 3, 0], "rotation": [10, 20, 90], "scale": [0.5, 0.5, 1]},
       "components": []}])";
    OpenOn(objects);
    auto& kite = ObjectOnPage("P1", "Node");
    // The list follows the component order in the JSON: 0 uses Self, 1 the reference, 2 the custom
    // pose. They run as 2, 1, 0, so each has to replace the pose left by the one before.
    auto nodes = kite.GetComponents<SetTransformAction>();
    ASSERT_EQ(nodes.size(), 3u);
    // The page is moved after loading: poses follow it.
    kite.Parent()->Parent()->SetPosition({10, 0, 0});

    ActionExtensions::Do(nodes[2], nullptr);
    // A custom position counts from the page: (5, 6) on a page moved by 10 gives (15, 6).
    ExpectNear(kite.Position(), {15, 6, 0});
    // The right factor turns first: Z by 50, then X by 30, then Y by 40. Rotations are compared by
    // their effect on a vector, since a quaternion and its negative are the same turn; three
    // different components make a wrong order show.
    auto manual = host::Quaternion::AxisAngle({0, 1, 0}, 40) * host::Quaternion::AxisAngle({1, 0, 0}, 30) *
                  host::Quaternion::AxisAngle({0, 0, 1}, 50);
    ExpectNear(kite.Rotation().Rotate({1, 2, 3}), manual.Rotate({1, 2, 3}));
    EXPECT_EQ(kite.LocalScale(), (host::Vector3{3, 1, 1}));

    ActionExtensions::Do(nodes[1], nullptr);
    auto& perch = ObjectOnPage("P1", "Perch");
    ExpectNear(kite.Position(), perch.Position());
    // A scene file's Euler angles turn in the same order as the node's: Z, then X, then Y.
    auto perchTurn = host::Quaternion::AxisAngle({0, 1, 0}, 20) * host::Quaternion::AxisAngle({1, 0, 0}, 10) *
                     host::Quaternion::AxisAngle({0, 0, 1}, 90);
    ExpectNear(kite.Rotation().Rotate({1, 2, 3}), perchTurn.Rotate({1, 2, 3}));
    EXPECT_EQ(kite.LocalScale(), (host::Vector3{0.5f, 0.5f, 1}));

    // Its own pose is the world pose it had when created, before the page moved.
    ActionExtensions::Do(nodes[0], nullptr);
    ExpectNear(kite.Position(), {1, 2, 0});
    ExpectNear(kite.Rotation().Rotate({1, 0, 0}), {std::cos(0.5235988f), std::sin(0.5235988f), 0});
    EXPECT_EQ(kite.LocalScale(), (host::Vector3{2, 2, 1}));

    struct Row {
        SetTransformAction* node;
        const char* text;
    } rows[] = {{nodes[0], "Uses its own initial values."},
                {nodes[1], "Uses Perch's values."},
                {nodes[2], "Uses custom values."}};
    for (const Row& row : rows)
        EXPECT_EQ(row.node->ToString(), row.text);
    nodes[1]->reference.Reset();
    EXPECT_EQ(nodes[1]->ToString(), "Reference is missing.");
    Journal().clear();
    ActionExtensions::Do(nodes[1], nullptr);
    EXPECT_TRUE(log_.Contains("Set Transform: Node has no reference to copy.")) << log_.Dump();
}

TEST_F(MotionNodes, ACustomPoseOfAnObjectWithoutParentsIsAWorldPoseThatDoesNotDrift) {
    Restart();
    AddScene("Loose", R"([{"id": 20, "name": "Node", "transform": {"position": [7, 7, 0], "rotation": [0, 0, 45],
        "scale": [2, 2, 2]}, "components": [{"id": 21, "type": "Wendle.Engine.SetTransformAction",
        "fields": {"use": "Custom", "position": [1, 2, 0]}}]}])");
    Load("Loose");
    // The second run starts from the result of the first, so a pose measured from the object
    // itself would wander. Taken through the starting transform, (1, 2) would land near (5.59,
    // 11.24).
    for (int i = 0; i < 2; ++i) {
        Run("Node");
        ExpectNear(Object("Node").Position(), {1, 2, 0});
    }
}

TEST_F(MotionNodes, AHoverSwingsOutAndBackOncePerPeriodAndStaysWithoutOne) {
    struct Row {
        const char* period;
        host::Vector3 atHalfSecond, atOneAndAHalf;
    } rows[] = {
        {"2", {1, 4, 5}, {1, 2, 5}}, // the far end at a quarter of the period, the start at three quarters
        {"0", {1, 2, 5}, {1, 2, 5}}, // no period: no movement
        {"-1", {1, 2, 5}, {1, 2, 5}},
        {"\"NaN\"", {1, 2, 5}, {1, 2, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.period);
        OpenOn(R"([{"id": 20, "name": "Node", "transform": {"position": [1, 2, 5], "rotation": [0, 0, 0],
            "scale": [1, 1, 1]}, "components": [{"id": 21, "type": "Wendle.Engine.HoverMovement2D",
            "fields": {"distance": 2, "direction": [0, 1], "period": )" +
               std::string(row.period) + "}}]}]");
        auto& moth = ObjectOnPage("P1", "Node");
        moth.SetPosition({1, 2, 5});
        // Its first frame took its start; time since the scene was loaded now counts from here.
        host::Clock::MarkLevelLoad();
        runtime_->Step(0.5);
        // The direction is straight up, so x stays 1 and z stays 5. At period 2 this moment is a
        // quarter of the swing, and distance 2 lifts y from 2 to 4.
        ExpectNear(moth.Position(), row.atHalfSecond);
        runtime_->Step(1.0);
        ExpectNear(moth.Position(), row.atOneAndAHalf);
    }
}

TEST_F(MotionNodes, AParallaxLayerFollowsThePagesPanByItsAmount) {
    OpenOn(R"([{"id": 20, "name": "Node", "components": []},
      {"id": 40, "name": "Hills", "transform": {"position": [0, 1, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
       "components": [{"id": 41, "type": "Wendle.Engine.Parallax", "fields": {"amount": 0.5}}]},
      {"id": 50, "name": "Cloud", "transform": {"position": [2, 3, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
       "components": [{"id": 51, "type": "Wendle.Engine.Parallax", "fields": {"amount": -1, "root": {"ref": 20}}}]}])");
    Content().SetLocalPosition({-4, 2, 0});
    ObjectOnPage("P1", "Node").SetLocalPosition({1, 0, 0});
    runtime_->Step();
    // The layer's shift is its root's move times the amount: (0, 1) + 0.5 * (-4, 2) = (-2, 2).
    // Hills names no root and follows the content.
    ExpectNear(ObjectOnPage("P1", "Hills").Position(), {-2, 2, 0});
    // Cloud goes against Node's move of (1, 0) within the content: (2, 3) - (1, 0) = (1, 3). The
    // content's own move does not add to this.
    ExpectNear(ObjectOnPage("P1", "Cloud").Position(), {1, 3, 0});
}

TEST_F(MotionNodes, ACamerasSizeFollowsItsObjectsScale) {
    OpenOn(R"([{"id": 20, "name": "Node", "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0],
        "scale": [2, 3, 1]}, "components": [{"id": 21, "type": "Host.Camera"},
        {"id": 22, "type": "Wendle.Engine.CameraScaleProjectionWithScale", "fields": {"normalScaleSize": 2.5}}]}])");
    auto& node = ObjectOnPage("P1", "Node");
    // The x scale counts and the y scale does not: 2.5 * 2 = 5, where y would give 7.5.
    EXPECT_FLOAT_EQ(node.GetComponent<host::Camera>()->orthographicSize, 5);
    Content().SetLocalScale({0.5f, 1, 1});
    runtime_->Step();
    // Scales of the parents are included: 0.5 * 2 leaves 1 in x, which gives normalScaleSize
    // itself.
    EXPECT_FLOAT_EQ(node.GetComponent<host::Camera>()->orthographicSize, 2.5f);
}

} // namespace
} // namespace BookFlowTests
