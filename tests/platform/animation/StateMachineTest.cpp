/*
 * Drives animators through a small flower controller and checks which states are current, how far
 * they have played and in which order behaviours are entered and left. Recording behaviours, named
 * in the controller's JSON, append to one shared list, and a shared hook lets a test change the
 * animator from inside a callback. The usual path is to build a scene with a flower, request a
 * play or set a parameter, step the runtime by a chosen time, then compare the state or the list.
 * List and hook outlive a single test, so the fixture resets them. The last tests cover the order
 * within a frame and the checks made when a controller is parsed.
 */
#include <functional>
#include <string>
#include <vector>

#include "../HostTestComponents.hpp"
#include "animation/Animator.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Clock.hpp"

using namespace host;

namespace {

// Each enter and exit step of every recording behaviour: "<behaviour name> enter|exit <state> <layer>".
std::vector<std::string>& Steps() {
    // One list for the whole process: the behaviours of every animator in a test write to it, in
    // the order their callbacks run.
    static std::vector<std::string> steps;
    return steps;
}
// What a recording behaviour does after recording, for tests of callbacks that change the animator.
std::function<void(Animator&, const std::string&)>& OnStep() {
    static std::function<void(Animator&, const std::string&)> hook;
    return hook;
}

// The animator creates these by their registered type name, so a test cannot hand them anything
// when they are made. That is why they report through the shared list and hook.
class Recording : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int layer) override {
        Record(a, "enter", info, layer);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo& info, int layer) override { Record(a, "exit", info, layer); }

private:
    void Record(Animator& a, const char* what, const AnimatorStateInfo& info, int layer) {
        std::string step = Name() + " " + what + " " + info.name + " " + std::to_string(layer);
        // The step is stored before the hook runs, so whatever the hook sets off is listed after
        // the step that caused it.
        Steps().push_back(step);
        if (OnStep())
            OnStep()(a, step);
    }
};
// Ties the class to the name that controllers use under "behaviours". A name without such a
// registration is logged by the animator and yields no behaviour.
HOST_REGISTER_STATE_BEHAVIOUR(Recording, "Test.Recording");

// A flower: a bud that opens at half its length over a quarter second, a trigger that shakes it from any
// state, and a second layer for its face.
const char* kFlower = R"({
  "parameters": [{"name": "Shake", "type": "Trigger"}, {"name": "Wind", "type": "Float", "default": 0.25},
                 {"name": "Petals", "type": "Int", "default": 3}, {"name": "Night", "type": "Bool"}],
  "layers": [
    {"name": "Base Layer", "defaultState": "Bud",
     "states": [{"name": "Bud", "length": 1, "behaviours": ["Test.Recording"]},
                {"name": "Open", "length": 2, "loop": true, "behaviours": ["Test.Recording"]},
                {"name": "Shaking", "length": 0.5, "speed": 2, "behaviours": ["Test.Recording"]},
                {"name": "Windy"}, {"name": "Full"}, {"name": "Sparse"}, {"name": "Closed"}, {"name": "Awake"}],
     "transitions": [
       {"from": "Bud", "to": "Open", "exitTime": 0.5, "duration": 0.25},
       {"to": "Shaking", "conditions": [{"parameter": "Shake", "mode": "If"}]},
       {"from": "Shaking", "to": "Open", "exitTime": 1},
       {"from": "Open", "to": "Windy", "conditions": [{"parameter": "Wind", "mode": "Greater", "threshold": 0.5}]},
       {"from": "Open", "to": "Full", "conditions": [{"parameter": "Petals", "mode": "Equals", "threshold": 8}]},
       {"from": "Open", "to": "Sparse", "conditions": [{"parameter": "Petals", "mode": "Less", "threshold": 2}]},
       {"from": "Open", "to": "Closed", "conditions": [{"parameter": "Night", "mode": "If"},
                                                       {"parameter": "Wind", "mode": "Less", "threshold": 0.1}]},
       {"from": "Open", "to": "Awake", "conditions": [{"parameter": "Night", "mode": "IfNot"},
                                                      {"parameter": "Petals", "mode": "NotEqual", "threshold": 3}]}]},
    {"name": "Face", "states": [{"name": "Calm", "length": 1, "behaviours": ["Test.Recording"]},
                                {"name": "Smile", "length": 0.5, "behaviours": ["Test.Recording"]}]}]})";

// Builds the flower in its own scene for each call. The controller is parsed from text and set
// before the scene is built, so no asset file is needed.
class StateMachineTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Steps().clear();
        OnStep() = nullptr;
    }
    void TearDown() override {
        // Hooks may capture locals of the test body by reference, and those are gone by now. The
        // hook is dropped first, so that a callback during the base class's teardown cannot reach
        // them.
        OnStep() = nullptr;
        HostTest::TearDown();
    }
    // The name also goes into the scene's name, so two flowers with different names stand in two
    // scenes.
    Animator& Flower(const std::string& name = "Flower") {
        SceneBuilder b(name + " Bed");
        auto& a = b.Add<Animator>(b.Object(name));
        a.SetController(AnimatorController::Parse("Flower", kFlower));
        b.Build();
        return a;
    }
    // The flower after its bud has opened, with the steps so far forgotten.
    Animator& OpenFlower() {
        // The step takes up the play but adds no time to the new state: Open stands at 0
        // afterwards, however long the step was.
        auto& a = Flower();
        a.Play("Open");
        runtime->Step(0.1);
        Steps().clear();
        return a;
    }
    static std::string Current(const Animator& a, int layer = 0) { return a.GetCurrentAnimatorStateInfo(layer).name; }
};

// With steps of 0.125 s the 1 s Bud reaches its exit time of 0.5 in frame 4, where the transition
// starts and Open is entered. The duration of 0.25 s is over in frame 6. Open has been playing
// since frame 4, so it becomes current at 0.25 / 2 = 0.125 and not at 0.
TEST_F(StateMachineTest, ATimedTransitionWithExitTimeKeepsItsSourceCurrentUntilItCompletes) {
    auto& a = Flower();
    struct Frame {
        const char* current;
        float normalizedTime;
        const char* next; // "" when not in a transition
    } frames[] = {
        {"Bud", 0.125f, ""},   {"Bud", 0.25f, ""},      {"Bud", 0.375f, ""},
        {"Bud", 0.5f, "Open"}, {"Bud", 0.625f, "Open"}, {"Open", 0.125f, ""}, // Open is 2 s long
        {"Open", 0.1875f, ""},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        runtime->Step(0.125);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(Current(a), frames[i].current);
        EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, frames[i].normalizedTime);
        // The first character of an empty string is its terminating zero, so "" in the table
        // stands for false.
        EXPECT_EQ(a.IsInTransition(0), *frames[i].next != 0);
        EXPECT_EQ(a.GetNextAnimatorStateInfo(0).name, frames[i].next);
    }
    // The destination is entered when the transition starts and the source left when it completes.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Bud(Clone) enter Bud 0", "Calm(Clone) enter Calm 1",
                                                 "Open(Clone) enter Open 0", "Bud(Clone) exit Bud 0"}));
}

// Setting a trigger twice before a step counts once. If the second call were kept, Shaking would
// be entered again and the list at the end would show more than the one exit and enter.
TEST_F(StateMachineTest, ATriggerIsConsumedByTheTransitionItFiresAndStaysSetUntilThen) {
    auto& a = OpenFlower();
    a.SetTrigger("Shake");
    a.SetTrigger("Shake");
    runtime->Step(0.1);
    EXPECT_EQ(Current(a), "Shaking");
    // Shaking plays 0.5 s at double speed, then goes back to Open; the trigger fired once.
    runtime->Step(0.125);
    // At speed 2, the step of 0.125 s plays 0.25 s of a state 0.5 s long, hence 0.5. The next step
    // brings it to 1, the exit time of the way back to Open.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    runtime->Step(0.125);
    EXPECT_EQ(Current(a), "Open");
    // Extra frames give a trigger that was still set the chance to fire again.
    runtime->StepFrames(3);
    EXPECT_EQ(Current(a), "Open");

    // Reset clears a trigger no transition has taken.
    a.SetTrigger("Shake");
    a.ResetTrigger("Shake");
    runtime->StepFrames(2);
    EXPECT_EQ(Current(a), "Open");
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Open(Clone) exit Open 0", "Shaking(Clone) enter Shaking 0",
                                                 "Shaking(Clone) exit Shaking 0", "Open(Clone) enter Open 0"}));
}

// Transitions are tried in the order of the controller's list. That matters even where one
// parameter is set: with Petals at 8, Full and Awake both hold (8 equals 8, and 8 is not 3), and
// Full wins because it stands earlier. Night alone leaves the flower Open, since Closed also wants
// Wind below 0.1 and its default is 0.25.
TEST_F(StateMachineTest, ConditionsOfEveryParameterTypeDecideTheTransitionTaken) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* expected;
    } cases[] = {
        {"defaults hold none", [](Animator&) {}, "Open"},
        {"float above", [](Animator& a) { a.SetFloat("Wind", 0.75f); }, "Windy"},
        {"float at the threshold is not above", [](Animator& a) { a.SetFloat("Wind", 0.5f); }, "Open"},
        {"integer equal", [](Animator& a) { a.SetInteger("Petals", 8); }, "Full"},
        {"integer below", [](Animator& a) { a.SetInteger("Petals", 1); }, "Sparse"},
        {"every condition of a transition", [](Animator& a) { a.SetBool("Night", true); }, "Open"},
        {"bool and float together",
         [](Animator& a) {
             a.SetBool("Night", true);
             a.SetFloat("Wind", 0);
         },
         "Closed"},
        {"bool off and integer not equal", [](Animator& a) { a.SetInteger("Petals", 4); }, "Awake"},
        {"the first listed wins",
         [](Animator& a) {
             a.SetFloat("Wind", 1);
             a.SetInteger("Petals", 8);
         },
         "Windy"},
    };
    auto& a = Flower();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the parameters back to their defaults, so that a value set by one case does not
        // decide the next.
        a.Rebind();
        a.Play("Open");
        runtime->Step(0.1);
        c.set(a);
        runtime->Step(0.1);
        EXPECT_EQ(Current(a), c.expected);
    }

    // A parameter of another name or type is refused with a warning and changes nothing.
    LogCapture log;
    // The name exists but with another type: a lookup has to match both. The warning therefore
    // says that there is no Float parameter of that name.
    a.SetFloat("Petals", 8);
    a.SetTrigger("Wind");
    EXPECT_EQ(a.GetInteger("Petals"), 8);
    EXPECT_TRUE(log.Contains("Animator on 'Flower' has no Float parameter 'Petals'."));
    EXPECT_TRUE(log.Contains("Animator on 'Flower' has no Trigger parameter 'Wind'."));
}

// Play returns the index of the layer that holds the state, or -1. Without a layer it searches
// them in order, so "Smile" gives 1 although layer 0 was tried first. The start offset is a
// fraction of the state's length.
TEST_F(StateMachineTest, PlayFindsTheFirstLayerWithTheStateAndKeepsACurrentStatePlaying) {
    auto& a = Flower();
    runtime->Step(0.25);
    EXPECT_EQ(a.Play("Smile"), 1);
    EXPECT_EQ(a.Play("Shaking", 0, 0.5f), 0);
    runtime->Step(0.25);
    EXPECT_EQ(Current(a, 1), "Smile");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    // Played again without a time offset, the current state plays on; with one, it starts there.
    runtime->Step(0.125);
    // Smile is 0.5 s long and stands at 0.125 / 0.5 = 0.25 here. Playing on adds another 0.25,
    // while a restart would leave it at 0.
    a.Play("Smile");
    runtime->Step(0.125);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);
    // An explicit offset of 0 differs from none: it restarts the state, and the frame that takes
    // it up adds no time.
    a.Play("Smile", -1, 0);
    runtime->Step(0.125);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(1).normalizedTime, 0);

    // A looping state counts its repetitions; a state without an exit plays on past 1.
    a.Play("Open", -1, 0);
    runtime->Step(0.1);
    runtime->StepSeconds(5);
    EXPECT_EQ(Current(a), "Open");
    // Open is 2 s long, so 5 s make 2.5 rounds. On layer 1, Smile started at 0, got 0.1 s from the
    // step that took up Open and then 5 s more: 5.1 / 0.5 = 10.2.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-4);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).loop);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(1).normalizedTime, 10.2f, 1e-3);

    LogCapture log;
    // Three ways to fail: a state on no layer, a state that exists but not on the layer asked for,
    // and a layer index past the last of the two.
    EXPECT_EQ(a.Play("Wilt"), -1);
    EXPECT_EQ(a.Play("Smile", 0), -1);
    EXPECT_EQ(a.Play("Smile", 2), -1);
    EXPECT_TRUE(log.Contains("Animator on 'Flower' has no state 'Wilt'."));
    EXPECT_TRUE(log.Contains("Animator on 'Flower' has no layer 2."));
}

TEST_F(StateMachineTest, EachAnimatorHasItsOwnBehavioursNamedAfterTheirStates) {
    auto& one = Flower("One");
    auto& two = Flower("Two");
    auto first = one.GetBehaviours<Recording>();
    auto second = two.GetBehaviours<Recording>();
    // Five of the flower's ten states name a behaviour. The list follows the layers and, within
    // them, the order of the states.
    ASSERT_EQ(first.size(), 5u);
    std::vector<std::string> names;
    for (auto& b : first)
        names.push_back(b->Name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Bud(Clone)", "Open(Clone)", "Shaking(Clone)", "Calm(Clone)", "Smile(Clone)"}));
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_NE(first[i], second[i]);
    // Rebinding keeps them, so the nodes registered with them stay registered.
    one.Rebind();
    // Rebind resets the state and the parameters but must hand back the same objects.
    EXPECT_EQ(one.GetBehaviours<Recording>()[0], first[0]);

    LogCapture log;
    SceneBuilder b("Odd");
    auto& odd = b.Add<Animator>(b.Object("Odd"));
    // Parse accepts an unknown behaviour type. It comes to light in the animator, which logs it
    // with the state's name and carries on without that behaviour.
    odd.SetController(AnimatorController::Parse(
        "Odd", R"({"layers": [{"states": [{"name": "A", "behaviours": ["Test.Nothing"]}]}]})"));
    b.Build();
    EXPECT_TRUE(odd.GetBehaviours<StateMachineBehaviour>().empty());
    EXPECT_TRUE(log.Contains("Animator on 'Odd': the state 'A' names the behaviour type 'Test.Nothing', which is "
                             "not known."));
}

// A callback runs while the animator is in the middle of its update, so after each one the
// animator may have another play waiting, be switched off or be about to disappear. The lists
// below fix which steps still follow in each case.
TEST_F(StateMachineTest, BehavioursMayPlayDisableOrDestroyTheirAnimator) {
    // A behaviour that plays another state from its enter step: the play waits for the next update.
    auto& a = Flower();
    OnStep() = [](Animator& animator, const std::string& step) {
        if (step == "Smile(Clone) enter Smile 1")
            animator.Play("Calm");
    };
    a.Play("Smile");
    // This one step covers the whole chain: the default states are entered, Smile replaces Calm,
    // and the Calm requested from Smile's enter step replaces Smile again.
    runtime->Step();
    EXPECT_EQ(Current(a, 1), "Calm");
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Bud(Clone) enter Bud 0", "Calm(Clone) enter Calm 1",
                                                 "Calm(Clone) exit Calm 1", "Smile(Clone) enter Smile 1",
                                                 "Smile(Clone) exit Smile 1", "Calm(Clone) enter Calm 1"}));

    // One that switches it off stops it where it is, and one that destroys it ends the steps at once.
    OnStep() = [disabled = false](Animator& animator, const std::string& step) mutable {
        // The flag lives inside the mutable lambda, so the switching off happens once even if Open
        // is entered again.
        if (step == "Open(Clone) enter Open 0" && !disabled) {
            disabled = true;
            animator.SetEnabled(false);
        }
        if (step == "Shaking(Clone) enter Shaking 0")
            Destroy(&animator.GetObject());
    };
    a.Play("Open");
    runtime->Step();
    EXPECT_FALSE(a.Enabled());
    a.SetEnabled(true);
    // Set after enabling, because enabling puts the parameters back to their defaults.
    a.SetTrigger("Shake");
    Steps().clear();
    // A Ref turns false once its object is destroyed, so it can be tested where a plain pointer
    // would dangle.
    Ref<Animator> gone(&a);
    runtime->Step();
    runtime->Step();
    EXPECT_FALSE(gone);
    // Bud's enter step is listed although the list was cleared after SetEnabled: enabling selects
    // the default state, and the callback follows in the next step. No step of the Face layer
    // appears, because the animator was destroyed during layer 0.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Bud(Clone) enter Bud 0", "Bud(Clone) exit Bud 0",
                                                 "Shaking(Clone) enter Shaking 0"}));
}

// Both controllers have a second layer, so index 1 stays valid after the swap. An update that went
// on through the old layers would then call Sprout for Calm's step. The new controller instead
// starts with the next step, and Bud gets no exit step.
TEST_F(StateMachineTest, ABehaviourThatSwapsTheControllerEndsTheOldControllersSteps) {
    auto& a = Flower();
    auto other = AnimatorController::Parse(
        "Other", R"({"layers": [{"states": [{"name": "Seed", "behaviours": ["Test.Recording"]}]},
                              {"name": "Face", "states": [{"name": "Sprout", "behaviours": ["Test.Recording"]}]}]})");
    OnStep() = [&](Animator& animator, const std::string& step) {
        if (step == "Bud(Clone) enter Bud 0")
            animator.SetController(other);
    };
    runtime->Step();
    EXPECT_EQ(Steps(), std::vector<std::string>{"Bud(Clone) enter Bud 0"}) << "Calm's step is not given to Sprout";
    runtime->Step();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Bud(Clone) enter Bud 0", "Seed(Clone) enter Seed 0",
                                                 "Sprout(Clone) enter Sprout 1"}));
}

TEST_F(StateMachineTest, EnablingAndRebindingStartAgainAtTheDefaultsAndADisabledAnimatorStandsStill) {
    auto& a = OpenFlower();
    a.SetFloat("Wind", 0.4f);
    a.SetBool("Night", true);
    a.SetEnabled(false);
    runtime->StepSeconds(1);
    EXPECT_EQ(Current(a), "Open");
    // Open was taken up by the last step before the animator was switched off, so it had played no
    // time, and the second that passes adds none.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    a.SetEnabled(true);
    // State and parameters are back as soon as SetEnabled returns; no step is needed.
    EXPECT_EQ(Current(a), "Bud");
    EXPECT_FLOAT_EQ(a.GetFloat("Wind"), 0.25f);
    EXPECT_FALSE(a.GetBool("Night"));
    a.Play("Open");
    a.SetInteger("Petals", 8);
    // Comes after a Play that no step has taken up yet. Rebind drops that request, so the next
    // step shows Bud and not Open.
    a.Rebind();
    runtime->Step();
    EXPECT_EQ(Current(a), "Bud");
    EXPECT_EQ(a.GetInteger("Petals"), 3);
}

// Records the state of layer 0 each frame after one wait, as a node's end check does.
FrameTask Watch(Ref<Animator> animator, std::vector<std::string>& seen) {
    // The Ref is copied into the coroutine, but the vector is held by reference, so the caller's
    // vector must outlive the task. The Ref is tested again after each wait, since the animator
    // may have been destroyed meanwhile.
    co_await NextFrameWait{};
    for (int i = 0; i < 3 && animator; ++i) {
        seen.push_back(animator->GetCurrentAnimatorStateInfo(0).name);
        co_await NextFrameWait{};
    }
}

// Code that plays a state, waits one frame and then looks at the current state relies on this: a
// play or trigger requested between frames must be in effect before the tasks of the next frame
// run. Otherwise the first entry would still be the old state.
TEST_F(StateMachineTest, APlayAskedBetweenFramesIsSeenByATaskAfterItsOneFrameWait) {
    auto& a = Flower();
    runtime->Step();
    std::vector<std::string> seen;
    a.Play("Shaking");
    a.StartTask(Watch(Ref<Animator>(&a), seen));
    EXPECT_EQ(Current(a), "Bud") << "nothing changes before the next frame";
    runtime->StepFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shaking", "Shaking", "Shaking"}));
    // Of the three frames, the first takes up the play and two add time: 2 frames * speed 2 / 60 /
    // 0.5 s, about 0.133.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 2 * 2 / 60.0f / 0.5f)
        << "no time passes in the frame it was taken up";

    // A trigger set between frames is taken up likewise.
    seen.clear();
    a.Play("Open");
    runtime->Step();
    a.SetTrigger("Shake");
    a.StartTask(Watch(Ref<Animator>(&a), seen));
    runtime->StepFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shaking", "Shaking", "Shaking"}));
}

// A play requested during Update is too late for the tasks of that frame, which still see Bud, but
// in time for LateUpdate, which sees Shaking. From the second frame on, all three agree.
TEST_F(StateMachineTest, InAFrameTheTasksRunBeforeTheAnimatorsAndTheLateStepsAfter) {
    SceneBuilder b("Bed");
    auto& object = b.Object("Flower");
    auto& a = b.Add<Animator>(object);
    a.SetController(AnimatorController::Parse("Flower", kFlower));
    auto& recorder = b.Add<hosttest::Recorder>(object);
    std::vector<std::string> order;
    // The lambda captures nothing and takes what it needs as parameters. Parameters are kept in
    // the coroutine across its waits, whereas captures would stay in the lambda object and need it
    // to live as long.
    FrameTask (*inTask)(Ref<Animator>, std::vector<std::string>&) = [](Ref<Animator> animator,
                                                                       std::vector<std::string>& out) -> FrameTask {
        for (;;) {
            out.push_back("task " + animator->GetCurrentAnimatorStateInfo(0).name);
            co_await NextFrameWait{};
        }
    };
    bool armed = false;
    recorder.onStep = [&](hosttest::Recorder&, const std::string& step) {
        if (step == "Update" && armed) {
            // Cleared before the play, so the request is made in the first of the two frames and
            // not repeated in the second.
            armed = false;
            a.Play("Shaking");
        }
        if (step == "Update" || step == "LateUpdate")
            order.push_back(step + " " + Current(a));
    };
    b.Build();
    runtime->Step();
    recorder.StartTask(inTask(Ref<Animator>(&a), order));
    order.clear();
    armed = true;
    runtime->StepFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"Update Bud", "task Bud", "LateUpdate Shaking", "Update Shaking",
                                               "task Shaking", "LateUpdate Shaking"}));
}

// A controller is rejected as a whole at parse time, with a reason that names the state or
// parameter at fault. A transition without "from" counts as coming from 'any state'. An entry
// under "triggers" declares its name as a Trigger parameter, which is why it clashes with a Bool
// 'Go'.
TEST_F(StateMachineTest, ControllersOfTheStateMachineAreCheckedWhenRead) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]}]})",
         "the transition from 'A' to 'B' has neither a condition nor an exit time"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "C", "exitTime": 1}]}]})",
         "the transition from 'any state' to 'C' names a state that is not one"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A",
            "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})",
         "tests 'Go', which is not a parameter"},
        {R"({"parameters": [{"name": "Go", "type": "Float"}], "layers": [{"states": [{"name": "A"}],
            "transitions": [{"to": "A", "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})",
         "tests 'Go' in a way its type does not allow"},
        {R"({"parameters": [{"name": "Go", "type": "Bool"}, {"name": "Go", "type": "Int"}],
            "layers": [{"states": [{"name": "A"}]}]})",
         "a parameter has no name or the name of another parameter"},
        {R"({"parameters": [{"name": "Go", "type": "Colour"}], "layers": [{"states": [{"name": "A"}]}]})",
         "could not be read"},
        {R"({"parameters": [{"name": "Go", "type": "Bool"}], "layers": [{"states": [{"name": "A"}],
            "triggers": [{"trigger": "Go", "to": "A"}]}]})",
         "the parameter 'Go' is used as two types"},
        {R"({"layers": [{"states": [{"name": "A", "speed": -1}]}]})", "needs a speed from 0 to 100"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "exitTime": -0.5}]}]})",
         "needs an exit time from 0 to 1000000"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "exitTime": 1, "duration": 1e9}]}]})",
         "needs a duration from 0 to 1000000 seconds"},
    };
    for (auto& c : cases) {
        try {
            AnimatorController::Parse("c", c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

} // namespace

HOSTTEST_REGISTER_COMPONENTS();
