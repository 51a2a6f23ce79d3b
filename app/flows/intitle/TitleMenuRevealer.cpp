/*
 * Runs the pull-down menu as a state machine. Gesture callbacks, the mouse wheel and hints change
 * the state; Update then moves the visibility factor between 0 (closed) and 1 (open), and
 * UpdateMenuPosition turns that factor into the page offset, the revealed height and the intro
 * objects' places. DisplayMenuMask has to run before the menu moves out, because it switches the
 * viewport offset on and measures the full height. The session's AllowedToShowMenu overrides it
 * all: when it turns false, an open menu closes and the pan leaves the gesture service.
 */
#include "app/flows/intitle/TitleMenuRevealer.hpp"

#include <algorithm>
#include <cmath>

#include "animation/Animator.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "device/Device.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/nodes/bookflow/BookOverlayActivatedListener.hpp"
#include "engine/nodes/bookflow/BookOverlayDeactivatedListener.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "gestures/GestureService.hpp"
#include "input/Input.hpp"
#include "math/SmoothDamp.hpp"
#include "objects/SceneObject.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"
#include "ui/RectTransform.hpp"

namespace Orlind::App {

using Wendle::Engine::BookSession;

namespace {
using Keys = Wendle::Engine::PrefsKeys::Hinting;
}

// A hint may start only from the closed state, so it cannot take over a drag or an animation
// already under way.
bool TitleMenuRevealer::WillingToHint() const {
    return currentState == State::Hidden && BookSession::AllowedToShowMenu;
}

// A hint does not block the artwork, as the reader did not ask for it. Dragging, both slide
// animations and the open menu do.
bool TitleMenuRevealer::InterractionAllowed() const {
    return currentState == State::Hidden || currentState == State::AnimatingHint;
}

void TitleMenuRevealer::OnEnable() {
    Wendle::Engine::InteractionBlockers::RegisterAsInteractionBlocker(this);
    host::Ref<TitleMenuRevealer> self(this);
    // The callback holds a Ref and checks it on each call instead of keeping a raw pointer. It
    // only sets a flag, which Update handles on its next run; an open menu needs this, because the
    // Shown state returns before the regular position update.
    orientationToken_ = Orientation::DeviceOrientationManager::ScreenOrientationChanged.Subscribe([self](auto) {
        if (auto* revealer = self.Get())
            if (revealer->currentState == State::AnimatingToShown || revealer->currentState == State::Shown)
                revealer->updatePositionNextFrame_ = true;
    });
}

void TitleMenuRevealer::OnDisable() {
    Wendle::Engine::InteractionBlockers::UnregisterAsInteractionBlocker(this);
    orientationToken_ = {};
}

void TitleMenuRevealer::Start() {
    wheelSign_ = 1;
    host::Ref<TitleMenuRevealer> self(this);
    pullDown_ = std::make_shared<host::DirectionalPanGestureRecognizer>();
    int fingers = host::Prefs::GetInt(MenuRevealFingerCountKey, MenuRevealFingerCountDefault);
    // The stored finger count is forced into 1 to 10, and the tracked maximum is never below 2 or
    // below the minimum. A stored 0 becomes minimum 1 and maximum 2; a stored 15 becomes 10 and
    // 10.
    pullDown_->minimumNumberOfTouches = std::clamp(fingers, 1, 10);
    pullDown_->maximumNumberOfTouchesToTrack = std::max(2, pullDown_->minimumNumberOfTouches);
    // An upward start is let through: pushing the open menu back up is the same gesture.
    pullDown_->directions = host::PanDown | host::PanUp;
    pullDown_->requireAlignedTouches = true;
    pullDown_->beginsOnStillRelease = true;
    pullDown_->endsWhenRemoved = true;
    pullDown_->StateUpdated = [self](host::GestureRecognizer& g) {
        if (auto* revealer = self.Get())
            revealer->PullDownUpdated(g);
    };
    tap_ = std::make_shared<host::TapGestureRecognizer>();
    tap_->allowSimultaneousWithAll = true;
    tap_->StateUpdated = [self](host::GestureRecognizer& g) {
        if (auto* revealer = self.Get())
            revealer->TapUpdated(g);
    };
    if (auto* service = host::GestureService::Get()) {
        service->Add(pullDown_);
        // The service is asked whether it took the gesture. If it did not, the flag stays false
        // and Update tries again while the menu is allowed.
        isGestureSubscribed_ = service->Contains(pullDown_);
        service->Add(tap_);
    }
    BookSession::SetGlobalViewportOffsetIsEnabled(false);
    menuHeight = menuHeightLarge;
    // Makes the first Update place everything for the closed menu, since the Hidden state itself
    // never updates the position.
    updatePositionNextFrame_ = true;
    started_ = true;
}

void TitleMenuRevealer::OnDestroy() {
    // The viewport offset belongs to the book session and outlives this component, so a menu
    // destroyed while open must not leave the page pushed down.
    BookSession::SetGlobalViewportOffsetIsEnabled(false);
    BookSession::SetGlobalViewportOffset({0, 0});
    if (auto* service = host::GestureService::Existing()) {
        // The callbacks are cleared before removal: the pan is set to end when removed, and that
        // end must not reach a component being destroyed.
        if (pullDown_) {
            pullDown_->StateUpdated = nullptr;
            service->Remove(pullDown_);
        }
        if (tap_) {
            tap_->StateUpdated = nullptr;
            service->Remove(tap_);
        }
    }
}

// The result is always positive, as a missing, zero or non-finite layout height falls back to at
// least 1. Callers divide by it.
float TitleMenuRevealer::FullScreenHeight() const {
    if (auto* rect = fullScreenRect.Get()) {
        float h = rect->Size().y;
        if (std::isfinite(h) && h > 0)
            return h;
    }
    return static_cast<float>(std::max(1, host::Device::ScreenHeight()));
}

// Moves the factor one frame towards `target`. The speed carries over between frames in velocity_,
// so code that starts or finishes a movement zeroes it to keep old momentum out of the next one.
void TitleMenuRevealer::Smooth(float target) {
    currentMenuVisibilityFactor = host::SmoothDamp(currentMenuVisibilityFactor, target, velocity_, AnimatingSmoothTime,
                                                   INFINITY, static_cast<float>(host::Clock::DeltaTime()));
}

void TitleMenuRevealer::Update() {
    // Until Start has run, the gestures do not exist and the menu height is still 0.
    if (!started_)
        return;
    if (updatePositionNextFrame_) {
        updatePositionNextFrame_ = false;
        UpdateMenuPosition();
    }
    if (currentState == State::Shown && !BookSession::AllowedToShowMenu) {
        currentState = State::AnimatingToHidden;
        dragDistance_ = 0;
    }
    if (auto* service = host::GestureService::Get()) {
        // Taking the pan out in the middle of a drag ends it, and PullDownUpdated answers that end
        // by closing the menu. Once the menu is allowed again, the pan is put back.
        if (!BookSession::AllowedToShowMenu && isGestureSubscribed_) {
            service->Remove(pullDown_);
            isGestureSubscribed_ = false;
        } else if (BookSession::AllowedToShowMenu && !isGestureSubscribed_) {
            service->Add(pullDown_);
            isGestureSubscribed_ = service->Contains(pullDown_);
        }
    }
    float wheel = host::Input::MouseScrollDelta().y * wheelSign_;
    switch (currentState) {
    case State::Hidden:
        if (wheel > 0 && BookSession::AllowedToShowMenu) {
            currentState = State::AnimatingToShown;
            velocity_ = 0;
            DisplayMenuMask(true);
            wasInteractedWith_.Raise();
            dragDistance_ = 0;
        }
        return;
    case State::Dragging:
        // Positive distance is upward. Past 50 either way the outcome is settled while the fingers
        // are still down: -60 opens the menu and 60 closes it. At 30 the state stays Dragging, and
        // the release decides. The menu does not follow the fingers; it moves only once an
        // animation state takes over.
        if (dragDistance_ > showThreshold) {
            currentState = State::AnimatingToHidden;
            dragDistance_ = 0;
        } else if (dragDistance_ < -showThreshold) {
            currentState = State::AnimatingToShown;
            dragDistance_ = 0;
        }
        return;
    case State::AnimatingToHidden:
        Smooth(0);
        // The smoothing closes in on its target ever more slowly, so the last 0.001 is snapped to
        // reach an exact 0 and finish the state.
        if (currentMenuVisibilityFactor < Epsilon) {
            velocity_ = currentMenuVisibilityFactor = 0;
            // Raised before the state becomes Hidden, so listeners that ask still see the closing
            // state. The opening case below does it the other way round and raises its event once
            // the state is Shown.
            Wendle::Engine::BookOverlayDeactivatedListener::BookOverlayDeactivatedExternalTrigger.Raise();
            currentState = State::Hidden;
            DisplayMenuMask(false);
            Wendle::Engine::PinchListener::ResetZoom();
        }
        break;
    case State::AnimatingToShown:
        Smooth(1);
        if (currentMenuVisibilityFactor > 1 - Epsilon) {
            velocity_ = 0;
            currentMenuVisibilityFactor = 1;
            currentState = State::Shown;
            Wendle::Engine::BookOverlayActivatedListener::BookOverlayActivatedExternalTrigger.Raise();
            // Counts completed openings, not attempts. The count stops at the largest int instead
            // of overflowing.
            int opened = host::Prefs::GetInt(Keys::TitleMenuOpenedCountKey, Keys::TitleMenuOpenedCountDefault);
            host::Prefs::SetInt(Keys::TitleMenuOpenedCountKey, opened < INT32_MAX ? opened + 1 : opened);
        }
        break;
    case State::Shown:
        if (wheel < 0) {
            currentState = State::AnimatingToHidden;
            wasInteractedWith_.Raise();
        }
        return;
    case State::AnimatingHint: {
        double since = host::Clock::Time() - lastHintTime_;
        // The curve gives the visibility directly from the seconds since Hint was called, without
        // smoothing. Once hintDuration has passed, the factor is set to 0 whatever the curve ends
        // on.
        currentMenuVisibilityFactor = hintNudgeAnimation.Evaluate(static_cast<float>(since));
        if (since > hintDuration) {
            velocity_ = currentMenuVisibilityFactor = 0;
            currentState = State::Hidden;
            DisplayMenuMask(false);
        }
        break;
    }
    }
    // Reached only from the animating states, including the frame in which one finishes, so the
    // exact end position is applied as well.
    UpdateMenuPosition();
}

void TitleMenuRevealer::PullDownUpdated(host::GestureRecognizer& gesture) {
    if (BookSession::isZoomed)
        return;
    switch (gesture.state) {
    case host::GestureState::Began:
        // A pan may start from any other state, including Shown, which is how an open menu is
        // pushed back up. The visibility factor is kept, so the animation that follows starts from
        // where the menu stands.
        if (currentState != State::Dragging && BookSession::AllowedToShowMenu) {
            currentState = State::Dragging;
            velocity_ = 0;
            DisplayMenuMask(true);
            wasInteractedWith_.Raise();
        }
        [[fallthrough]];
    case host::GestureState::Executing:
        // The frame a pan begins already carries the movement that began it.
        if (BookSession::AllowedToShowMenu && currentState == State::Dragging) {
            auto* pan = dynamic_cast<host::PanGestureRecognizer*>(&gesture);
            dragDistance_ = pan ? pan->distanceY : gesture.deltaY;
        }
        break;
    case host::GestureState::Ended:
        // If the drag already passed the threshold, Update has left Dragging and the release
        // changes nothing. Otherwise the direction alone decides: 30 closes, -30 opens, and
        // exactly 0 opens too while the menu is allowed.
        if (currentState == State::Dragging) {
            // A drag cut off by a page turn (the gesture leaves the service) puts the menu back.
            bool up = dragDistance_ > 0 || !BookSession::AllowedToShowMenu;
            currentState = up ? State::AnimatingToHidden : State::AnimatingToShown;
            dragDistance_ = 0;
        }
        break;
    default:
        break;
    }
}

void TitleMenuRevealer::TapUpdated(host::GestureRecognizer& gesture) {
    if (gesture.state != host::GestureState::Ended || currentState != State::Shown)
        return;
    // The visible menu spans its height and the notch margin above it.
    float screenHeight = static_cast<float>(host::Device::ScreenHeight());
    // Turns the menu's share of the canvas into screen pixels, with y growing upwards. For a full
    // height of 240 on a canvas 1200 high and a screen of 2400 pixels, the edge is (1 - 0.2) *
    // 2400 = 1920; a tap lower than that closes the menu.
    if (gesture.focusY < (1 - fullHeight / FullScreenHeight()) * screenHeight) {
        currentState = State::AnimatingToHidden;
        dragDistance_ = 0;
    }
}

void TitleMenuRevealer::Hint() {
    if (!WillingToHint())
        return;
    // This time is the zero point for the hint curve, so it is set before the state changes.
    // Unlike a drag or the wheel, a hint does not raise the interaction event.
    lastHintTime_ = host::Clock::Time();
    velocity_ = 0;
    DisplayMenuMask(true);
    currentState = State::AnimatingHint;
    if (auto* animator = hintingGraphicAnimator.Get())
        animator->SetTrigger(HintTrigger);
}

void TitleMenuRevealer::DisplayMenuMask(bool show) {
    BookSession::SetGlobalViewportOffsetIsEnabled(show);
    if (auto* revealer = menuReavealer.Get())
        revealer->GetObject().SetActive(show);
    if (!show)
        return;
    float notch = 0;
    // The safe area's top offset serves as the notch margin. With an offset of -40 and a menu
    // height of 200, the full height becomes 240. Hiding returns earlier and keeps the last
    // measured height.
    if (auto* safe = safeArea.Get())
        notch = safe->OffsetMax().y;
    if (auto* mask = menuUIMask.Get()) {
        mask->SetSizeWithCurrentAnchors(1, menuHeight);
        mask->SetOffsetMax({mask->OffsetMax().x, notch});
    }
    fullHeight = menuHeight + std::abs(notch);
}

void TitleMenuRevealer::UpdateMenuPosition() {
    // The hint curve may leave the 0 to 1 range, so the factor is limited before use. Half open,
    // with a menu height of 200, a full height of 240 and a screen of 1000, the page moves by -0.1
    // of the screen, the revealer becomes 120 high and the intro text's anchor drops from 0.5 to
    // 0.4.
    float f = std::clamp(currentMenuVisibilityFactor, 0.0f, 1.0f);
    float screen = FullScreenHeight();
    BookSession::SetGlobalViewportOffset({0, -f * menuHeight / screen});
    if (auto* revealer = menuReavealer.Get())
        revealer->SetSizeWithCurrentAnchors(1, f * fullHeight);
    if (auto* camera = introCamera.Get())
        camera->SetLocalPosition({0, f, camera->LocalPosition().z});
    if (auto* text = introUIText.Get()) {
        host::Vector2 anchor{0.5f, 0.5f - f * menuHeightLarge / screen};
        text->SetAnchors(anchor, anchor);
    }
}

// Only the layout references and tuning values are offered to the visitor; the state, speed and
// gesture members are left out and start from their defaults.
void TitleMenuRevealer::Fields(host::FieldVisitor& v) {
    v.Field("menuHeightLarge", menuHeightLarge);
    v.Field("fullScreenRect", fullScreenRect);
    v.Field("safeArea", safeArea);
    v.Field("menuUIMask", menuUIMask);
    v.Field("menuReavealer", menuReavealer);
    v.Field("introCamera", introCamera);
    v.Field("introUIText", introUIText);
    v.Field("hintingGraphicAnimator", hintingGraphicAnimator);
    v.Field("hintNudgeAnimation", hintNudgeAnimation);
    v.Field("hintDuration", hintDuration);
}

HOST_REGISTER_COMPONENT(TitleMenuRevealer, "TitleMenuRevealer");

} // namespace Orlind::App
