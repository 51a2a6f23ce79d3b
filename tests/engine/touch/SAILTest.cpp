/*
 * Drives a touchable picture through its states: a press squashes it, the release lets it go, then
 * an animation or timeline plays and it returns to Idle. The tests send finger events through the
 * fixture, step frames by hand and read the state, the artwork's scale and the animator. Waits are
 * counted at 60 frames a second, and the presses and releases themselves use up frames. Blocked
 * touches, hints, small pictures and automatic play on page entry branch off from this path.
 */
#include "engine/touch/SAIL.hpp"
#include "TouchFixture.hpp"
#include "animation/AnimatorController.hpp"
#include "animation/PlayableDirector.hpp"
#include "animation/TimelineAsset.hpp"
#include "engine/session/BookSession.hpp"
#include "time/Clock.hpp"

using namespace Wendle::Engine;
using host::Vector2;
using host::Vector3;

namespace TouchTests {
namespace {

// Hop lasts 0.5 seconds and leads back to Idle, so the waits of 0.55 seconds and more below are
// chosen to outlast it. The trigger reaches Hop from Idle only.
const char* kFrog = R"({"layers": [{"name": "Base Layer", "states": [
  {"name": "Idle", "length": 1}, {"name": "Hop", "length": 0.5, "next": "Idle"}],
  "triggers": [{"trigger": "Jump", "from": "Idle", "to": "Hop"}]}]})";

void ExpectScale(const host::SceneObject& o, float x, float y, float z) {
    EXPECT_NEAR(o.LocalScale().x, x, 1e-4);
    EXPECT_NEAR(o.LocalScale().y, y, 1e-4);
    EXPECT_NEAR(o.LocalScale().z, z, 1e-4);
}

// A frog of 2 x 2 units at the origin whose SAIL scales its artwork (scale 2, 2, 1) and plays "Hop".
class SAILTest : public TouchFixture {
protected:
    // Wires everything before the test calls Build. The collider sits on the frog and the scaled
    // artwork on a child, so the squash does not change the area that takes touches. The artwork's
    // uneven scale shows whether it is multiplied or overwritten.
    SAIL& Frog(Vector2 size = {2, 2}) {
        auto& frog = Touchable("Frog", {0, 0}, size);
        art = &page->Object("Art", &frog);
        art->SetLocalScale({2, 2, 1});
        animator = &page->Add<host::Animator>(frog);
        animator->SetController(host::AnimatorController::Parse("Frog", kFrog));
        auto& sail = page->Add<SAIL>(frog);
        sail.affectedTransform = art;
        sail.anim = animator;
        sail.animatorStateName = "Hop";
        return sail;
    }
    // Both are null until Frog is called and point into the page it was called for.
    host::SceneObject* art = nullptr;
    host::Animator* animator = nullptr;
};

TEST_F(SAILTest, ATouchSquashesThePictureAndItsReleasePlaysTheStateOnce) {
    SAIL& sail = Frog();
    int interactions = 0;
    sail.WasInteractedWith().Subscribe([&] { ++interactions; });
    page->Build();
    runtime->Step();
    // The artwork keeps its own scale: it is the one multiplied.
    ExpectScale(*art, 2, 2, 1);
    // One divided by the side of 2. The squash and the hint are both scaled by it, so larger
    // pictures change by a smaller fraction.
    EXPECT_EQ(sail.commonBoundsSizeInverse, 0.5f);
    EXPECT_FALSE(animator->Enabled());

    Down({0.5f, 0.5f});
    EXPECT_EQ(sail.state, SAIL::State::TouchDown);
    EXPECT_EQ(interactions, 1);
    runtime->StepFrames(3); // half the squash: smoothstep(0.5) = 0.5, so f = 1 - 0.2 * 0.5 * 0.5
    ExpectScale(*art, 1.9f, 1.9f, 0.95f);
    // The squash is complete by now and holds: f = 1 - 0.2 * 0.5 = 0.9, which turns 2 into 1.8 and
    // 1 into 0.9.
    runtime->StepFrames(6);
    ExpectScale(*art, 1.8f, 1.8f, 0.9f);

    Up({0.5f, 0.5f});
    EXPECT_EQ(sail.state, SAIL::State::TouchUp);
    Tap({0.5f, 0.5f}); // ignored while it lets go
    EXPECT_EQ(interactions, 1);
    runtime->StepFrames(5);
    EXPECT_EQ(sail.state, SAIL::State::Animating);
    EXPECT_TRUE(animator->Enabled());
    runtime->Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Hop");
    Tap({0.5f, 0.5f}); // ignored while it plays
    EXPECT_EQ(interactions, 1);

    // Hop has 0.5 seconds to run, and the step and the tap above already used three frames of it.
    runtime->StepSeconds(0.55);
    EXPECT_EQ(sail.state, SAIL::State::Idle);
    EXPECT_FALSE(animator->Enabled());
    runtime->Step();
    ExpectScale(*art, 2, 2, 1);
    EXPECT_TRUE(sail.hasBeenTouched);
    EXPECT_FALSE(sail.WillingToHint()); // stops hinting once touched
}

TEST_F(SAILTest, AReleaseWhileTouchIsBlockedReturnsToIdleWithoutPlaying) {
    SAIL& sail = Frog();
    page->Build();
    struct Case {
        const char* name;
        // Switches one kind of block on or off, so that both go through the same sequence.
        std::function<void(bool)> block;
    } cases[] = {
        {"page drag", [this](bool on) { blocker->allowed = !on; }},
        {"book session", [](bool on) { BookSession::interactionIsDisabled = on; }},
    };
    for (auto& c : cases) {
        Down({0, 0});
        ASSERT_EQ(sail.state, SAIL::State::TouchDown) << c.name;
        runtime->StepFrames(6);
        c.block(true); // a swipe that started on the picture
        Up({0, 0});
        EXPECT_EQ(sail.state, SAIL::State::Idle) << c.name;
        // Long enough for the release and a play to have started; the picture must stay Idle and
        // get its full scale back.
        runtime->StepSeconds(0.5);
        EXPECT_EQ(sail.state, SAIL::State::Idle) << c.name;
        EXPECT_FALSE(animator->Enabled()) << c.name;
        ExpectScale(*art, 2, 2, 1);

        // A press while blocked is not taken; the picture takes the next one once the block is gone.
        Tap({0, 0});
        EXPECT_EQ(sail.state, SAIL::State::Idle) << c.name;
        // The session flag is static, so the block has to be lifted before the next case starts.
        c.block(false);
        Down({0, 0});
        EXPECT_EQ(sail.state, SAIL::State::TouchDown) << c.name;
        Up({0, 0});
        // Covers the letting go and the 0.5 seconds of Hop, so the next case begins from Idle.
        runtime->StepSeconds(0.8);
        EXPECT_EQ(sail.state, SAIL::State::Idle) << c.name;
    }
}

TEST_F(SAILTest, TheSquashStaysPositiveForSmallPictures) {
    // The factor is 1 - 0.2 / side with a lower limit: side 2 gives 0.9 and side 0.5 gives 0.6.
    // Side 0.1 would give -1 and side 0.01 would give -19, which would mirror the picture, so both
    // stop at MinScaleFactor.
    struct Case {
        float side, squashed;
    } cases[] = {{2, 0.9f}, {0.5f, 0.6f}, {0.1f, SAIL::MinScaleFactor}, {0.01f, SAIL::MinScaleFactor}};
    std::vector<host::SceneObject*> arts;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The centres lie at -3, -1, 1 and 3. The widest picture ends at -2, so no two colliders
        // overlap and each press reaches one picture.
        auto& o = Touchable("Pebble " + std::to_string(i), {i * 2.f - 3, 0}, {cases[i].side, cases[i].side});
        auto& sail = page->Add<SAIL>(o);
        sail.affectedTransform = &o; // nothing to play: it goes back to Idle at once
        arts.push_back(&o);
    }
    page->Build();
    for (size_t i = 0; i < std::size(cases); ++i) {
        Down({i * 2.f - 3, 0});
        runtime->StepFrames(9);
        ExpectScale(*arts[i], cases[i].squashed, cases[i].squashed, cases[i].squashed);
        Up({i * 2.f - 3, 0});
        runtime->StepSeconds(0.2);
        EXPECT_EQ(arts[i]->GetComponent<SAIL>()->state, SAIL::State::Idle) << i;
    }
}

TEST_F(SAILTest, AHintPulsesTwiceWithinASecond) {
    SAIL& sail = Frog();
    page->Build();
    EXPECT_EQ(sail.Type(), HintableType::OptionalTouchable);
    EXPECT_TRUE(sail.WillingToHint());
    sail.Hint();
    runtime->StepSeconds(0.25); // the top of the first swell: 1 + 0.5 * 0.5
    EXPECT_NEAR(sail.ScaleFactor(), 1.25f, 1e-3);
    // The factor is back at 1 between the two swells; the second peaks at 0.75 seconds.
    runtime->StepSeconds(0.25);
    EXPECT_NEAR(sail.ScaleFactor(), 1, 1e-3);
    runtime->StepSeconds(0.25);
    EXPECT_NEAR(sail.ScaleFactor(), 1.25f, 1e-3);
    runtime->StepSeconds(0.3);
    // An exact comparison: once the hint is over, the factor is 1 itself and not a value close to
    // it.
    EXPECT_EQ(sail.ScaleFactor(), 1);
    sail.blocksPageSwipeHints = true;
    EXPECT_EQ(sail.Type(), HintableType::MandatoryTouchable);
}

TEST_F(SAILTest, ATriggerOrADirectorIsPlayedUntilItEnds) {
    SAIL& sail = Frog();
    sail.animatorBehaviour = SAIL::AnimatorBehaviour::SetAnimatorTrigger;
    sail.animatorTriggerName = "Jump";
    page->Build();
    Tap({0, 0});
    runtime->StepFrames(8);
    EXPECT_EQ(sail.state, SAIL::State::Animating);
    // The hash is that of the full path, layer and state, for the state that "Jump" leads to from
    // Idle.
    EXPECT_EQ(sail.animatorStateHash, host::AnimatorController::FullPathHash("Base Layer", "Hop"));
    runtime->StepSeconds(0.55);
    EXPECT_EQ(sail.state, SAIL::State::Idle);

    // A director wins over the animator.
    auto& director = sail.GetObject().AddComponent<host::PlayableDirector>();
    auto timeline = std::make_shared<host::TimelineAsset>();
    timeline->duration = 1;
    director.SetTimeline(timeline);
    sail.director = &director;
    Tap({0, 0});
    runtime->StepFrames(8);
    EXPECT_TRUE(director.IsPlaying());
    EXPECT_FALSE(animator->Enabled());
    // This makes 62 frames since the tap, the first few of them spent on letting go, so the
    // timeline of one second still runs. The 12 frames after it take it past its end.
    runtime->StepSeconds(0.9);
    EXPECT_EQ(sail.state, SAIL::State::Animating);
    runtime->StepSeconds(0.2);
    EXPECT_EQ(sail.state, SAIL::State::Idle);
    EXPECT_FALSE(director.Enabled());
}

TEST_F(SAILTest, PageEntryPlaysAShownPictureAndLeavesAHiddenOneIdle) {
    SAIL& sail = Frog();
    sail.playAutomatically = true;
    page->Build();
    host::LogCapture log;
    // Entry starts the play at once, with no squash before it.
    sail.OnEnteredPage();
    EXPECT_EQ(sail.state, SAIL::State::Animating);
    runtime->StepSeconds(0.6);
    EXPECT_EQ(sail.state, SAIL::State::Idle);

    // A hidden picture must not be left in Animating, or it would refuse the press after it is
    // shown again.
    sail.GetObject().SetActive(false);
    sail.OnEnteredPage();
    EXPECT_EQ(sail.state, SAIL::State::Idle);
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u) << log.Dump();
    sail.GetObject().SetActive(true);
    Down({0, 0});
    EXPECT_EQ(sail.state, SAIL::State::TouchDown);
}

TEST_F(SAILTest, APictureThatPlaysByItselfOnAPageEnteredBetweenFramesPlaysToItsEnd) {
    // A page turned by a script line or a test enters between frames: the play must still be seen by the
    // picture's wait, for a state as for a trigger.
    for (auto behaviour : {SAIL::AnimatorBehaviour::PlayAnimatorState, SAIL::AnimatorBehaviour::SetAnimatorTrigger}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        // Run by hand so that the second behaviour gets a fresh page; Frog then replaces the
        // pointers to the artwork and the animator.
        TearDown();
        SetUp();
        SAIL& sail = Frog();
        sail.playAutomatically = true;
        sail.animatorBehaviour = behaviour;
        sail.animatorTriggerName = "Jump";
        page->Build();
        runtime->Step();
        sail.OnEnteredPage();
        // Hop's 0.5 seconds are 30 frames. Checking each one catches a wait that ends early
        // because it has not yet seen the play begin.
        for (int frame = 1; frame <= 30; ++frame) {
            runtime->Step();
            ASSERT_EQ(sail.state, SAIL::State::Animating) << "frame " << frame;
            ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Hop") << "frame " << frame;
        }
        runtime->StepFrames(2);
        EXPECT_EQ(sail.state, SAIL::State::Idle);
        EXPECT_FALSE(animator->Enabled());
    }
}

} // namespace
} // namespace TouchTests
