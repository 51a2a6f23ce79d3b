// The parental gate in its own scene: the question, the state machine frame by frame on the virtual clock,
// the callback only after the right answer and the close, cancel, the keypad tapped through the event system.
#include <regex>

#include "PopupsFixture.hpp"

#include "objects/SceneObject.hpp"
#include "scenes/SceneManager.hpp"
#include "time/Random.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/layout/AspectRatioFitter.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace popupstest {
namespace {

using State = ParentGateOverlay::State;

// Loads the gate's scene and then works on the overlay directly, reading its state and calling its
// button handlers. Time advances only when a test steps, so each frame of the state machine can be
// checked.
class ParentGate : public PopupsTest {
protected:
    void SetUp() override {
        PopupsTest::SetUp();
        Load("App-ParentalGate");
        gate = ParentGateOverlay::Instance();
        ASSERT_NE(gate, nullptr);
    }
    void Open() {
        gate->OpenParentalGate([this] { ++callbacks; });
        // Discards the events raised by opening, so the next Take() returns only what the test
        // itself caused.
        events->Take();
    }
    static int Addend(const std::string& question, int which) {
        std::smatch m;
        // `which` is 1 or 2, the number of the regex group. Only one-digit addends match, and any
        // other text gives -1, which no real addend can be.
        if (!std::regex_match(question, m, std::regex(R"((\d) \+ (\d) = \?)")))
            return -1;
        return std::stoi(m[which].str());
    }
    std::string Question() const { return gate->instructionsLabel->text; }
    // The state and the content's alpha after each of `frames` frames, as "State@alpha".
    std::vector<std::string> Frames(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            // Steps before recording, so the first entry shows the state after one frame, not the
            // state at the call.
            Step();
            char alpha[16];
            std::snprintf(alpha, sizeof alpha, "%.2f", gate->fadingGroup->Alpha());
            seen.push_back(host::EnumToString(gate->currentState) + "@" + alpha);
        }
        return seen;
    }
    // Frames are counted from 1, as in the expectations; a number outside the recorded range
    // throws.
    static std::string At(const std::vector<std::string>& frames, int frame) { return frames.at(frame - 1); }

    ParentGateOverlay* gate = nullptr;
    int callbacks = 0;
};

TEST_F(ParentGate, TheQuestionIsASumOfANewNonZeroAnswerUnderTheSeededSource) {
    // Tries each of the ten digits as the last key with 40 seeds, 400 questions in all, so that a
    // rare draw equal to the last key would show up.
    for (int previous = 0; previous <= 9; ++previous)
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            host::Random::Seed(seed);
            // Set directly, which spares the test from pressing a key and waiting for the fades
            // before each question.
            gate->previousKeyPressesed = previous;
            gate->GenerateGate();
            const int a = gate->randomAnswerValue;
            ASSERT_GE(a, 1);
            ASSERT_LE(a, 8);
            ASSERT_NE(a, previous) << "never the digit pressed last";
            const int b = Addend(Question(), 1);
            ASSERT_GE(b, 0) << Question();
            // The addends shown must add up to the stored answer: for an answer of 5, "2 + 3 = ?"
            // would do.
            ASSERT_EQ(b + Addend(Question(), 2), a) << Question();
            int shown = 0;
            for (auto& pattern : gate->shapePatterns)
                shown += pattern->ActiveSelf() ? 1 : 0;
            ASSERT_EQ(shown, 1) << "one shape pattern at a time";
            ASSERT_TRUE(gate->activeShapePattern->ActiveSelf());
        }
    host::Random::Seed(99);
    gate->GenerateGate();
    const std::string first = Question();
    host::Random::Seed(99);
    gate->GenerateGate();
    EXPECT_EQ(Question(), first) << "the same seed asks the same question";
}

TEST_F(ParentGate, AWrongDigitShakesAndAsksAgainTheRightOneClosesThenCallsBackOnce) {
    Open();
    EXPECT_EQ(gate->headingLabel->text, "For grown-ups: please solve this sum");
    EXPECT_EQ(gate->currentState, State::IdleWithoutDeniedText);
    StepSeconds(1.0); // the slide-in and the background's fade
    const int answer = gate->randomAnswerValue;
    // Taken before the wrong digit starts the shake, to compare with once it has ended.
    const host::Quaternion rest = gate->headingLabel->GetObject().LocalRotation();

    // Answers run from 1 to 8, so one more is 2 to 9: always wrong and still a single keypad
    // digit.
    const int wrong = answer + 1;
    gate->OnButtonPressed(wrong);
    EXPECT_EQ(events->Take(), "ParentalGateFailedEvent");
    auto frames = Frames(60);
    // Fading out over 0.15 s (9 frames of 1/64 s), fading in to Denied, 0.2 s of Denied, then the fades to a
    // new question.
    EXPECT_EQ(At(frames, 1), "FadingOut@0.90");
    // Each frame takes 1/64 of 0.15 s, about 0.104, off the alpha: 0.90 after one frame and 0.06
    // after nine. Frame 10 only changes the state and keeps the alpha; the fade in then counts up
    // from 0, giving 0.10 at frame 11.
    EXPECT_EQ(At(frames, 9), "FadingOut@0.06");
    EXPECT_EQ(At(frames, 10), "FadingIn@0.06");
    EXPECT_EQ(At(frames, 11), "FadingIn@0.10");
    EXPECT_EQ(At(frames, 19), "FadingIn@0.94");
    EXPECT_EQ(At(frames, 20), "Denied@1.00");
    // 0.2 s is 12.8 frames, so Denied fills 13 of them, frames 20 to 32. Frame 33 changes the
    // state with the alpha still at 1, and the same pair of fades ends at frame 53.
    EXPECT_EQ(At(frames, 32), "Denied@1.00");
    EXPECT_EQ(At(frames, 33), "FadingOut@1.00");
    EXPECT_EQ(At(frames, 43), "FadingIn@0.06");
    EXPECT_EQ(At(frames, 53), "IdleWithDeniedText@1.00");
    EXPECT_NE(gate->randomAnswerValue, wrong) << "the new answer is not the digit pressed";
    EXPECT_TRUE(gate->keypad->ActiveSelf());
    EXPECT_EQ(callbacks, 0);
    // The shake is given extra time, as it need not end together with the fades.
    StepSeconds(0.5);
    const host::Quaternion now = gate->headingLabel->GetObject().LocalRotation();
    EXPECT_NEAR(now.x, rest.x, 1e-5);
    EXPECT_NEAR(now.y, rest.y, 1e-5);
    EXPECT_NEAR(now.z, rest.z, 1e-5) << "the shaken heading comes back to rest";

    gate->OnButtonPressed(gate->randomAnswerValue);
    EXPECT_EQ(events->Take(), "ParentalGatePassedEvent");
    frames = Frames(20);
    // The right digit takes the same fades as a wrong one, so the feedback is fully visible at
    // frame 20, as Denied was.
    EXPECT_EQ(At(frames, 20), "Granted@1.00");
    EXPECT_TRUE(gate->feedbackIconPassed->GetObject().ActiveSelf());
    EXPECT_TRUE(gate->feedbackTextPassed->GetObject().ActiveSelf());
    EXPECT_FALSE(gate->keypad->ActiveSelf());
    EXPECT_FALSE(gate->cancelButton->ActiveSelf());
    // 0.25 s of Granted, then the close's slide of 0.35 s, then the callback.
    int frame = 0;
    // The gate deactivates its object when the close has ended, which stops the loop; the limit of
    // 200 frames keeps a gate that stays open from hanging the test.
    while (gate->GetObject().ActiveSelf() && frame < 200) {
        EXPECT_EQ(callbacks, 0) << "frame " << frame << ": not before the close has ended";
        Step();
        ++frame;
    }
    // At 64 frames a second, 0.25 s is 16 frames and 0.35 s is 22.4. The bound of 39 shows that
    // the hold and the slide were both played out before the callback.
    EXPECT_GE(frame, 17 + 22);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(events->Take(), "ParentalGateClosedEvent");
    StepSeconds(1);
    EXPECT_EQ(callbacks, 1) << "exactly once";
}

TEST_F(ParentGate, CancelClosesWithoutTheCallbackAndTheNextOpeningAsksAFreshQuestion) {
    Open();
    StepSeconds(1.0);
    gate->OnButtonPressed(gate->randomAnswerValue + 1);
    // About six frames, so the cancel arrives during the first fade out, which takes nine. It must
    // stop the running sequence and not just work from rest.
    StepSeconds(0.1);
    gate->OnCancelButtonClicked();
    StepSeconds(1.0);
    EXPECT_FALSE(gate->GetObject().ActiveSelf());
    EXPECT_EQ(callbacks, 0);
    // Take() joins the events in the order they were raised. The failure comes from the wrong
    // digit; cancelling adds only the close.
    EXPECT_EQ(events->Take(), "ParentalGateFailedEvent ParentalGateClosedEvent");
    Open();
    // The reopened gate starts from its first state, although the last opening was interrupted on
    // its way to Denied.
    EXPECT_EQ(gate->currentState, State::IdleWithoutDeniedText);
    EXPECT_TRUE(gate->keypad->ActiveSelf());
    EXPECT_FALSE(gate->feedbackIconPassed->GetObject().ActiveSelf());
}

TEST_F(ParentGate, OnAPhoneTheGateIsTaller) {
    Open();
    EXPECT_FLOAT_EQ(gate->aspectRatioFitter->AspectRatio(), 1.0f) << "a tablet keeps the scene's shape";
    gate->Close();
    // Longer than the 0.35 s slide, so the gate is fully closed before the device changes and it
    // is opened again.
    StepSeconds(0.5);
    Phone();
    Open();
    // The ratio is width to height, so going from 1.0 to 0.8 makes the panel taller for the same
    // width.
    EXPECT_FLOAT_EQ(gate->aspectRatioFitter->AspectRatio(), 0.8f);
}

// A caller loads the gate's scene over the interface, opens it with the action it protects, and a grown-up
// answers on the keypad.
class ParentGateOverTheInterface : public PopupsTest {};

TEST_F(ParentGateOverTheInterface, TheKeypadIsAnsweredByTapsThroughTheEventSystem) {
    Load("Interface");
    Load("App-ParentalGate");
    ParentGateOverlay* gate = ParentGateOverlay::Instance();
    int protectedActions = 0;
    gate->OpenParentalGate([&] { ++protectedActions; });
    StepSeconds(1.0);
    events->Take();
    // The digit is appended to this path, so "Key" and 7 give the object "Key7".
    const std::string keypad = "ParentalGateCanvas/ParentGateOverlay/Panel/Card/Keypad/Key";
    // Wraps from 9 to 1, because there is no key for 10.
    const int wrong = gate->randomAnswerValue == 9 ? 1 : gate->randomAnswerValue + 1;
    Tap(keypad + std::to_string(wrong));
    EXPECT_EQ(events->Take(), "ParentalGateFailedEvent");
    // 64 frames, enough for the whole denied sequence, which needs 53; a tap before that would not
    // meet an idle gate.
    StepSeconds(1.0);
    EXPECT_EQ(gate->currentState, State::IdleWithDeniedText);
    Tap(keypad + std::to_string(gate->randomAnswerValue));
    EXPECT_EQ(events->Take(), "ParentalGatePassedEvent");
    // 96 frames cover the fades, the hold and the closing slide, about 60 together, so the
    // protected action has run by now.
    StepSeconds(1.5);
    EXPECT_EQ(protectedActions, 1);
    EXPECT_FALSE(gate->GetObject().ActiveSelf());

    // The second opening gets its own action. The count staying at 1 shows that neither this
    // action nor the one from the first opening runs on cancel.
    gate->OpenParentalGate([&] { ++protectedActions; });
    StepSeconds(1.0);
    Tap("ParentalGateCanvas/ParentGateOverlay/Panel/Card/CancelButton");
    StepSeconds(1.0);
    EXPECT_FALSE(gate->GetObject().ActiveSelf());
    EXPECT_EQ(protectedActions, 1) << "cancel never runs the protected action";
}

} // namespace
} // namespace popupstest
