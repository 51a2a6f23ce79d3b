#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "app/ui/screenframework/Overlay.hpp"
#include "event/Event.hpp"
#include "localization/Localize.hpp"
#include "math/Math.hpp"
#include "tween/Tween.hpp"

namespace host {
class AspectRatioFitter;
class Button;
class CanvasGroup;
class Image;
class RichTextLabel;
class VectorImage;
} // namespace host

namespace Orlind::App::Popups {

// The parental gate: a small sum that a reading grown-up answers on a keypad before a protected action runs.
// It lives in its own scene, "App-ParentalGate"; a caller loads that scene when it is not loaded, calls
// OpenParentalGate with the action and runs the action only through the callback, which runs once after the
// right answer and the close. A wrong digit shakes the question and asks a new one; cancel closes the gate
// without the callback. The state machine advances every frame on the scaled clock.
class ParentGateOverlay : public Screens::Overlay<ParentGateOverlay> {
public:
    static constexpr float TransitionTime = 0.15f;
    static constexpr float NegativeFeedbackDisplayTime = 0.2f;
    static constexpr float PositiveFeedbackDisplayTime = 0.25f;
    static constexpr float shakeTime = 0.5f;
    static constexpr float PhoneAspectRatio = 0.8f;

    enum class State : int32_t {
        IdleWithoutDeniedText = 0,
        Denied = 1,
        IdleWithDeniedText = 2,
        Granted = 3,
        FadingOut = 4,
        FadingIn = 5,
    };

    host::Vector3 shakeValue{50, 30, 10};
    host::LocalizedString headingText{"app/parental-gate-heading"};
    host::Ref<host::RichTextLabel> headingLabel;
    host::Ref<host::RichTextLabel> instructionsLabel;
    std::vector<host::Ref<host::SceneObject>> shapePatterns;
    host::Ref<host::SceneObject> activeShapePattern;
    std::vector<host::Ref<host::VectorImage>> svgImages;
    host::Ref<host::Image> whiteBackgroundImage;
    host::Ref<host::CanvasGroup> fadingGroup;
    host::Ref<host::SceneObject> cancelButton;
    host::Ref<host::SceneObject> keypad;
    host::Ref<host::SceneObject> keypadBackground;
    host::Ref<host::VectorImage> feedbackIconPassed;
    host::Ref<host::RichTextLabel> feedbackTextPassed;
    host::Ref<host::AspectRatioFitter> aspectRatioFitter;

    int randomAnswerValue = 0;
    int previousKeyPressesed = 0;
    std::function<void()> successCallback;

    State currentState = State::IdleWithoutDeniedText;
    State previousState = State::IdleWithoutDeniedText;
    State nextState = State::IdleWithoutDeniedText;
    double timeOfLastStateChange = 0;

    void OpenParentalGate(std::function<void()> callback);
    // A digit of the keypad: the right answer leads to the close and the callback, another to a new question.
    void OnButtonPressed(int keyValue);
    void OnCancelButtonClicked();

    void GenerateGate();
    void UpdateGraphics(State state, float alpha);
    void FadeBackgroundObjects(float alpha);

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetRandomBackgroundShape();
    void Transition(State next);
    void GrantAccess();
    // Shakes the question unless it is still shaking, so that it always comes back to rest.
    void Shake();

    host::EventToken cancelToken_;
    host::Ref<host::Button> cancelButton_;
    bool accessGranted_ = false;
    std::vector<host::Tween> shakes_;
    host::Tween backgroundFade_;
};

} // namespace Orlind::App::Popups

HOST_ENUM_NAMES(Orlind::App::Popups::ParentGateOverlay::State,
                {Orlind::App::Popups::ParentGateOverlay::State::IdleWithoutDeniedText, "IdleWithoutDeniedText"},
                {Orlind::App::Popups::ParentGateOverlay::State::Denied, "Denied"},
                {Orlind::App::Popups::ParentGateOverlay::State::IdleWithDeniedText, "IdleWithDeniedText"},
                {Orlind::App::Popups::ParentGateOverlay::State::Granted, "Granted"},
                {Orlind::App::Popups::ParentGateOverlay::State::FadingOut, "FadingOut"},
                {Orlind::App::Popups::ParentGateOverlay::State::FadingIn, "FadingIn"});
