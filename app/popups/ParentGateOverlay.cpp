/*
 * Drives a small addition question from opening to a granted, denied or cancelled end. A key press
 * only records the outcome and starts a fade; Update then moves the machine through FadingOut and
 * FadingIn to the target state, measuring each step from timeOfLastStateChange. UpdateGraphics
 * turns a state and an alpha into visible objects, so the fades draw previousState on the way out
 * and nextState on the way in. Enabling resets the machine and asks the first question. The
 * background has its own tween, separate from these states.
 */
#include "app/popups/ParentGateOverlay.hpp"

#include <cstdio>
#include <string>

#include "app/analytics/ParentalGateEvents.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/device/DeviceTypeUtility.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"
#include "time/Random.hpp"
#include "tween/Tweens.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/layout/AspectRatioFitter.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App::Popups {
namespace {
using Wendle::Engine::Analytics::AnalyticsEngine;

constexpr double BackgroundFadeInTime = 1.0;
constexpr double BackgroundFadeOutTime = 0.5;

// Ordinary components give about 32 characters, such as "RGBA(1.000, 1.000, 1.000, 0.500)";
// snprintf cuts longer text at the buffer's end instead of writing past it.
std::string ColourText(const host::Color& c) {
    char text[80];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return text;
}

// An empty reference is skipped, so a scene that lacks one of the optional parts still runs the
// gate.
void Show(const host::Ref<host::SceneObject>& object, bool shown) {
    if (auto* o = object.Get())
        o->SetActive(shown);
}
template <class T> void Show(const host::Ref<T>& component, bool shown) {
    if (auto* c = component.Get())
        c->GetObject().SetActive(shown);
}

// The two states that wait for a key. Entering either of them is what calls for a fresh question.
bool IsIdle(ParentGateOverlay::State state) {
    return state == ParentGateOverlay::State::IdleWithoutDeniedText ||
           state == ParentGateOverlay::State::IdleWithDeniedText;
}
} // namespace

void ParentGateOverlay::OpenParentalGate(std::function<void()> callback) {
    if (auto* label = headingLabel.Get())
        label->SetText(headingText.ToString());
    // Stored before Open, so the action is in place by the time the gate can be answered.
    successCallback = std::move(callback);
    host::Ref<ParentGateOverlay> self(this);
    // A fade still running from an earlier opening or cancel would write the same alphas as the
    // new one.
    backgroundFade_.Kill();
    backgroundFade_ = host::Tweens::Value(GetObject(), 0, 1, BackgroundFadeInTime, [self](float v) {
                          if (self)
                              self->FadeBackgroundObjects(v);
                      }).SetEase(host::Ease::OutQuint);
    Open();
}

// Starts every showing afresh: a granted run leaves currentState at Granted and accessGranted_
// set, which would block the next grant. previousKeyPressesed is kept, so the last digit pressed
// is not the first answer of the next showing either.
void ParentGateOverlay::OnEnable() {
    aspectRatioFitter = host::Ref<host::AspectRatioFitter>(GetComponentInChildren<host::AspectRatioFitter>(true));
    currentState = State::IdleWithoutDeniedText;
    accessGranted_ = false;
    cancelButton_ = host::Ref<host::Button>(cancelButton ? cancelButton->GetComponent<host::Button>() : nullptr);
    if (auto* button = cancelButton_.Get()) {
        host::Ref<ParentGateOverlay> self(this);
        // The subscription holds a reference instead of a bare this, so a click after the overlay
        // is gone does nothing.
        cancelToken_ = button->onClick.Subscribe([self] {
            if (self)
                self->OnCancelButtonClicked();
        });
    }
    GenerateGate();
    // Brings back the heading, question and keypad that an earlier Granted state hid, at full
    // alpha and without a fade.
    UpdateGraphics(currentState, 1);
    AnalyticsEngine::RegisterEvent(ParentalGateOpenedEvent(Session::IsDevModeEnabled()));
    if (Utility::DeviceTypeUtility::CurrentDeviceType() == Utility::DeviceType::Phone)
        if (auto* fitter = aspectRatioFitter.Get())
            fitter->SetAspectRatio(PhoneAspectRatio);
}

void ParentGateOverlay::OnDisable() {
    // Uses the button cached by OnEnable, because cancelToken_ belongs to that button's event even
    // if the cancelButton field has changed since.
    if (auto* button = cancelButton_.Get())
        button->onClick.Unsubscribe(cancelToken_);
    cancelButton_.Reset();
    AnalyticsEngine::RegisterEvent(ParentalGateClosedEvent(Session::IsDevModeEnabled()));
}

// Picks one pattern, shows it and hides the others. svgImages is rebuilt from the chosen pattern,
// so the background fade touches its images alone. With no patterns the earlier selection stays.
void ParentGateOverlay::SetRandomBackgroundShape() {
    if (shapePatterns.empty())
        return;
    // The result is used as an index without a check, so this relies on Range leaving its upper
    // bound out.
    const int chosen = host::Random::Range(0, static_cast<int>(shapePatterns.size()));
    activeShapePattern = shapePatterns[static_cast<size_t>(chosen)];
    svgImages.clear();
    if (auto* pattern = activeShapePattern.Get())
        for (auto* image : pattern->GetComponentsInChildren<host::VectorImage>(true))
            svgImages.emplace_back(image);
    for (size_t i = 0; i < shapePatterns.size(); ++i)
        Show(shapePatterns[i], static_cast<int>(i) == chosen);
}

// Chooses the answer first and splits it into two terms afterwards, so the sum is right by
// construction. With answer 7 and first 3 the label reads "3 + 4 = ?"; first may also be 0 or the
// answer itself.
void ParentGateOverlay::GenerateGate() {
    SetRandomBackgroundShape();
    int answer = host::Random::Range(1, 9);
    // Redraws while the answer equals the last key pressed, so pressing the same wrong digit again
    // cannot pass the next question. The initial 0 excludes nothing, as answers start at 1.
    while (answer == previousKeyPressesed)
        answer = host::Random::Range(1, 9);
    randomAnswerValue = answer;
    const int first = host::Random::Range(0, answer + 1);
    if (auto* label = instructionsLabel.Get())
        label->SetText(std::to_string(first) + " + " + std::to_string(answer - first) + " = ?");
}

// Registers the result at once, but the feedback appears only after the fade-out that Transition
// starts.
void ParentGateOverlay::OnButtonPressed(int keyValue) {
    previousKeyPressesed = keyValue;
    State next;
    if (keyValue == randomAnswerValue) {
        AnalyticsEngine::RegisterEvent(ParentalGatePassedEvent(Session::IsDevModeEnabled()));
        next = State::Granted;
    } else {
        AnalyticsEngine::RegisterEvent(ParentalGateFailedEvent(Session::IsDevModeEnabled()));
        next = State::Denied;
    }
    Transition(next);
}

// Keeps the state being left in previousState, because the fade-out has to go on drawing it, and
// restarts the clock that Update measures from.
void ParentGateOverlay::Transition(State next) {
    previousState = currentState;
    currentState = State::FadingOut;
    nextState = next;
    timeOfLastStateChange = host::Clock::Time();
}

// Makes at most one state change per frame, so each step lasts at least its constant. A right
// answer takes about 0.15 + 0.15 + 0.25 = 0.55 before the close begins; a wrong one takes about
// 0.15 + 0.15 + 0.2 + 0.15 + 0.15 = 0.8 before the new question stands still.
void ParentGateOverlay::Update() {
    const double now = host::Clock::Time();
    const double t = now - timeOfLastStateChange;
    switch (currentState) {
    case State::Denied:
        if (t > NegativeFeedbackDisplayTime) {
            previousState = State::Denied;
            nextState = State::IdleWithDeniedText;
            currentState = State::FadingOut;
            timeOfLastStateChange = now;
        }
        break;
    case State::Granted:
        // The state stays Granted while the gate closes, so without the flag each further frame
        // would call Close again.
        if (t > PositiveFeedbackDisplayTime && !accessGranted_)
            GrantAccess();
        break;
    case State::FadingOut:
        if (t < TransitionTime) {
            // At t = 0.03 the alpha is 1 - 0.03 / 0.15 = 0.8; the fade-in gives 0.2 at the same t.
            UpdateGraphics(previousState, static_cast<float>(1 - t / TransitionTime));
        } else {
            currentState = State::FadingIn;
            // The question changes at the turn between the fades, when the group is faintest. On
            // the way to Denied or Granted the old sum is kept.
            if (IsIdle(nextState))
                GenerateGate();
            timeOfLastStateChange = now;
        }
        break;
    case State::FadingIn:
        if (t < TransitionTime) {
            UpdateGraphics(nextState, static_cast<float>(t / TransitionTime));
        } else {
            currentState = nextState;
            // The last fade frame usually stops short of 1, so the end state is drawn once more at
            // full alpha.
            UpdateGraphics(nextState, 1);
            timeOfLastStateChange = now;
        }
        break;
    default:
        break;
    }
}

void ParentGateOverlay::GrantAccess() {
    accessGranted_ = true;
    host::Ref<ParentGateOverlay> self(this);
    // The callback runs when the close reports its end. It is copied to a local first, so it can
    // open the gate again and replace successCallback while it is still running.
    Close([self] {
        if (auto* gate = self.Get())
            if (auto callback = gate->successCallback)
                callback();
    });
}

// UpdateGraphics calls this on every frame that draws Denied; the check for an active tween turns
// those calls into one shake at a time.
void ParentGateOverlay::Shake() {
    for (const auto& shake : shakes_)
        if (shake.IsActive())
            return;
    shakes_.clear();
    auto shakeOf = [this](host::SceneObject* o) {
        if (o)
            shakes_.push_back(host::Tweens::ShakeRotation(*o, shakeValue, shakeTime));
    };
    shakeOf(headingLabel ? &headingLabel->GetObject() : nullptr);
    shakeOf(activeShapePattern.Get());
    shakeOf(instructionsLabel ? &instructionsLabel->GetObject() : nullptr);
}

void ParentGateOverlay::UpdateGraphics(State state, float alpha) {
    if (auto* group = fadingGroup.Get())
        group->SetAlpha(alpha);
    switch (state) {
    case State::IdleWithoutDeniedText:
        Show(headingLabel, true);
        Show(instructionsLabel, true);
        Show(feedbackIconPassed, false);
        Show(feedbackTextPassed, false);
        Show(cancelButton, true);
        Show(keypad, true);
        Show(keypadBackground, true);
        break;
    // The heading and question stay visible so that the shake can be seen; only the keypad goes,
    // which takes further keys away.
    case State::Denied:
        Shake();
        Show(keypad, false);
        break;
    case State::IdleWithDeniedText:
        Show(headingLabel, true);
        Show(instructionsLabel, true);
        Show(feedbackIconPassed, false);
        Show(cancelButton, true);
        Show(keypad, true);
        Show(keypadBackground, true);
        break;
    case State::Granted:
        Show(headingLabel, false);
        Show(instructionsLabel, false);
        Show(feedbackIconPassed, true);
        Show(feedbackTextPassed, true);
        Show(cancelButton, false);
        Show(keypad, false);
        Show(keypadBackground, false);
        break;
    // A key pressed during a fade stores a fading state as previousState; drawing it changes the
    // alpha and leaves the objects as they are.
    default:
        break;
    }
}

void ParentGateOverlay::OnCancelButtonClicked() {
    host::Ref<ParentGateOverlay> self(this);
    // Cancelling within the opening's one-second fade would otherwise leave two tweens writing
    // opposite alphas.
    backgroundFade_.Kill();
    backgroundFade_ = host::Tweens::Value(GetObject(), 1, 0, BackgroundFadeOutTime, [self](float v) {
                          if (self)
                              self->FadeBackgroundObjects(v);
                      }).SetEase(host::Ease::OutQuint);
    Close();
}

// Replaces the alpha alone and keeps each image's own tint. Images that no longer exist are
// skipped.
void ParentGateOverlay::FadeBackgroundObjects(float alpha) {
    if (auto* white = whiteBackgroundImage.Get()) {
        host::Color c = white->GetColor();
        c.a = alpha;
        white->SetColor(c);
    }
    for (const auto& ref : svgImages) {
        auto* image = ref.Get();
        if (!image)
            continue;
        host::Color c = image->GetColor();
        host::Log::Info("IMAGE COLOR " + ColourText(c));
        c.a = alpha;
        image->SetColor(c);
        // Reads the colour back from the image, so the log shows what the image holds and not what
        // was passed in.
        host::Log::Info("Changed IMAGE COLOR " + ColourText(image->GetColor()));
    }
}

// Leaves out activeShapePattern, svgImages and aspectRatioFitter, which OnEnable works out again.
void ParentGateOverlay::Fields(host::FieldVisitor& v) {
    Overlay::Fields(v);
    v.Field("shakeValue", shakeValue);
    v.Field("headingText", headingText);
    v.Field("headingLabel", headingLabel);
    v.Field("instructionsLabel", instructionsLabel);
    v.Field("shapePatterns", shapePatterns);
    v.Field("whiteBackgroundImage", whiteBackgroundImage);
    v.Field("fadingGroup", fadingGroup);
    v.Field("cancelButton", cancelButton);
    v.Field("keypad", keypad);
    v.Field("keypadBackground", keypadBackground);
    v.Field("feedbackIconPassed", feedbackIconPassed);
    v.Field("feedbackTextPassed", feedbackTextPassed);
}

HOST_REGISTER_COMPONENT(ParentGateOverlay, "ParentGateOverlay");

} // namespace Orlind::App::Popups
