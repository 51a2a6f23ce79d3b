/*
 * Checks 2D physics from falling bodies to hinges by building a scene, stepping the runtime and
 * comparing places and velocities, with a tolerance where the solver may leave some slack. Frame
 * and fixed step are equal in the fixture, so one plain Step is one physics step. Trigger
 * callbacks are written to one shared list, which outlives a test and is therefore cleared in
 * SetUp and between phases. Several tests move or switch objects between steps and expect the next
 * step, or even the next query, to see it.
 */
#include <cmath>

#include "../HostTestComponents.hpp"
#include "physics2d/BoxCollider2D.hpp"
#include "physics2d/CircleCollider2D.hpp"
#include "physics2d/HingeJoint2D.hpp"
#include "physics2d/Physics2D.hpp"
#include "physics2d/PolygonCollider2D.hpp"
#include "physics2d/Rigidbody2D.hpp"
#include "physics2d/TriggerHandler2D.hpp"
#include "scenes/SceneFile.hpp"

using namespace host;

namespace {

// Built on first use and kept until the process ends. Callers get a reference, so the probes and
// the tests work on the same list.
std::vector<std::string>& Told() {
    static std::vector<std::string> told;
    return told;
}

// Writes "NAME enter OTHER" and the like for the trigger callbacks that reach its object; stays once per run.
class TriggerProbe : public Component, public ITriggerHandler2D {
public:
    // Counts each stay although only the first is written: the tests can compare the counts
    // without a trace whose length depends on the speed of the fall.
    int stays = 0;
    void OnTriggerEnter2D(Collider2D& other) override { Add("enter", other); }
    void OnTriggerStay2D(Collider2D& other) override {
        // The count is not reset on exit, so a probe that has told a stay once writes none on a
        // later visit.
        if (stays++ == 0)
            Add("stay", other);
    }
    void OnTriggerExit2D(Collider2D& other) override { Add("exit", other); }

private:
    void Add(const char* what, Collider2D& other) { Told().push_back(Name() + " " + what + " " + other.Name()); }
};

// Frames of one fixed step each (0.02 s).
class PhysicsTest : public hosttest::HostTest {
protected:
    RuntimeOptions Options() override {
        RuntimeOptions o;
        o.frameDelta = 0.02;
        o.fixedDelta = 0.02;
        return o;
    }
    void SetUp() override {
        HostTest::SetUp();
        Told().clear();
    }
    // A box of `size` at (x, y), with a rigid body of `type` unless none is asked for.
    SceneObject& Box(SceneBuilder& b, const std::string& name, Vector2 at, Vector2 size, const char* type = "Dynamic",
                     bool trigger = false) {
        auto& o = b.Object(name);
        o.SetLocalPosition({at.x, at.y, 0});
        b.Add<BoxCollider2D>(o, {{"size", {size.x, size.y}}, {"isTrigger", trigger}});
        // With a null type the object has a collider but no body, which the tests use for ground,
        // gates and targets of queries.
        if (type)
            b.Add<Rigidbody2D>(o, {{"bodyType", type}});
        return o;
    }
    static float Y(const SceneObject& o) { return o.Position().y; }
};

TEST_F(PhysicsTest, DynamicBodiesFallOntoCollidersWhileKinematicAndStaticOnesStay) {
    struct Case {
        const char* type;
        bool falls;
    };
    const Case cases[] = {{"Dynamic", true}, {"Kinematic", false}, {"Static", false}};
    SceneBuilder b("World");
    Box(b, "Ground", {0, -0.5f}, {40, 1}, nullptr);
    std::vector<SceneObject*> boxes;
    // The boxes stand at x 0, 3 and 6 and are 1 wide, so they do not touch each other.
    for (size_t i = 0; i < std::size(cases); ++i)
        boxes.push_back(&Box(b, cases[i].type, {static_cast<float>(i) * 3, 4}, {1, 1}, cases[i].type));
    b.Build();
    runtime->StepSeconds(3);
    // The ground's top is at -0.5 + 0.5 = 0, so a box 1 high comes to rest with its centre at 0.5.
    // The bodies that stay are compared without a tolerance: the physics may not shift them at
    // all.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].type);
        if (cases[i].falls)
            EXPECT_NEAR(Y(*boxes[i]), 0.5f, 0.02f); // resting on the ground's top
        else
            EXPECT_EQ(Y(*boxes[i]), 4);
        EXPECT_EQ(boxes[i]->Position().z, 0);
    }
}

TEST_F(PhysicsTest, TransformsAndBodiesFollowEachOtherAndCollidersWithoutABodyFollowTheirObject) {
    SceneBuilder b("World");
    auto& ground = Box(b, "Ground", {0, -0.5f}, {40, 1}, nullptr);
    auto& box = Box(b, "Box", {0, 0.5f}, {1, 1});
    b.Build();
    runtime->StepSeconds(1);
    ASSERT_NEAR(Y(box), 0.5f, 0.02f);
    // Moved by the scene, the body is put there and falls from there.
    box.SetPosition({5, 3, 7});
    // One step shows both directions: the body took over the new x, and its short fall came back
    // as a lower y. Physics has no depth, so z keeps its 7.
    runtime->Step();
    EXPECT_EQ(box.Position().x, 5);
    EXPECT_LT(Y(box), 3);
    EXPECT_EQ(box.Position().z, 7);
    runtime->StepSeconds(2);
    EXPECT_NEAR(Y(box), 0.5f, 0.02f);
    // The ground has no body: moved down, it takes its shape along and the box falls after it.
    ground.SetPosition({0, -5.5f, 0});
    // The resting box must notice that its support has gone. The ground's top is now at -5.5 + 0.5
    // = -5, so the box ends at -4.5, and it may not tip over on the way.
    runtime->StepSeconds(2);
    EXPECT_NEAR(Y(box), -4.5f, 0.02f);
    EXPECT_NEAR(box.Rotation().EulerAngles().z, 0, 0.01f);
}

TEST_F(PhysicsTest, TheSameInputsGiveTheSamePositionsAndLeftoverTimeIsCarried) {
    // Builds the same world in a new runtime and returns where the pile ends up. The old runtime
    // is destroyed before the new one is made, so the two do not exist at once.
    auto run = [&](double frame, int frames) {
        runtime.reset();
        RuntimeOptions o = Options();
        runtime = std::make_unique<Runtime>(o);
        SceneBuilder b("World");
        Box(b, "Ground", {0, -0.5f}, {40, 1}, nullptr);
        std::vector<SceneObject*> pile;
        // The x offsets repeat as 0, 0.3 and 0.6, so boxes 1 wide land on each other off centre.
        // In such a pile a small difference in order or timing would spread and show in the final
        // places.
        for (int i = 0; i < 12; ++i)
            pile.push_back(&Box(b, "Box " + std::to_string(i), {0.3f * (i % 3), 1.2f * i + 1}, {1, 1}));
        b.Build();
        for (int i = 0; i < frames; ++i)
            runtime->Step(frame);
        std::vector<Vector3> out;
        for (auto* o : pile)
            out.push_back(o->Position());
        return out;
    };
    auto first = run(0.02, 60), second = run(0.02, 60);
    EXPECT_EQ(first, second);
    // 40 frames of 0.03 s are 60 fixed steps when the leftover of each frame is carried to the next.
    EXPECT_EQ(run(0.03, 40), first);
}

TEST_F(PhysicsTest, TriggersTellBothSidesOnceOnEntryEveryStepInsideAndOnceOnExit) {
    SceneBuilder b("World");
    // A trigger does not hold what falls on it. Drop has a half height of 0.25, so it is inside
    // while its centre is between 0.75 and -0.75, and then falls on.
    auto& gate = Box(b, "Gate", {0, 0}, {4, 1}, nullptr, true);
    b.Add<TriggerProbe>(gate);
    auto& drop = Box(b, "Drop", {0, 3}, {0.5f, 0.5f});
    b.Add<TriggerProbe>(drop);
    b.Build();
    runtime->StepSeconds(2);
    // Only the gate's collider is a trigger, yet both objects are told.
    EXPECT_EQ(hosttest::Joined(Told()), "Gate enter Drop Drop enter Gate Gate stay Drop Drop stay Gate "
                                        "Gate exit Drop Drop exit Gate");
    // The fall through the gate takes several steps, each a stay on both sides.
    EXPECT_EQ(gate.GetComponent<TriggerProbe>()->stays, drop.GetComponent<TriggerProbe>()->stays);
    EXPECT_GE(gate.GetComponent<TriggerProbe>()->stays, 3);
    // A collider switched off inside a trigger leaves it: the side still there is told.
    Told().clear();
    drop.SetPosition({0, 0, 0});
    runtime->Step();
    runtime->Step();
    // Only the collider is switched off; the object, its body and its probe stay.
    drop.GetComponent<BoxCollider2D>()->SetEnabled(false);
    runtime->Step();
    // Looks for this one entry instead of comparing the whole list, as what else was told on the
    // way does not matter here.
    EXPECT_NE(std::find(Told().begin(), Told().end(), "Gate exit Drop"), Told().end()) << hosttest::Joined(Told());

    // A body of several pieces (a concave shape) inside leaves once, when its body goes.
    Told().clear();
    // Added after Build, to a world that is already running; it takes part from the next step.
    auto& hook = b.Object("Hook");
    // The corner at (0.3, 0.2) dips between two tips at height 0.6, which makes the outline
    // concave. Its pieces must still count as one visitor, with one enter and one exit.
    b.Add<PolygonCollider2D>(hook, {{"points", {{0, 0}, {0.6, 0}, {0.6, 0.6}, {0.3, 0.2}, {0, 0.6}}}});
    // Without gravity the hook stays in the gate, so its exit can only come from being switched
    // off.
    auto& hookBody = b.Add<Rigidbody2D>(hook, {{"gravityScale", 0}});
    b.Add<TriggerProbe>(hook);
    runtime->Step();
    runtime->Step();
    hookBody.SetEnabled(false);
    hook.GetComponent<PolygonCollider2D>()->SetEnabled(false);
    runtime->Step();
    // (The gate told its first stay above.)
    EXPECT_EQ(hosttest::Joined(Told()), "Gate enter Hook Hook enter Gate Hook stay Gate Gate exit Hook Hook exit Gate");
}

TEST_F(PhysicsTest, OverlapQueriesCountMovedTransformsAndStopAtTheirLimit) {
    SceneBuilder b("World");
    // The net reaches 5 to each side, from 45 to 55 here, so it holds nothing at first. The fish
    // run from -4.5 to 4.2 and all lie within it once it stands at the origin, enough to fill the
    // result limit.
    auto& net = Box(b, "Net", {50, 0}, {10, 10}, nullptr, true);
    for (int i = 0; i < 30; ++i)
        Box(b, "Fish " + std::to_string(i), {-4.5f + 0.3f * i, 0}, {0.2f, 0.2f}, nullptr);
    auto& pebble = b.Object("Pebble");
    pebble.SetLocalPosition({0, 20, 0});
    b.Add<CircleCollider2D>(pebble, {{"radius", 0.5f}});
    b.Add<PolygonCollider2D>(b.Object("Hook"), {{"points", {{0, 0}, {2, 0}, {2, 2}, {1, 0.5}, {0, 2}}}});
    b.Build();
    auto* netCollider = net.GetComponent<BoxCollider2D>();
    // Asked before the first step, so a query may not depend on one having run.
    EXPECT_TRUE(Physics2D::OverlapCollider(*netCollider).empty());
    // Moved between steps, the net is asked where it stands now.
    net.SetPosition({0, 0, 0});
    auto caught = Physics2D::OverlapCollider(*netCollider);
    EXPECT_EQ(caught.size(), Physics2D::MaxOverlapResults);
    // A collider does not find itself.
    EXPECT_EQ(std::count(caught.begin(), caught.end(), netCollider), 0);
    EXPECT_EQ(Physics2D::OverlapCollider(*netCollider, 3).size(), 3u);
    // Point queries: the circle, and the concave hook's arms but not its notch.
    EXPECT_EQ(Physics2D::OverlapPointAll({0.2f, 20.2f}).size(), 1u);
    auto armNames = [&](Vector2 p) {
        std::string names;
        // Adds the name once per hit, so a hook returned for two of its pieces would read
        // "HookHook" and fail. Other names are left out because the net covers these points too.
        for (auto* c : Physics2D::OverlapPointAll(p))
            if (c->Name() == "Hook")
                names += "Hook";
        return names;
    };
    // The hook's upper edge drops from 2 at x 0 to 0.5 at x 1 and rises again to 2. At x 0.1 and
    // 1.9 it stands at 1.85, above the point's 1.5; at x 1 it is at 0.5, so that point lies in the
    // open notch.
    EXPECT_EQ(armNames({0.1f, 1.5f}), "Hook");
    EXPECT_EQ(armNames({1.9f, 1.5f}), "Hook");
    EXPECT_EQ(armNames({1, 1.5f}), "");
}

TEST_F(PhysicsTest, SleepingBodiesStayUntilWokenAndAnImpulseChangesTheVelocityAtOnce) {
    SceneBuilder b("World");
    Box(b, "Ground", {0, -0.5f}, {40, 1}, nullptr);
    auto& cloud = Box(b, "Cloud", {0, 5}, {1, 1});
    auto& ball = Box(b, "Ball", {4, 0.5f}, {1, 1});
    b.Build();
    auto* cloudBody = cloud.GetComponent<Rigidbody2D>();
    // Put to sleep before the first step, so the cloud has not begun to fall and its height can be
    // compared exactly.
    cloudBody->Sleep();
    runtime->StepSeconds(1);
    EXPECT_EQ(Y(cloud), 5);
    EXPECT_FALSE(cloudBody->IsAwake());
    cloudBody->WakeUp();
    runtime->Step();
    EXPECT_LT(Y(cloud), 5);

    auto* ballBody = ball.GetComponent<Rigidbody2D>();
    ballBody->mass = 2;
    // Lets the ball come to rest, so that its velocity starts from 0, with the new mass in force
    // before the impulse.
    runtime->StepSeconds(0.5);
    ballBody->AddImpulse({0, 10});
    EXPECT_NEAR(ballBody->Velocity().y, 5, 0.01f); // 10 / mass 2
    runtime->Step();
    // One step at nearly 5 units per second lifts the ball by about 0.1 from its resting height of
    // 0.5.
    EXPECT_GT(Y(ball), 0.55f);
    // A NaN that got into the velocity would spread to the position with the next step, so this
    // impulse must not get through.
    ballBody->AddImpulse({NAN, 1});
    EXPECT_TRUE(std::isfinite(ballBody->Velocity().x));
}

TEST_F(PhysicsTest, TheGlobalGravityMovesEveryBodyAndRefusesValuesThatAreNotFinite) {
    SceneBuilder b("World");
    auto& box = Box(b, "Box", {0, 0}, {1, 1});
    b.Build();
    // Gravity is shared by all bodies, so this also fails if a value set under an earlier runtime
    // had leaked in.
    EXPECT_EQ(Physics2D::Gravity(), Physics2D::DefaultGravity);
    Physics2D::SetGravity({3, 0});
    // Refused as a whole: the earlier (3, 0) stays, not the default and not a mix.
    Physics2D::SetGravity({INFINITY, 0});
    EXPECT_EQ(Physics2D::Gravity(), (Vector2{3, 0}));
    runtime->StepSeconds(1);
    // From rest, 0.5 * 3 * 1 * 1 = 1.5; the tolerance leaves room for adding up in steps. An
    // unchanged y shows that the new gravity replaced the default.
    EXPECT_NEAR(box.Position().x, 1.5f, 0.1f);
    EXPECT_EQ(Y(box), 0);
}

TEST_F(PhysicsTest, AHingeHoldsItsBodyAtTheConnectedAnchorAndPullsItAlongWhenTheAnchorMoves) {
    SceneBuilder b("World");
    auto& sign = b.Object("Sign");
    sign.SetLocalPosition({0, 2, 0});
    // The box hangs 1 below the object's origin, where the hinge holds it, so gravity keeps it
    // straight instead of making it swing.
    b.Add<BoxCollider2D>(sign, {{"size", {1, 1}}, {"offset", {0, -1}}});
    b.Add<Rigidbody2D>(sign);
    auto& hinge = b.Add<HingeJoint2D>(sign);
    b.Build();
    runtime->StepSeconds(1);
    // The scene gave no connected anchor, so the hinge has taken the place where the sign stood.
    EXPECT_EQ(hinge.connectedAnchor, (Vector2{0, 2}));
    EXPECT_NEAR(sign.Position().x, 0, 0.02f);
    EXPECT_NEAR(Y(sign), 2, 0.02f);
    hinge.SetConnectedAnchor({1.5f, 1});
    runtime->StepSeconds(1);
    // The object's position is the held point itself, so a box still swinging below it does not
    // disturb these checks.
    EXPECT_NEAR(sign.Position().x, 1.5f, 0.05f);
    EXPECT_NEAR(Y(sign), 1, 0.05f);
    // Switched off, the joint lets the body fall.
    hinge.SetEnabled(false);
    runtime->StepSeconds(0.5);
    EXPECT_LT(Y(sign), 0);
}

TEST_F(PhysicsTest, ShapesAndPlacesFarOutOfRangeAreLeftOutAndTheRestSteps) {
    SceneBuilder b("World");
    Box(b, "Ground", {0, -0.5f}, {40, 1}, nullptr);
    // Huge has an unusable shape at a usable place, Far a usable shape at an unusable place. Box
    // is the ordinary one and has to land as if neither were there.
    auto& huge = Box(b, "Huge", {0, 3}, {1e30f, 1});
    auto& far = Box(b, "Far", {1e20f, 0}, {1, 1});
    auto& box = Box(b, "Box", {5, 2}, {1, 1});
    b.Build();
    runtime->StepSeconds(1);
    EXPECT_NEAR(Y(box), 0.5f, 0.02f);
    EXPECT_TRUE(std::isfinite(Y(huge))); // without its shape it falls, but stays a number
    // Goes bad while running, so the way from a moved transform to its body is covered too, not
    // just the values present at Build.
    far.SetPosition({INFINITY, 0, 0});
    runtime->StepSeconds(0.5);
    EXPECT_NEAR(Y(box), 0.5f, 0.02f);
}

} // namespace

// Stands after the unnamed namespace, whose names stay visible to the end of the file. The string
// has the same form as the type names in scene data and log messages.
HOST_REGISTER_COMPONENT(TriggerProbe, "Test.TriggerProbe");
