#pragma once
#include <memory>

#include "animation/AnimationCurve.hpp"
#include "engine/hints/IHintable.hpp"
#include "engine/session/IBlockInteraction.hpp"
#include "event/Event.hpp"
#include "gestures/GestureRecognizer.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace host {
class Animator;
class RectTransform;
class SceneObject;
} // namespace host

namespace Orlind::App {

// The in-title menu's pull-down: two fingers side by side drag it down from the top edge (or the mouse
// wheel rolls it out); a tap below it, the wheel or a page turn puts it back. While it is out the page
// view is pushed down through the book session's global viewport offset and touch on the artwork is
// refused. The hint scheduler may nudge it out briefly.
class TitleMenuRevealer : public host::Component,
                          public Wendle::Engine::IHintable,
                          public Wendle::Engine::IBlockInteraction {
public:
    enum class State { Hidden, Dragging, AnimatingToHidden, AnimatingToShown, Shown, AnimatingHint };

    static constexpr float AnimatingSmoothTime = 0.05f;
    static constexpr float Epsilon = 0.001f;
    // Pixels of drag that decide between opening and closing.
    static constexpr float showThreshold = 50;
    static constexpr const char* MenuRevealFingerCountKey = "MenuRevealFingerCount";
    static constexpr int MenuRevealFingerCountDefault = 2;
    static constexpr const char* HintTrigger = "Hint";

    // The menu's height in canvas units.
    float menuHeightLarge = 200;
    host::Ref<host::RectTransform> fullScreenRect;
    host::Ref<host::RectTransform> safeArea;
    host::Ref<host::RectTransform> menuUIMask;
    host::Ref<host::RectTransform> menuReavealer;
    host::Ref<host::SceneObject> introCamera;
    host::Ref<host::RectTransform> introUIText;
    host::Ref<host::Animator> hintingGraphicAnimator;
    // Menu visibility over the seconds of a hint.
    host::AnimationCurve hintNudgeAnimation;
    float hintDuration = 1.2f;

    State CurrentState() const { return currentState; }
    float Visibility() const { return currentMenuVisibilityFactor; }
    float FullHeight() const { return fullHeight; }
    const std::shared_ptr<host::DirectionalPanGestureRecognizer>& PullDownGesture() const { return pullDown_; }

    // The gesture steps; tests may call them with a recogniser they drive.
    void PullDownUpdated(host::GestureRecognizer& gesture);
    void TapUpdated(host::GestureRecognizer& gesture);

    // IHintable
    host::Event<>& WasInteractedWith() override { return wasInteractedWith_; }
    Wendle::Engine::HintableType Type() const override { return Wendle::Engine::HintableType::PageDragDown; }
    bool WillingToHint() const override;
    void Hint() override;
    // IBlockInteraction
    bool InterractionAllowed() const override;

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DisplayMenuMask(bool show);
    void UpdateMenuPosition();
    // The full-screen rectangle's height; the screen's when the layout gives none.
    float FullScreenHeight() const;
    void Smooth(float target);

    State currentState = State::Hidden;
    float currentMenuVisibilityFactor = 0;
    float menuHeight = 0;
    float fullHeight = 0;
    float velocity_ = 0;
    float dragDistance_ = 0;
    double lastHintTime_ = 0;
    float wheelSign_ = 1;
    bool isGestureSubscribed_ = false;
    bool started_ = false;
    bool updatePositionNextFrame_ = false;
    host::Event<> wasInteractedWith_;
    std::shared_ptr<host::DirectionalPanGestureRecognizer> pullDown_;
    std::shared_ptr<host::TapGestureRecognizer> tap_;
    host::EventToken orientationToken_;
};

} // namespace Orlind::App
