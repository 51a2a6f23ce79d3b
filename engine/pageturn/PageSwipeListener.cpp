/*
 * Turns the reader's pan into page turns by driving the page-change animation. Start builds the
 * recogniser and hands it to the gesture service, whose state updates arrive in PanGestureUpdated:
 * the beginning may start a drag, movement passes the distance on, and the end lets EndGesture
 * choose the animation's next state. A change of the screen size seen in Update ends a running
 * drag through the same decision.
 */
#include "engine/pageturn/PageSwipeListener.hpp"

#include <algorithm>

#include "device/Device.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pageturn/PageChangeAnimation.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "gestures/GestureService.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PageSwipeListener, "Wendle.Engine.PageSwipeListener");

namespace {
// More fingers than a hand has is not a setting anyone made.
constexpr int kMostFingers = 10;
} // namespace

void PageSwipeListener::Fields(host::FieldVisitor& v) {
    v.Field("swipeIsDisabled", swipeIsDisabled);
    v.Field("multipageManager", multipageManager);
    v.Field("pageChangeAnimation", pageChangeAnimation);
}

// The flag alone is not enough: a drag ended by Update leaves it set until the pan itself ends, so
// the animation's own state is asked too.
bool PageSwipeListener::InTransition() const {
    PageChangeAnimation* animation = pageChangeAnimation.Get();
    return inTransition_ && animation && animation->isDragging();
}

void PageSwipeListener::Start() {
    // Written before the early return and also when false, so that values left by another book are
    // replaced.
    BookSession::swipeIsDisabled = swipeIsDisabled;
    BookSession::swipeIsDisabledOnPage = swipeIsDisabled;
    BookSession::swipeIsDisabledGlobally = swipeIsDisabled;
    lastKnownScreenWidth = host::Device::ScreenWidth();
    lastKnownScreenHeight = host::Device::ScreenHeight();
    if (swipeIsDisabled)
        return;
    panGesture = std::make_shared<host::DirectionalPanGestureRecognizer>();
    panGesture->thresholdInches = PanThreshold;
    int fingers = host::Prefs::GetInt(PrefsKeys::PageSwipeFingerCountKey, PrefsKeys::PageSwipeFingerCountDefault);
    // A stored count of 0 becomes 1 and one of 25 becomes 10. The tracked maximum below is then
    // raised where needed, so that it is never less than the required minimum.
    panGesture->minimumNumberOfTouches = std::clamp(fingers, 1, kMostFingers);
    panGesture->maximumNumberOfTouchesToTrack =
        std::max(panGesture->maximumNumberOfTouchesToTrack, panGesture->minimumNumberOfTouches);
    // Starts to the right and to the left; a start upwards is not refused either, as on the devices the books
    // were made for.
    panGesture->directions = host::PanLeft | host::PanRight | host::PanUp;
    host::Ref<PageSwipeListener> self(this);
    panGesture->StateUpdated = [self](host::GestureRecognizer& gesture) {
        if (auto* listener = self.Get())
            listener->PanGestureUpdated(gesture);
    };
    if (auto* service = host::GestureService::Get())
        service->Add(panGesture);
}

void PageSwipeListener::OnDestroy() {
    if (auto* service = host::GestureService::Existing())
        service->Remove(panGesture);
}

void PageSwipeListener::SubscribePanGesture(bool subscribe) {
    // There is no recogniser before Start or when swiping is off, so subscribing cannot switch
    // swiping on in such a book.
    if (!panGesture)
        return;
    if (subscribe) {
        if (auto* service = host::GestureService::Get())
            service->Add(panGesture);
    } else if (auto* service = host::GestureService::Existing()) {
        service->Remove(panGesture);
    }
}

void PageSwipeListener::PanGestureUpdated(host::GestureRecognizer& gesture) {
    PageChangeAnimation* animation = pageChangeAnimation.Get();
    auto* pan = dynamic_cast<host::PanGestureRecognizer*>(&gesture);
    if (!animation || !pan)
        return;
    switch (gesture.state) {
    case host::GestureState::Began:
        // These conditions are tested only as the pan begins. A refused pan stays refused until
        // the next one, because movement never starts a drag.
        if (!BookSession::interactionIsDisabled && !BookSession::swipeIsDisabled && animation->WillAllowSwipe() &&
            animation->ReachablePagesReady()) {
            animation->BeginDragging();
            inTransition_ = true;
        }
        break;
    case host::GestureState::Executing:
        animation->lastGestureDragOffset = pan->distanceX;
        break;
    case host::GestureState::Ended:
        // A pan that was refused, or whose drag Update already ended, must not set a new animation
        // state.
        if (animation->isDragging())
            EndGesture(*pan);
        // Also after a drag that a rotation or a page node ended early.
        inTransition_ = false;
        break;
    default:
        break;
    }
}

void PageSwipeListener::Update() {
    int width = host::Device::ScreenWidth(), height = host::Device::ScreenHeight();
    if (width == lastKnownScreenWidth && height == lastKnownScreenHeight)
        return;
    // Remembered at once, so that one size change ends a drag only once.
    lastKnownScreenWidth = width;
    lastKnownScreenHeight = height;
    PageChangeAnimation* animation = pageChangeAnimation.Get();
    if (animation && animation->isDragging() && panGesture)
        EndGesture(*panGesture);
}

void PageSwipeListener::EndGesture(const host::PanGestureRecognizer& gesture) {
    PageChangeAnimation* animation = pageChangeAnimation.Get();
    if (!animation)
        return;
    MultipageManager* book = multipageManager.Get();
    float width = static_cast<float>(std::max(1, host::Device::ScreenWidth()));
    // On a screen 1000 wide, a distance of -200 with a velocity of -800 gives -0.2 - 0.2 = -0.4,
    // which passes -0.37 and turns to the next page; the same distance without velocity returns to
    // the current one.
    float v = gesture.distanceX / width + gesture.velocityX * FlickFactor / width;
    if (v < -PageTurnDistanceThreshold && book && book->HasNextPage()) {
        // The state is set before the event is raised, so subscribers find the drag already over.
        animation->SetState(PageChangeAnimation::State::AnimatingToNext);
        DidSwipe.Raise();
    } else if (v > PageTurnDistanceThreshold && book && book->HasPreviousPage()) {
        animation->SetState(PageChangeAnimation::State::AnimatingToPrevious);
        DidSwipe.Raise();
    } else {
        animation->SetState(PageChangeAnimation::State::AnimatingToCurrent);
    }
}

} // namespace Wendle::Engine
