/*
 * Turns pinch, drag and double tap into one zoom level and pan position shared by the whole book,
 * and reports finished taps and long presses to analytics. Zoom is the share of the view that is
 * shown: 1 is the whole page, smaller is closer. Each change is clamped and then raised through
 * PinchGestureUpdated, which carries both values to subscribers. Dragging belongs to the page
 * swipe at full view and to the pan gesture while zoomed, so the two are switched over together.
 * After a drag, Update lets the view glide on.
 */
#include "engine/cameras/PinchListener.hpp"

#include <algorithm>
#include <cmath>

#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/ClickEvent.hpp"
#include "engine/cameras/IPageSwipeControl.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/PageHooks.hpp"
#include "engine/session/BookSession.hpp"
#include "gestures/GestureService.hpp"
#include "math/Rect.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PinchListener, "Wendle.Engine.PinchListener");

namespace {
float ScreenWidth() {
    // At least 1, because gesture positions and deltas are divided by it.
    return static_cast<float>(std::max(1, host::Device::ScreenWidth()));
}
float ScreenHeight() {
    return static_cast<float>(std::max(1, host::Device::ScreenHeight()));
}
// Binds a recogniser's updates to a step of the listener; the listener is held by Ref, so a recogniser
// that outlives it calls nothing.
template <class R>
void Bind(R& recognizer, host::Ref<PinchListener> self, void (PinchListener::*step)(host::GestureRecognizer&)) {
    recognizer.StateUpdated = [self, step](host::GestureRecognizer& g) {
        if (auto* l = self.Get())
            (l->*step)(g);
    };
}
} // namespace

void PinchListener::ResetStatics() {
    currentZoomLevel.Reset();
    currentPositionNormalized.Reset();
    PinchGestureUpdated.Clear();
    ZoomWasReset.Clear();
}

void PinchListener::Fields(host::FieldVisitor& v) {
    v.Field("pageSwipeListener", pageSwipeListener);
}

IPageSwipeControl* PinchListener::Swipe() const {
    return dynamic_cast<IPageSwipeControl*>(pageSwipeListener.Get());
}

// Keeps the view inside the page. At zoom 0.5 the centre may move 0.25 either way; at zoom 1 the
// limit is 0, which forces the centre. It depends on the zoom level, so that must be set first.
void PinchListener::ClampPosition() {
    float limit = (1 - currentZoomLevel) / 2;
    auto& p = currentPositionNormalized.Value();
    p.x = std::isfinite(p.x) ? std::clamp(p.x, -limit, limit) : 0;
    p.y = std::isfinite(p.y) ? std::clamp(p.y, -limit, limit) : 0;
}

void PinchListener::Raise() {
    PinchGestureUpdated.Raise(currentZoomLevel, currentPositionNormalized);
}

void PinchListener::Awake() {
    // The hook captures no listener, so it does not depend on this one staying alive.
    PageHooks::resetZoom = [] { PinchListener::ResetZoom(); };
}

void PinchListener::Start() {
    host::Ref<PinchListener> self(this);
    scaleGesture = std::make_shared<host::ScaleGestureRecognizer>();
    scaleGesture->zoomSpeed = 1;
    Bind(*scaleGesture, self, &PinchListener::ScaleGestureUpdated);
    // Created here but not added to the service below; it joins when a pinch begins, so that a
    // drag at full view is left to the page swipe.
    panGesture = std::make_shared<host::PanGestureRecognizer>();
    Bind(*panGesture, self, &PinchListener::PanGestureUpdated);
    tapGestureRecognizer = std::make_shared<host::TapGestureRecognizer>();
    tapGestureRecognizer->numberOfTapsRequired = 2;
    tapGestureRecognizer->allowSimultaneousWithAll = true;
    Bind(*tapGestureRecognizer, self, &PinchListener::DoubleTapUpdated);
    resetToken_ = ZoomWasReset.Subscribe([self] {
        if (auto* l = self.Get())
            l->Reset();
    });
    singleTapGesture = std::make_shared<host::TapGestureRecognizer>();
    singleTapGesture->maximumNumberOfTouchesToTrack = 1;
    Bind(*singleTapGesture, self, &PinchListener::ClickGestureUpdated);
    longPressGesture = std::make_shared<host::LongPressGestureRecognizer>();
    // Long presses share the handler of single taps; elapsedSeconds in the event tells how long
    // each lasted.
    Bind(*longPressGesture, self, &PinchListener::ClickGestureUpdated);
    if (auto* service = host::GestureService::Get()) {
        service->Add(scaleGesture);
        service->Add(tapGestureRecognizer);
        service->Add(singleTapGesture);
        service->Add(longPressGesture);
    }
}

void PinchListener::OnDestroy() {
    if (auto* service = host::GestureService::Existing()) {
        service->Remove(scaleGesture);
        service->Remove(panGesture);
        service->Remove(tapGestureRecognizer);
        service->Remove(singleTapGesture);
        service->Remove(longPressGesture);
    }
    // ZoomWasReset is static and outlives the listener, so the subscription has to be taken back.
    ZoomWasReset.Unsubscribe(resetToken_);
}

void PinchListener::ScaleGestureUpdated(host::GestureRecognizer& gesture) {
    auto* swipe = Swipe();
    // While a page turns, or on a page that forbids zoom, the gesture is ignored, and a view still
    // zoomed in returns to full.
    bool allowed = !(swipe && swipe->InTransition()) && !BookSession::zoomIsDisabledOnPage;
    if (!allowed) {
        if (currentZoomLevel < 1)
            Reset();
        return;
    }
    auto* service = host::GestureService::Get();
    switch (gesture.state) {
    case host::GestureState::Began:
        if (service)
            service->Add(panGesture);
        break;
    case host::GestureState::Executing: {
        auto* scale = dynamic_cast<host::ScaleGestureRecognizer*>(&gesture);
        float m = scale ? scale->scaleMultiplier : 1;
        // The multiplier is used as a divisor and in a logarithm, so zero, negative and non-finite
        // values are dropped.
        if (!(m > 0) || !std::isfinite(m))
            break;
        panEnded = false;
        // Spreading the fingers gives a multiplier above 1 and a smaller visible share: from zoom
        // 1, a multiplier of 1.25 gives 0.8, unless MinimumZoomLevel is higher.
        currentZoomLevel = std::clamp(currentZoomLevel / m, MinimumZoomLevel, 1.f);
        // Moves the view towards the point between the fingers. For multiplier 1.25 and zoom 0.8
        // the factor is about 0.223, so a focus at the right edge (0.5) adds 0.112, which
        // ClampPosition cuts to 0.1. At the minimum zoom this step is skipped, so pinching further
        // does not make the view drift.
        if (currentZoomLevel > MinimumZoomLevel) {
            host::Vector2 c{gesture.focusX / ScreenWidth() - 0.5f, gesture.focusY / ScreenHeight() - 0.5f};
            currentPositionNormalized = currentPositionNormalized.Value() + c * (m * std::log(m) * currentZoomLevel);
        }
        currentZoomSpeed = scale ? scale->scaleSpeed : 0;
        BookSession::isZoomed = true;
        ClampPosition();
        Raise();
        // The pinch's own movement pans as well, so two fingers can zoom and drag at once; this
        // raises the event a second time.
        PanGestureUpdated(gesture);
        break;
    }
    case host::GestureState::Ended:
        // Snaps back to the whole page when almost there, or when the level is higher than after
        // the previous pinch and the fingers were still closing or opening faster than SnapSpeed.
        if (currentZoomLevel > 0.95f || (lastZoomLevel < currentZoomLevel && currentZoomSpeed > SnapSpeed)) {
            Reset();
        } else {
            if (service)
                service->Add(panGesture);
            // The view stays zoomed, so page swiping is switched off until Reset gives it back.
            BookSession::swipeIsDisabled = true;
            if (swipe)
                swipe->SubscribePanGesture(false);
        }
        // Stored after a possible Reset, so a snapped pinch is remembered as 1.
        lastZoomLevel = currentZoomLevel;
        break;
    default:
        break;
    }
}

void PinchListener::PanGestureUpdated(host::GestureRecognizer& gesture) {
    if (gesture.state == host::GestureState::Executing) {
        panEnded = false;
        // Scaled by the zoom so the page keeps pace with the finger: 100 of 1000 pixels at zoom
        // 0.5 is 0.05 of the page. It is subtracted below because the view moves against the drag.
        host::Vector2 d{gesture.deltaX / ScreenWidth() * currentZoomLevel,
                        gesture.deltaY / ScreenHeight() * currentZoomLevel};
        if (!host::vec::Finite(d))
            return;
        currentPositionNormalized = currentPositionNormalized.Value() - d;
        ClampPosition();
        Raise();
        lastPanSpeed = gesture.Speed();
        lastDeltaVals = d;
    } else if (gesture.state == host::GestureState::Ended) {
        panEnded = true;
    }
}

// The glide after a drag. Speed falls by friction per second and ends the glide at zero, while the
// step shrinks by slowDown each frame.
void PinchListener::Update() {
    if (!panEnded)
        return;
    lastPanSpeed -= static_cast<float>(host::Clock::DeltaTime()) * friction;
    if (lastPanSpeed > 0) {
        lastDeltaVals = lastDeltaVals * slowDown;
        currentPositionNormalized = currentPositionNormalized.Value() - lastDeltaVals;
        ClampPosition();
        Raise();
    } else {
        panEnded = false;
        lastPanSpeed = 0;
    }
}

void PinchListener::Reset() {
    auto* swipe = Swipe();
    currentZoomLevel = 1;
    // Zoom, pan and the session flags are set before Raise, so subscribers see the finished state.
    currentPositionNormalized.Reset();
    // Without a swipe there is nothing to swipe with; a page that blocks swiping stays blocked.
    BookSession::swipeIsDisabled = (swipe ? swipe->SwipeDisabled() : true) || BookSession::swipeIsDisabledOnPage;
    BookSession::isZoomed = false;
    if (auto* service = host::GestureService::Existing())
        service->Remove(panGesture);
    Raise();
    if (swipe)
        swipe->SubscribePanGesture(true);
    // Ends a running glide, which would otherwise go on raising updates for the reset view.
    panEnded = false;
}

void PinchListener::DoubleTapUpdated(host::GestureRecognizer& gesture) {
    // Does nothing at full view, so a double tap only ever zooms out.
    if (gesture.state == host::GestureState::Ended && currentZoomLevel > 0 && currentZoomLevel < 1)
        Reset();
}

void PinchListener::ClickGestureUpdated(host::GestureRecognizer& gesture) {
    if (gesture.state != host::GestureState::Ended)
        return;
    Analytics::ClickEvent click;
    auto* book = MultipageManager::Instance();
    // Page -1 marks a click made while there is no book.
    click.PageNumber = book ? book->currentPageIndex() : -1;
    click.SetPosition({gesture.focusX, gesture.focusY});
    click.Seconds = gesture.elapsedSeconds;
    Analytics::AnalyticsEngine::RegisterEvent(click);
}

} // namespace Wendle::Engine
