/*
 * Checks how a Ref fails once its component is destroyed and how the step loop contains exceptions
 * thrown by component callbacks. The tests build small scenes, make a Recorder throw through a
 * hook or a field, step the runtime, then compare the captured log with the shared trace. The
 * trace keeps growing across steps, so a test clears it before a part it measures alone.
 */
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"

using namespace hosttest;

namespace {

TEST_F(HostTest, RefToADestroyedComponentThrowsMissingReferenceError) {
    host::SceneBuilder b("S");
    auto& o = b.Object("A");
    host::Ref<Recorder> ref = &b.Add<Recorder>(o);
    b.Build();
    EXPECT_EQ(ref->Label(), "A");

    host::Destroy(ref.Get());
    EXPECT_FALSE(ref) << "empty at once";
    // The bool test and IsAssigned part ways here: the first asks for a live target, the second
    // still remembers that one was set.
    EXPECT_TRUE(ref.IsAssigned());
    EXPECT_THROW(ref->Label(), host::MissingReferenceError);
    runtime->Step();
    // Freed: its slot may now hold a new object, which the old Ref never reaches.
    for (int i = 0; i < 50; ++i)
        b.Add<Recorder>(host::World::Current().CreateObject("New" + std::to_string(i)));
    EXPECT_FALSE(ref);
    try {
        (void)ref->Label();
        FAIL() << "expected MissingReferenceError";
    } catch (const host::MissingReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("has been destroyed"), std::string::npos) << e.what();
    }

    host::Ref<Recorder> never;
    EXPECT_THROW(*never, host::MissingReferenceError);
    EXPECT_TRUE(never == nullptr);
}

TEST_F(HostTest, MissingReferenceInsideAStepIsLoggedAndTheLoopGoesOn) {
    host::SceneBuilder b("S");
    auto& a = b.Add<Recorder>(b.Object("A"));
    b.Add<Recorder>(b.Object("B"));
    host::Ref<Recorder> gone = &b.Add<Recorder>(b.Object("Gone"));
    b.Build();
    host::Destroy(gone.Get());
    // Gets Start and the first Update out of the way and completes the destroy, so the traced step
    // below holds per-frame calls only.
    runtime->Step();
    a.onStep = [gone](Recorder&, const std::string& step) {
        if (step == "Update")
            (void)gone->Label();
    };
    host::LogCapture cap;
    Trace().clear();
    runtime->Step();
    // A.Update stays in the trace although its hook throws, and A still gets its LateUpdate: one
    // failed step costs neither the next component nor the thrower's later steps.
    EXPECT_EQ(Joined(Trace()), "A.Update B.Update A.LateUpdate B.LateUpdate");
    ASSERT_EQ(cap.Count(host::LogLevel::Exception), 1u) << cap.Dump();
    EXPECT_TRUE(cap.Contains(host::LogLevel::Exception, "Test.Recorder on 'A' (Update)")) << cap.Dump();
}

TEST_F(HostTest, ExceptionInAPerFrameStepIsLoggedAndTheNextComponentStillRuns) {
    // Two recorders share object A: A2 shows that a throw does not skip the rest of the same
    // object, B that it does not skip other objects.
    AddScene("S", R"([
        {"id": 1, "name": "A", "components": [{"id": 11, "type": "Test.Recorder", "fields": {"throwOnUpdate": true}},
                                              {"id": 12, "type": "Test.Recorder", "fields": {"label": "A2"}}]},
        {"id": 2, "name": "B", "components": [{"id": 21, "type": "Test.Recorder"}]}])");
    host::LogCapture cap;
    Load("S");
    EXPECT_EQ(TraceWithout({"Awake", "OnEnable", "Start", "LateUpdate"}), "A.Update A2.Update B.Update");
    ASSERT_EQ(cap.Count(host::LogLevel::Exception), 1u) << cap.Dump();
    EXPECT_EQ(cap.Entries().back().text, "Test.Recorder on 'A' (Update): boom in A");
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(TraceWithout({"LateUpdate"}), "A.Update A2.Update B.Update") << "the thrower keeps running too";
}

TEST_F(HostTest, ExceptionsInOtherStepsAreLoggedWithTheStepName) {
    struct Case {
        const char* step;
        const char* expected;
    };
    for (const Case& c : {Case{"Awake", "Test.Recorder on 'A' (Awake): failed in Awake"},
                          Case{"OnEnable", "Test.Recorder on 'A' (OnEnable): failed in OnEnable"},
                          Case{"Start", "Test.Recorder on 'A' (Start): failed in Start"},
                          Case{"LateUpdate", "Test.Recorder on 'A' (LateUpdate): failed in LateUpdate"},
                          Case{"OnDisable", "Test.Recorder on 'A' (OnDisable): failed in OnDisable"},
                          Case{"OnDestroy", "Test.Recorder on 'A' (OnDestroy): failed in OnDestroy"}}) {
        // Each case needs a world of its own, so the fixture is cycled by hand; the capture starts
        // after that.
        TearDown();
        SetUp();
        host::LogCapture cap;
        host::SceneBuilder b("S");
        auto& a = b.Add<Recorder>(b.Object("A"));
        b.Add<Recorder>(b.Object("B"));
        std::string step = c.step;
        // Set before Build, so that the hook is already there when Awake and OnEnable run.
        a.onStep = [step](Recorder&, const std::string& s) {
            if (s == step)
                throw std::runtime_error("failed in " + s);
        };
        b.Build();
        runtime->Step();
        // Destroying the object brings on OnDisable and OnDestroy, the last two cases.
        host::Destroy(&a.GetObject());
        runtime->Step();
        EXPECT_TRUE(cap.Contains(host::LogLevel::Exception, c.expected)) << c.step << "\n" << cap.Dump();
        // Whichever step threw, A must still reach OnDestroy exactly once, while B lives on and
        // adds nothing.
        EXPECT_EQ(TraceWithout({"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable"}), "A.OnDestroy")
            << c.step;
    }
}

} // namespace
