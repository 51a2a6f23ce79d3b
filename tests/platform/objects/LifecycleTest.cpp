/*
 * Checks which lifecycle steps a component gets, and when, from scene load through activation and
 * moves to destruction. Recorders write their steps to one shared trace; their scenes come from
 * JSON text given to AddScene and loaded by Load, or the objects are made directly in the World.
 * SetActive and SetParent run the steps they cause before they return, while Destroy leaves them
 * to the end of the frame, so a test must call runtime->Step() to see them. Many tests clear the
 * trace after loading, to compare only what follows.
 */
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"

using namespace hosttest;

namespace {

// Returns the JSON of one object with one recorder. The extra text goes in unchanged before
// "components", so it must be whole members, each with its comma: "parent": 1, for id 2 and name B
// gives {"id": 2, "name": "B", "parent": 1, "components": [...]}. Nothing is escaped, so a name
// must not hold quotes or backslashes.
std::string RecorderOn(int id, int componentId, const std::string& name, const std::string& extra = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", )" + extra +
           R"("components": [{"id": )" + std::to_string(componentId) + R"(, "type": "Test.Recorder"}]})";
}

// A scene given as the JSON array of its objects, with the trace its load must leave.
struct LoadCase {
    const char* title;
    std::string objects;
    // The creation, enable and disable steps of the load frame, in order.
    const char* expected;
};

// Lets GoogleTest print a failing case by its title.
std::ostream& operator<<(std::ostream& out, const LoadCase& c) {
    return out << c.title;
}

class LifecycleOnLoad : public HostTest, public ::testing::WithParamInterface<LoadCase> {};

// The load frame also runs the first-frame and per-frame steps, so those are filtered out before
// the comparison.
TEST_P(LifecycleOnLoad, RunsCreationStepsBeforeEnableSteps) {
    AddScene("S", GetParam().objects);
    Load("S");
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate", "FixedUpdate"}), GetParam().expected) << GetParam().title;
}

// The object ids 1, 2 and 3 are what "parent" and "ref" in the cases below point to, so an object
// written out by hand there has to keep its number.
const std::string A = RecorderOn(1, 11, "A");
const std::string B = RecorderOn(2, 21, "B");
const std::string C = RecorderOn(3, 31, "C");

// Loading goes over the scene twice: Awake for the objects active at that point, then OnEnable for
// those still active and enabled. So when A's Awake deactivates C, C still gets its Awake but no
// OnEnable, and no OnDisable either since it was never enabled. When A's Awake destroys C, C gets
// no step at all. In the first case B is listed after C but comes before it, because B is a child
// of A.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOnLoad,
    ::testing::Values(
        LoadCase{"hierarchy order, parent first, components in their order",
                 R"([{"id": 1, "name": "A", "components": [
                        {"id": 11, "type": "Test.Recorder", "fields": {"label": "A1"}},
                        {"id": 12, "type": "Test.Recorder", "fields": {"label": "A2"}}]},
                     {"id": 3, "name": "C", "components": [{"id": 31, "type": "Test.Recorder"}]},
                     {"id": 2, "name": "B", "parent": 1, "components": [{"id": 21, "type": "Test.Recorder"}]}])",
                 "A1.Awake A2.Awake B.Awake C.Awake A1.OnEnable A2.OnEnable B.OnEnable C.OnEnable"},
        LoadCase{"a creation step deactivates a later object",
                 R"([{"id": 1, "name": "A", "components": [
                        {"id": 11, "type": "Test.Recorder", "fields": {"deactivateOnAwake": {"ref": 3}}}]},)" +
                     B + "," + C + "]",
                 "A.Awake B.Awake C.Awake A.OnEnable B.OnEnable"},
        LoadCase{"a creation step deactivates an earlier object",
                 "[" + A + "," + B +
                     R"(, {"id": 3, "name": "C", "components": [
                        {"id": 31, "type": "Test.Recorder", "fields": {"deactivateOnAwake": {"ref": 1}}}]}])",
                 "A.Awake B.Awake C.Awake B.OnEnable C.OnEnable"},
        LoadCase{"a creation step deactivates the parent of another object",
                 "[" + A + "," + RecorderOn(2, 21, "B", R"("parent": 1, )") +
                     R"(, {"id": 3, "name": "C", "components": [
                        {"id": 31, "type": "Test.Recorder", "fields": {"deactivateOnAwake": {"ref": 1}}}]}])",
                 "A.Awake B.Awake C.Awake C.OnEnable"},
        LoadCase{"a creation step destroys another object",
                 R"([{"id": 1, "name": "A", "components": [
                        {"id": 11, "type": "Test.Recorder", "fields": {"destroyOnAwake": {"ref": 3}}}]},)" +
                     B + "," + C + "]",
                 "A.Awake B.Awake A.OnEnable B.OnEnable"},
        LoadCase{"an object inactive at load",
                 "[" + A + "," + RecorderOn(2, 21, "B", R"("active": false, )") + "," + C + "]",
                 "A.Awake C.Awake A.OnEnable C.OnEnable"},
        LoadCase{"a child of an inactive parent",
                 "[" + RecorderOn(1, 11, "A", R"("active": false, )") + "," +
                     RecorderOn(2, 21, "B", R"("parent": 1, )") + "," + C + "]",
                 "C.Awake C.OnEnable"},
        LoadCase{
            "a disabled component",
            "[" + A +
                R"(, {"id": 2, "name": "B", "components": [{"id": 21, "type": "Test.Recorder", "enabled": false}]},)" +
                C + "]",
            "A.Awake B.Awake C.Awake A.OnEnable C.OnEnable"}));

TEST_F(HostTest, InactiveAtLoadGetsItsCreationStepWhenFirstActivated) {
    AddScene("S", "[" + A + "," + RecorderOn(2, 21, "B", R"("active": false, )") + "]");
    Load("S");
    Trace().clear();
    // Awake and OnEnable run inside this call. Start waits for the next frame, where it comes
    // directly before B's own first Update and after A.Update, not in a pass of its own.
    Obj("B").SetActive(true);
    EXPECT_EQ(Joined(Trace()), "B.Awake B.OnEnable");
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(TraceWithout({"LateUpdate"}), "A.Update B.Start B.Update");
    Trace().clear();
    Obj("B").SetActive(false);
    Obj("B").SetActive(true);
    runtime->Step();
    EXPECT_EQ(TraceWithout({"LateUpdate"}), "B.OnDisable B.OnEnable A.Update B.Update") << "no second creation step";
}

TEST_F(HostTest, FirstFrameStepRunsOnceBeforeTheFirstPerFrameStep) {
    AddScene("S", "[" + A + "]");
    Load("S");
    EXPECT_EQ(TraceWithout({"Awake", "OnEnable"}), "A.Start A.Update A.LateUpdate");

    // A component added late in a frame gets its first-frame step at the next frame's per-frame steps.
    Trace().clear();
    // The hook runs at each LateUpdate of A; the Find check keeps it from making another child in
    // later frames. The child is made while LateUpdate is running, so it gets no LateUpdate in
    // that frame.
    Comp("A").onStep = [](Recorder& r, const std::string& step) {
        if (step == "LateUpdate" && !r.GetObject().Find("Late")) {
            auto& late = host::World::Current().CreateObject("Late", nullptr, &r.GetObject());
            late.AddComponent<Recorder>();
        }
    };
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), "A.Update A.LateUpdate Late.Awake Late.OnEnable");
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), "A.Update Late.Start Late.Update A.LateUpdate Late.LateUpdate");
    Trace().clear();
    // Going off and on again must not bring back the first-frame step: the trace below has
    // OnDisable and OnEnable but no second Start.
    Comp("Late").SetEnabled(false);
    Comp("Late").SetEnabled(true);
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), "Late.OnDisable Late.OnEnable A.Update Late.Update A.LateUpdate Late.LateUpdate");
}

// Runs on default RuntimeOptions in place of the fixture's own, so that the trace below gets its
// FixedUpdate entries.
class WithFixedSteps : public HostTest {
    host::RuntimeOptions Options() override { return {}; }
};

TEST_F(WithFixedSteps, FixedStepsComeAfterTheFirstFrameStep) {
    AddScene("S", "[" + A + "]");
    // Called directly and not through Load, so that the frame that loads the scene is the one
    // stepped below with a length of 0.05 s.
    auto op = host::SceneManager::LoadSceneAsync("S");
    runtime->Step(0.05); // two fixed steps in the load frame
    EXPECT_EQ(TraceWithout({"Awake", "OnEnable"}), "A.Start A.FixedUpdate A.FixedUpdate A.Update A.LateUpdate");
}

// Three states at the time of destruction: A was enabled and gets both steps; B was inactive from
// the start, never had its Awake and gets none; C had its Awake but was never enabled, so it gets
// OnDestroy without OnDisable.
TEST_F(HostTest, DestructionStepOnlyForComponentsWhoseCreationStepRan) {
    AddScene("S",
             "[" + A + "," + RecorderOn(2, 21, "B", R"("active": false, )") +
                 R"(, {"id": 3, "name": "C", "components": [{"id": 31, "type": "Test.Recorder", "enabled": false}]}])");
    Load("S");
    Trace().clear();
    host::Destroy(&Obj("A"));
    host::Destroy(&Obj("B"));
    host::Destroy(&Obj("C"));
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), "A.OnDisable A.OnDestroy C.OnDestroy");
}

TEST_F(HostTest, UnloadingASceneRunsTheSameDestructionRule) {
    AddScene("S", "[" + A + "," + RecorderOn(2, 21, "B", R"("active": false, )") + "]");
    auto& scene = Load("S");
    Trace().clear();
    host::SceneManager::UnloadSceneAsync(&scene);
    runtime->Step();
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}), "A.OnDisable A.OnDestroy");
}

// Destruction has two stages. From the call on, refs to the object, its child and the child's
// component read as empty and lookups by name fail, yet the objects still count in the world. The
// steps and the freeing follow after the frame's last LateUpdate.
TEST_F(HostTest, DestroyedObjectReadsAsGoneAtOnceAndIsFreedAtEndOfFrameChildrenFirst) {
    AddScene("S", "[" + A + "," + RecorderOn(2, 21, "P") + "," + RecorderOn(3, 31, "Q", R"("parent": 2, )") + "," +
                      RecorderOn(4, 41, "Z") + "]");
    Load("S");
    Trace().clear();
    host::Ref<host::SceneObject> p = &Obj("P");
    host::Ref<host::SceneObject> q = &Obj("Q");
    host::Ref<Recorder> qRecorder = &Comp("Q");
    size_t objectsBefore = host::World::Current().ObjectCount();
    std::vector<std::string> seenInUpdate;
    // The hook runs again in the second frame, when the refs are already empty, and must add no
    // steps there. What it saw is compared before that frame, since each run adds five more
    // entries.
    Comp("A").onStep = [&](Recorder&, const std::string& step) {
        if (step != "Update")
            return;
        host::Destroy(p.Get());
        host::Destroy(p.Get()); // a second request changes nothing
        seenInUpdate.push_back(p ? "P alive" : "P gone");
        seenInUpdate.push_back(q ? "Q alive" : "Q gone");
        seenInUpdate.push_back(qRecorder ? "recorder alive" : "recorder gone");
        seenInUpdate.push_back(host::World::Current().FindObject("P") ? "found" : "not found");
        seenInUpdate.push_back(host::World::Current().ObjectCount() == objectsBefore ? "not freed" : "freed");
    };
    runtime->Step();
    EXPECT_EQ(Joined(seenInUpdate), "P gone Q gone recorder gone not found not freed");
    // P and Q are missing from the Update pass that destroyed them, while Z after them still gets
    // its turn. Q is the child, so both its steps come before those of P.
    EXPECT_EQ(Joined(Trace()),
              "A.Update Z.Update A.LateUpdate Z.LateUpdate Q.OnDisable Q.OnDestroy P.OnDisable P.OnDestroy");
    EXPECT_EQ(host::World::Current().ObjectCount(), objectsBefore - 2);
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), "A.Update Z.Update A.LateUpdate Z.LateUpdate");
}

TEST_F(HostTest, DestroyedComponentLeavesItsObject) {
    AddScene("S", R"([{"id": 1, "name": "A", "components": [
        {"id": 11, "type": "Test.Recorder", "fields": {"label": "A1"}},
        {"id": 12, "type": "Test.Recorder", "fields": {"label": "A2"}}]}])");
    Load("S");
    Trace().clear();
    auto& a = Obj("A");
    // GetComponent returns the first recorder, A1. It is skipped from here on but leaves the
    // component list only at the end of the next step.
    host::Destroy(a.GetComponent<Recorder>());
    EXPECT_EQ(a.GetComponent<Recorder>()->Label(), "A2") << "the destroyed one reads as gone at once";
    EXPECT_EQ(a.GetComponents<Recorder>().size(), 1u);
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), "A2.Update A2.LateUpdate A1.OnDisable A1.OnDestroy");
    EXPECT_EQ(a.ComponentList().size(), 1u);
}

TEST_F(HostTest, DestroyRequestedFromADestructionStepRunsInTheSameFrame) {
    AddScene("S", "[" + A + "," + B + "]");
    Load("S");
    Trace().clear();
    host::Ref<host::SceneObject> b = &Obj("B");
    // The ref is captured by value, so the hook holds its own copy and the check at the end can
    // use the outer one.
    Comp("A").onStep = [b](Recorder&, const std::string& step) {
        if (step == "OnDestroy")
            host::Destroy(b.Get());
    };
    host::Destroy(&Obj("A"));
    // The request for B arrives while the destroy pass is already running on A. The pass has to
    // look at its queue again, or B would stay until the next frame.
    runtime->Step();
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}), "A.OnDisable A.OnDestroy B.OnDisable B.OnDestroy");
    EXPECT_FALSE(b);
}

TEST_F(HostTest, ComponentAddedFromADestructionStepIsFreedWithItsObject) {
    AddScene("S", "[" + A + "]");
    Load("S");
    // Twenty components join the object while its own destruction steps are running, so its
    // component list grows during the pass. The new recorders carry no hook, so they add nothing
    // further.
    Comp("A").onStep = [](Recorder& r, const std::string& step) {
        if (step == "OnDisable")
            for (int i = 0; i < 20; ++i)
                r.GetObject().AddComponent<Recorder>().label = "extra";
    };
    host::Destroy(&Obj("A"));
    runtime->Step();
    EXPECT_EQ(host::World::Current().ObjectCount(), 0u);
}

// An object's own flag and its state in the hierarchy are separate. B keeps ActiveSelf true under
// the inactive A and so comes back with it, while C is off by its own flag and gets no step either
// way.
TEST_F(HostTest, DeactivatingAParentDisablesItsSubtreeAndReactivatingEnablesIt) {
    AddScene("S", "[" + A + "," + RecorderOn(2, 21, "B", R"("parent": 1, )") + "," +
                      RecorderOn(3, 31, "C", R"("parent": 2, "active": false, )") + "]");
    Load("S");
    Trace().clear();
    Obj("A").SetActive(false);
    EXPECT_EQ(Joined(Trace()), "A.OnDisable B.OnDisable");
    EXPECT_FALSE(Obj("B").ActiveInHierarchy());
    EXPECT_TRUE(Obj("B").ActiveSelf());
    Trace().clear();
    Obj("A").SetActive(true);
    EXPECT_EQ(Joined(Trace()), "A.OnEnable B.OnEnable");
}

TEST_F(HostTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    AddScene("S", "[" + A + "," + RecorderOn(2, 21, "Off", R"("active": false, )") + "]");
    Load("S");
    Trace().clear();
    Obj("A").SetParent(&Obj("Off"));
    EXPECT_EQ(Joined(Trace()), "A.OnDisable");
    // The trace is not cleared in between, so it holds the steps of both moves.
    Obj("A").SetParent(nullptr);
    EXPECT_EQ(Joined(Trace()), "A.OnDisable A.OnEnable");
}

TEST_F(HostTest, ObjectMovedFromASceneStillLoadingIntoALiveOneGetsItsSteps) {
    AddScene("S", "[" + A + "]");
    Load("S");
    // Build is not called on this builder, so its scene is still pending and X gets no steps
    // there. Moving X under an object of a live scene makes it live, and Awake and OnEnable run
    // inside SetParent.
    host::SceneBuilder pending("Pending");
    auto& x = pending.Object("X");
    pending.Add<Recorder>(x);
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate"}), "A.Awake A.OnEnable") << "not live yet";
    x.SetParent(&Obj("A"));
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate"}), "A.Awake A.OnEnable X.Awake X.OnEnable");
}

// No scene is added or loaded here. The object still gets its full set of steps, and an active
// scene exists afterwards.
TEST_F(HostTest, ObjectsCreatedWithNoSceneLoadedAreLive) {
    auto& o = host::World::Current().CreateObject("Loose");
    o.AddComponent<Recorder>();
    runtime->Step();
    EXPECT_EQ(TraceWithout({"LateUpdate"}), "Loose.Awake Loose.OnEnable Loose.Start Loose.Update");
    EXPECT_NE(host::SceneManager::GetActiveScene(), nullptr);
}

} // namespace

namespace {
// An object created under a parent that is already being destroyed goes with it, and its components get
// the disable and destruction steps for the creation and enable steps they got.
TEST_F(HostTest, ChildCreatedUnderADestroyedParentGoesWithItSymmetrically) {
    AddScene("S", "[" + RecorderOn(2, 21, "P") + "]");
    Load("S");
    auto& p = Obj("P");
    host::Destroy(&p);
    Trace().clear();
    // P already reads as destroyed but is not freed before the step below, so the child can still
    // be attached to it. The child gets Awake and OnEnable as usual, then goes in the same pass as
    // P and before it.
    auto& child = host::World::Current().CreateObject("C", nullptr, &p);
    child.AddComponent<Recorder>();
    runtime->Step();
    EXPECT_EQ(TraceWithout({"Update", "LateUpdate"}),
              "C.Awake C.OnEnable C.OnDisable C.OnDestroy P.OnDisable P.OnDestroy");
    EXPECT_EQ(host::World::Current().ObjectCount(), 0u);
}
} // namespace
