#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/ParticleSystem.hpp"
#include "engine/nodes/animation/AnimatorStateChangeListener.hpp"
#include "engine/nodes/animation/CheckIfAnimatorStateIsActiveAction.hpp"
#include "engine/nodes/animation/PlayAnimationAction.hpp"
#include "engine/nodes/animation/PlayParticleSystemAction.hpp"
#include "engine/nodes/animation/PlayTimelineAction.hpp"
#include "engine/nodes/animation/ResetAnimationTriggerAction.hpp"
#include "engine/nodes/animation/SetAnimationParameterAction.hpp"
#include "engine/nodes/animation/SetAnimationTriggerAction.hpp"
#include "engine/nodes/animation/StateChangeBehavior.hpp"
#include "engine/nodes/animation/StopAnimationAction.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Clock.hpp"

using namespace Wendle::Engine;

namespace {

// Each Mark that runs: "<object>@<frames since the last perform>".
std::vector<std::string> g_trace;
int64_t g_start = 0;

class Mark : public Action {
public:
    void Perform() override {
        g_trace.push_back(GetObject().Name() + "@" + std::to_string(host::Clock::FrameCount() - g_start));
    }
};

class Probe : public Action {
public:
    std::function<void()> call;
    void Perform() override {
        if (call)
            call();
    }
};

// A frog that jumps on a trigger (Jump blends into Land over 0.25 s after it has played), lands, and idles
// in a loop; a hop that ends by itself; a wave on a second layer. Every base state but the hop relays its
// steps to the nodes.
const char* kFrog = R"({
  "parameters": [{"name": "Jump", "type": "Trigger"}, {"name": "Happy", "type": "Bool"}],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [{"name": "Idle", "length": 1, "loop": true, "behaviours": ["Wendle.Engine.StateChangeBehavior"]},
                {"name": "Jump", "length": 0.5, "behaviours": ["Wendle.Engine.StateChangeBehavior"]},
                {"name": "Land", "length": 0.25, "behaviours": ["Wendle.Engine.StateChangeBehavior"]},
                {"name": "Hop", "length": 0.5, "next": "Idle"}],
     "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]},
                     {"from": "Jump", "to": "Land", "exitTime": 1, "duration": 0.25},
                     {"from": "Land", "to": "Idle", "exitTime": 1},
                     {"from": "Idle", "to": "Land", "conditions": [{"parameter": "Happy", "mode": "If"}]}]},
    {"name": "Upper", "states": [{"name": "Rest", "length": 1}, {"name": "Wave", "length": 0.5, "next": "Rest"}]}]})";

// A page with the frog, stepped at 8 frames a second so that times are exact.
class AnimationNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        marks.clear();
        host::RuntimeOptions options;
        options.frameDelta = 0.125;
        options.fixedDelta = 1e9;
        runtime = std::make_unique<host::Runtime>(options);
        page = std::make_unique<host::SceneBuilder>("Page");
        frog = &page->Add<host::Animator>(page->Object("Frog"));
        frog->SetController(host::AnimatorController::Parse("Frog", kFrog));
    }
    void TearDown() override {
        page.reset();
        runtime.reset();
    }
    // A node on an object of its own, with a Mark of the object's name as its onEnd (or action).
    template <class T> T& Node(const std::string& name) {
        auto& object = page->Object(name);
        auto& node = page->Add<T>(object);
        marks.push_back(&page->Add<Mark>(object));
        return node;
    }
    Mark& MarkOf(const std::string& name) { return *ObjectNamed(name).GetComponent<Mark>(); }
    host::SceneObject& ObjectNamed(const std::string& name) { return *runtime->GetWorld().FindObject(name); }
    void Build() {
        page->Build();
        runtime->Step();
    }
    void Perform(Action& node) {
        g_start = host::Clock::FrameCount();
        ActionExtensions::Do(&node, nullptr);
    }

    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<host::SceneBuilder> page;
    host::Animator* frog = nullptr;
    std::vector<Mark*> marks;
};

TEST_F(AnimationNodesTest, TriggerAndParameterNodesContinueAtTheStateEventTheyWaitFor) {
    using TM = SetAnimationTriggerAction::EndDetectionMode;
    using PM = SetAnimationParameterAction::EndDetectionMode;
    struct Case {
        const char* what;
        bool parameterNode;
        int mode; // the two enumerations share their numbers
        const char* targetState;
        int frame; // of onEnd, counted from the perform between frames
    } cases[] = {
        // The trigger is taken up at the start of the next frame and Jump is entered there.
        {"trigger, entering", false, int(TM::OnStateEnter), "Jump", 1},
        // Jump reaches 1 in frame 5 and its blend keeps it current: seen in frame 6.
        {"trigger, ending", false, int(TM::OnAnimationEnd), "Jump", 6},
        // The blend completes in frame 7: the first frame after Jump is left is 8.
        {"trigger, exiting", false, int(TM::OnStateExit), "Jump", 8},
        {"bool parameter, entering", true, int(PM::OnStateEnter), "Land", 1},
        {"trigger parameter, exiting", true, int(PM::OnStateExit), "Jump", 8},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Action* node = nullptr;
        if (c.parameterNode) {
            auto& p = Node<SetAnimationParameterAction>("Node");
            p.animator = frog;
            p.parameterType = std::string(c.targetState) == "Land"
                                  ? SetAnimationParameterAction::ParameterType::Bool
                                  : SetAnimationParameterAction::ParameterType::Trigger;
            p.typeBool = "Happy";
            p.typeBoolValue = true;
            p.typeTrigger = "Jump";
            p.endDetectionMode = PM(c.mode);
            p.targetState = c.targetState;
            p.onEnd = marks.back();
            node = &p;
        } else {
            auto& t = Node<SetAnimationTriggerAction>("Node");
            t.animator = frog;
            t.trigger = "Jump";
            t.endDetectionMode = TM(c.mode);
            t.targetState = c.targetState;
            t.onEnd = marks.back();
            node = &t;
        }
        Build();
        Perform(*node);
        runtime->StepFrames(12);
        EXPECT_EQ(g_trace, std::vector<std::string>{"Node@" + std::to_string(c.frame)});
    }
}

TEST_F(AnimationNodesTest, AnEventBeforeThePerformEndsTheNextWaitAtOnce) {
    auto& t = Node<SetAnimationTriggerAction>("Trigger");
    t.animator = frog;
    t.trigger = "Jump";
    t.endDetectionMode = SetAnimationTriggerAction::EndDetectionMode::OnStateEnter;
    t.targetState = "Jump";
    t.onEnd = marks.back();
    Build();
    // Jump entered by a play, not by the node: the flag is left set.
    frog->Play("Jump");
    runtime->Step();
    EXPECT_TRUE(t.endDetected);
    Perform(t);
    EXPECT_EQ(g_trace, std::vector<std::string>{"Trigger@0"});
    EXPECT_FALSE(t.endDetected);
}

TEST_F(AnimationNodesTest, AStateEventReachesTheTriggerThenTheParameterNodesThenTheListeners) {
    auto& t = Node<SetAnimationTriggerAction>("Trigger");
    t.animator = frog;
    t.endDetectionMode = SetAnimationTriggerAction::EndDetectionMode::OnStateEnter;
    t.targetState = "Jump";
    auto& p = Node<SetAnimationParameterAction>("Parameter");
    p.animator = frog;
    p.endDetectionMode = SetAnimationParameterAction::EndDetectionMode::OnStateEnter;
    p.targetState = "Jump";
    auto& listener = Node<AnimatorStateChangeListener>("Listener");
    listener.animator = frog;
    listener.endDetectionMode = AnimatorStateChangeListener::EndDetectionMode::OnStateEnter;
    listener.targetState = "Jump";
    auto& probe = page->Add<Probe>(listener.GetObject());
    listener.action = &probe;
    std::vector<std::string> seen;
    probe.call = [&] {
        seen.push_back(std::string(t.endDetected ? "trigger" : "-") + (p.endDetected ? " parameter" : " -"));
    };
    Build();
    frog->SetTrigger("Jump");
    runtime->Step();
    EXPECT_EQ(seen, std::vector<std::string>{"trigger parameter"});

    // A node that leaves its page leaves the behaviour: it hears nothing more, and nothing is logged for
    // the behaviours of the other states, whose lists it never joined.
    host::LogCapture log;
    t.endDetected = false;
    t.GetObject().SetActive(false);
    listener.GetObject().SetActive(false);
    frog->Play("Idle");
    runtime->Step();
    frog->SetTrigger("Jump");
    runtime->Step();
    EXPECT_FALSE(t.endDetected);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u) << log.Dump();

    // Asked to remove a node from a list that was never made, a behaviour says so.
    auto idle = frog->GetBehaviours<StateChangeBehavior>()[0];
    idle->UnregisterListener(t);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Idle(Clone)'s list of listeners is null and has not been "
                                                    "initialized. Trigger requested to be removed from the list."));
}

TEST_F(AnimationNodesTest, AStateListenerFiresOnLeavingAndOncePerVisitAtTheEnd) {
    auto& exit = Node<AnimatorStateChangeListener>("Landed");
    exit.animator = frog;
    exit.targetState = "Land"; // OnStateExit is the default; no other node uses Land's behaviour
    exit.action = marks.back();
    auto& end = Node<AnimatorStateChangeListener>("Idled");
    end.animator = frog;
    end.endDetectionMode = AnimatorStateChangeListener::EndDetectionMode::OnAnimationEnd;
    end.targetState = "Idle";
    end.action = marks.back();
    Build();
    g_start = host::Clock::FrameCount();
    // Idle loops for 5 s: one end for the visit, however many repetitions. Listeners check in the per-frame
    // step, which sees what the previous frame's animation step left.
    runtime->StepSeconds(5);
    EXPECT_EQ(g_trace, std::vector<std::string>{"Idled@8"});
    // Jump, a blend that makes Land current at its end in frame 7, Land left at once in frame 8 (from the
    // animation step, so in that frame), Idle again: a new visit ends again.
    frog->SetTrigger("Jump");
    g_start = host::Clock::FrameCount();
    runtime->StepSeconds(3);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Idled@8", "Landed@8", "Idled@17"}));
}

TEST_F(AnimationNodesTest, PlayAnimationContinuesWhenTheStateHasEndedOnTheLayerItWasPlayedOn) {
    using Mode = PlayAnimationAction::EndDetectionMode;
    struct Case {
        const char* state;
        Mode mode;
        int frame;
    } cases[] = {
        // Entered in frame 1 without time passing, Hop goes on to Idle in frame 5: the frame after is 6.
        {"Hop", Mode::StateNameChanged, 6},
        // Jump reaches 1 in frame 5 and blends on: above 1 in frame 6, seen in frame 7.
        {"Jump", Mode::EndTimeReaced, 7},
        // Wave is on the second layer, where the first layer's state would end the wait at once.
        {"Wave", Mode::StateNameChanged, 6},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.state);
        TearDown();
        SetUp();
        auto& play = Node<PlayAnimationAction>("Play");
        play.animator = frog;
        play.animationState = c.state;
        play.endDetectionMode = c.mode;
        play.onEnd = marks.back();
        play.replayOnReEnter = true;
        frog->SetEnabled(false);
        Build();
        Perform(play);
        EXPECT_TRUE(frog->IsActiveAndEnabled()) << "the play switches the animator on";
        runtime->StepFrames(10);
        EXPECT_EQ(g_trace, std::vector<std::string>{"Play@" + std::to_string(c.frame)});
    }
    // Leaving the page with replayOnReEnter puts the animator back at its start.
    auto* play = ObjectNamed("Play").GetComponent<PlayAnimationAction>();
    EXPECT_EQ(frog->GetCurrentAnimatorStateInfo(1).name, "Rest");
    EXPECT_GT(frog->GetCurrentAnimatorStateInfo(1).normalizedTime, 0);
    play->OnExitedPage();
    EXPECT_EQ(frog->GetCurrentAnimatorStateInfo(1).name, "Rest");
    EXPECT_FLOAT_EQ(frog->GetCurrentAnimatorStateInfo(1).normalizedTime, 0);
}

TEST_F(AnimationNodesTest, PlayTimelineContinuesAtTheEndItsWrapModeGives) {
    struct Case {
        host::DirectorWrapMode mode;
        int frame; // -1: not within the frames stepped
    } cases[] = {
        // A held timeline stays playing at its end: it continues once the time has reached the duration.
        {host::DirectorWrapMode::Hold, 5},
        {host::DirectorWrapMode::None, 5},
        {host::DirectorWrapMode::Loop, -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(host::EnumToString(c.mode));
        TearDown();
        SetUp();
        auto& node = Node<PlayTimelineAction>("Timeline");
        auto& director = page->Add<host::PlayableDirector>(node.GetObject());
        director.SetTimeline(host::TimelineAsset::Parse("Rise", R"({"duration": 0.5})"));
        director.SetEnabled(false);
        node.director = &director;
        node.wrapMode = c.mode;
        node.onEnd = marks.back();
        Build();
        Perform(node);
        runtime->StepFrames(12);
        EXPECT_EQ(g_trace, c.frame < 0 ? std::vector<std::string>{}
                                       : std::vector<std::string>{"Timeline@" + std::to_string(c.frame)});
        if (c.frame < 0) {
            // Repeating, it continues only in the frame after the director is stopped.
            director.Stop();
            g_start = host::Clock::FrameCount();
            runtime->StepFrames(2);
            EXPECT_EQ(g_trace, std::vector<std::string>{"Timeline@1"});
        }
    }
}

TEST_F(AnimationNodesTest, NodesWithoutAnimatorOrBehaviourWarnOnceAndFailOnlyWhenPerformed) {
    auto& t = Node<SetAnimationTriggerAction>("Lost");
    t.trigger = "Jump";
    t.endDetectionMode = SetAnimationTriggerAction::EndDetectionMode::OnStateExit;
    t.targetState = "Jump";
    auto& after = page->Add<Mark>(page->Object("After"));
    t.andThen = &after;
    auto& listener = Node<AnimatorStateChangeListener>("Deaf");
    listener.targetState = "Jump";
    auto& unmatched = Node<SetAnimationTriggerAction>("Unmatched");
    unmatched.animator = frog;
    unmatched.endDetectionMode = SetAnimationTriggerAction::EndDetectionMode::OnStateEnter;
    unmatched.targetState = "Hop";
    auto& bare = page->Add<host::Animator>(page->Object("Bare"));
    bare.SetController(host::AnimatorController::Parse("Bare", R"({"layers": [{"states": [{"name": "Jump"}]}]})"));
    auto& plain = Node<AnimatorStateChangeListener>("Plain");
    plain.animator = &bare;
    plain.targetState = "Jump";
    host::LogCapture log;
    Build();
    for (int i = 0; i < 2; ++i) {
        t.GetObject().SetActive(false);
        listener.GetObject().SetActive(false);
        t.GetObject().SetActive(true);
        listener.GetObject().SetActive(true);
    }
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 4u) << log.Dump();
    EXPECT_TRUE(log.Contains("Lost has no animator, so it cannot see the state \"Jump\"."));
    EXPECT_TRUE(log.Contains("There is no animator referenced on the On State Change Listener on Deaf"));
    EXPECT_TRUE(log.Contains("Hop has no State Change state behavior. To add it reselect Hop in the inspector or "
                             "graph of Unmatched"));
    EXPECT_TRUE(log.Contains("\"Bare\" has no StateChangeBehaviors. For \"On State Change\" to work it needs a "
                             "StateChangeBehavior on the state \"Jump\". To add it reselect Jump in the inspector "
                             "or graph of Plain"));
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
    // Performed, the node without an animator fails its own step, and its chain goes on.
    Perform(t);
    EXPECT_EQ(log.Count(host::LogLevel::Error) + log.Count(host::LogLevel::Exception), 1u) << log.Dump();
    EXPECT_EQ(g_trace, std::vector<std::string>{"After@0"});
}

TEST_F(AnimationNodesTest, TheSmallNodesResetStopTestAndStartParticles) {
    auto& reset = Node<ResetAnimationTriggerAction>("Reset");
    reset.animator = frog;
    reset.trigger = "Jump";
    auto& stop = Node<StopAnimationAction>("Stop");
    auto& check = Node<CheckIfAnimatorStateIsActiveAction>("Check");
    check.targetState = "Jump";
    auto& yes = page->Add<Mark>(page->Object("Yes"));
    auto& no = page->Add<Mark>(page->Object("No"));
    check.yes = &yes;
    check.no = &no;
    auto& particles = Node<PlayParticleSystemAction>("Sparkle");
    auto& burst = page->Add<host::ParticleSystem>(particles.GetObject());
    auto& child = page->Add<host::ParticleSystem>(page->Object("Glitter", &particles.GetObject()));
    particles.myParticleSystem = &burst;
    Build();

    Perform(check); // without an animator: neither branch
    Perform(stop);  // without an animator: nothing
    check.animator = frog;
    stop.animator = frog;
    frog->SetTrigger("Jump");
    Perform(reset);
    runtime->Step();
    Perform(check);
    frog->SetTrigger("Jump");
    runtime->Step();
    Perform(check);
    Perform(stop);
    EXPECT_FALSE(frog->Enabled());
    Perform(particles);
    EXPECT_TRUE(burst.IsPlaying() && child.IsPlaying());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"No@0", "Yes@0"}));
}

// An author's half-set node says what it still lacks: an animator, its controller, the controller's
// parameters, the state to test.
TEST_F(AnimationNodesTest, DescriptionsOfHalfSetNodesNameWhatIsMissing) {
    auto& check = Node<CheckIfAnimatorStateIsActiveAction>("Check");
    auto& p = Node<SetAnimationParameterAction>("Parameter");
    auto& bare = page->Add<host::Animator>(page->Object("Stone"));
    auto& snail = page->Add<host::Animator>(page->Object("Snail"));
    snail.SetController(host::AnimatorController::Parse(
        "Snail",
        R"({"layers": [{"name": "Base Layer", "defaultState": "Sit", "states": [{"name": "Sit", "length": 1}]}]})"));
    Build();
    struct Case {
        host::Animator* animator;
        std::string targetState, checkText, parameterText;
    };
    const std::vector<Case> cases = {
        {nullptr, "Jump", "Animator needs to be set", "Does nothing until animator is set"},
        {&bare, "Jump", "Animator needs to have an animation controller",
         "Does nothing until animator has a controller"},
        {&snail, "Sit", "Checks if Snail's animator's current state is Sit", "Could not fetch any parameters"},
        {frog, " ", "Target state needs to be set", "Does nothing until float is set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checkText);
        check.animator = c.animator;
        check.targetState = c.targetState;
        p.animator = c.animator;
        EXPECT_EQ(check.ToString(), c.checkText);
        EXPECT_EQ(p.ToString(), c.parameterText);
    }
}

TEST_F(AnimationNodesTest, DescriptionsSayWhatTheConfiguredNodeDoes) {
    auto& t = Node<SetAnimationTriggerAction>("Trigger");
    auto& p = Node<SetAnimationParameterAction>("Parameter");
    auto& reset = Node<ResetAnimationTriggerAction>("Reset");
    auto& check = Node<CheckIfAnimatorStateIsActiveAction>("Check");
    auto& listener = Node<AnimatorStateChangeListener>("Listener");
    auto& timeline = Node<PlayTimelineAction>("Timeline");
    auto& particles = Node<PlayParticleSystemAction>("Particles");
    Build();
    std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] {}, "Does nothing until animator and trigger is set"},
        {[&] { t.trigger = "Jump"; }, "Does nothing until animator is set"},
        {[&] { t.animator = frog; }, "Sets trigger \"Jump\""},
        {[&] {
             t.onEnd = marks[0];
             t.endDetectionMode = SetAnimationTriggerAction::EndDetectionMode::OnStateExit;
         },
         "Sets trigger \"Jump\". OnEnd is not triggered; Detection State needs to be set"},
        {[&] { t.targetState = "Jump"; }, "Sets trigger \"Jump\" Continues when exiting \"Jump\""},
        {[&] { t.endDetectionMode = SetAnimationTriggerAction::EndDetectionMode::OnAnimationEnd; },
         "Sets trigger \"Jump\" Continues when ending \"Jump\"s animation"},
    };
    for (auto& [change, text] : cases) {
        change();
        EXPECT_EQ(t.ToString(), text);
    }
    p.animator = frog;
    EXPECT_EQ(p.ToString(), "Does nothing until float is set");
    p.typeFloat = "Wind";
    p.typeFloatValue = 0.5f;
    EXPECT_EQ(p.ToString(), "Sets float \"Wind\" value = \"0.5\"");
    p.parameterType = SetAnimationParameterAction::ParameterType::Bool;
    p.typeBool = "Happy";
    p.typeBoolValue = true;
    p.onEnd = marks[0];
    p.endDetectionMode = SetAnimationParameterAction::EndDetectionMode::OnStateEnter;
    p.targetState = "Land";
    EXPECT_EQ(p.ToString(), "Sets bool \"Happy\" value = \"True\" Continues when entering \"Land\"");
    EXPECT_EQ(reset.ToString(), "Reset trigger \"\" on self");
    reset.animator = frog;
    reset.trigger = "Jump";
    EXPECT_EQ(reset.ToString(), "Reset trigger \"Jump\" on Frog");
    check.animator = frog;
    check.targetState = "Jump";
    EXPECT_EQ(check.ToString(), "Checks if Frog's animator's current state is Jump");
    listener.targetState = "Land";
    EXPECT_EQ(listener.ToString(), "Start action when exiting \"Land\"");
    EXPECT_EQ(timeline.GetMinimumVersion(), BookMetadata::EngineVersion(0, 19));
    EXPECT_EQ(particles.GetMinimumVersion(), BookMetadata::EngineVersion(1, 13));
    EXPECT_EQ(std::string(PlayTimelineAction::StaticInfo().category), "Animation");
    EXPECT_EQ(std::string(AnimatorStateChangeListener::StaticInfo().title), "On State Change");
}

} // namespace

HOST_REGISTER_COMPONENT(Mark, "Test.AnimationMark");
HOST_REGISTER_COMPONENT(Probe, "Test.AnimationProbe");
