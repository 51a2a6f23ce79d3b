/*
 * Runs page turns as a state machine: a drag, turn, jump or hint opens a view, Update advances the
 * swipe offset, and the swipe viewport turns that offset into a camera position or a fade. After a
 * slide or a fade the book changes page one frame later, still behind the view. The machine then
 * waits until the reachable pages are ready, and FinishWaiting closes the view, clears the offset
 * and its velocity, and returns to Idle or to the held-down state. Offsets are in page widths,
 * with +1 at the previous page and -1 at the next or the target page.
 */
#include "engine/pageturn/PageChangeAnimation.hpp"

#include <cmath>
#include <exception>

#include "device/Device.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "engine/pageturn/MultipageSwipeViewport.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "log/Log.hpp"
#include "math/SmoothDamp.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PageChangeAnimation, "Wendle.Engine.PageChangeAnimation");

namespace {
// These adapters give the turns one signature, so that TurnNextFrame can run whichever it was
// handed; the two neighbour turns ignore the name.
void TurnToNext(MultipageManager& book, const std::string&) {
    book.NextPage();
}
void TurnToPrevious(MultipageManager& book, const std::string&) {
    book.PreviousPage();
}
void GoTo(MultipageManager& book, const std::string& pageName) {
    book.GoToPage(pageName);
}
float ScreenWidth() {
    // At least 1, because drag distances are divided by it.
    return static_cast<float>(std::max(1, host::Device::ScreenWidth()));
}
} // namespace

void PageChangeAnimation::Fields(host::FieldVisitor& v) {
    v.Field("multipageManager", multipageManager);
    v.Field("multipageSwipeViewport", multipageSwipeViewport);
}

MultipageManager* PageChangeAnimation::Book() const {
    return multipageManager.Get();
}
MultipageSwipeViewport* PageChangeAnimation::Viewport() const {
    return multipageSwipeViewport.Get();
}

// ---- Lifecycle ----

void PageChangeAnimation::OnEnable() {
    InteractionBlockers::RegisterAsInteractionBlocker(this);
    // The callbacks ask the Ref at each call instead of keeping a bare pointer, and do nothing
    // once it yields null.
    host::Ref<PageChangeAnimation> self(this);
    offsetToken_ = BookSession::GlobalViewportOffsetChanged.Subscribe([self] {
        if (auto* a = self.Get())
            a->UpdatePositions();
    });
    offsetEnabledToken_ = BookSession::GlobalViewportOffsetEnabledChanged.Subscribe([self] {
        if (auto* a = self.Get())
            a->OnGlobalViewportOffsetEnabledChanged();
    });
    // The book's first page is awaited like the end of a turn.
    currentState_ = State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad;
}

void PageChangeAnimation::Start() {
    BookSession::AllowedToShowMenu = true;
    // Taken here so that the first Update does not mistake the initial size for a change.
    lastKnownScreenWidth = host::Device::ScreenWidth();
    lastKnownScreenHeight = host::Device::ScreenHeight();
    if (!Book())
        host::Log::Error(DebugName() + ": 'multipageManager' is not linked, so no page can turn.");
    if (!Viewport())
        host::Log::Error(DebugName() + ": 'multipageSwipeViewport' is not linked, so page turns are not shown.");
}

// The state is left as it is, because OnEnable sets it anew.
void PageChangeAnimation::OnDisable() {
    InteractionBlockers::UnregisterAsInteractionBlocker(this);
    BookSession::GlobalViewportOffsetChanged.Unsubscribe(offsetToken_);
    BookSession::GlobalViewportOffsetEnabledChanged.Unsubscribe(offsetEnabledToken_);
}

void PageChangeAnimation::OnDestroy() {
    // Ends the input lock of a turn that is cut short, as FinishWaiting will not run for it any
    // more.
    LockPageInput(false);
}

// ---- Queries ----

bool PageChangeAnimation::WillAllowSwipe() const {
    // A hint gives way to a swipe, and so does the held-down view; a running turn and the wait
    // after it refuse one.
    return currentState_ == State::Idle || currentState_ == State::StaticallyOffset ||
           currentState_ == State::AnimatingHint;
}

bool PageChangeAnimation::WillingToHint() const {
    // Hint itself does not look at swipeIsDisabled, so a caller that must respect it has to ask
    // here first.
    return currentState_ == State::Idle && !BookSession::swipeIsDisabled;
}

bool PageChangeAnimation::InterractionAllowed() const {
    // Unlike WillAllowSwipe, this refuses the held-down view: it can be swiped, but its page takes
    // no interaction.
    return currentState_ == State::Idle || currentState_ == State::AnimatingHint;
}

bool PageChangeAnimation::ReachablePagesReady() {
    MultipageManager* book = Book();
    // True lets the view close; false would hold the machine in its waiting state for good.
    if (!book)
        return true;
    try {
        return book->AreReachablePagesReady();
    } catch (const std::exception& e) {
        // A page list that names a page it does not hold would otherwise keep the book waiting for good.
        if (!unknownPageReported_)
            host::Log::Error(DebugName() + ": " + e.what() + "; the page is not waited for.");
        // The answer below ends the wait, so the flag is what keeps the same error from returning
        // after later turns.
        unknownPageReported_ = true;
        return true;
    }
}

// ---- Starting turns ----

void PageChangeAnimation::BeginDragging() {
    BookSession::AllowedToShowMenu = false;
    currentState_ = State::Dragging;
    // A drag can interrupt a hint, when the offset is not 0, and goes on from there. A start of
    // -0.05 and a drag of 400 pixels on a 1600 pixel screen aim for -0.05 + 0.25 = 0.2.
    dragBeginInitialswipeOffsetX = swipeOffsetX;
    lastGestureDragOffset = 0;
    BeginView(View::Neighbours);
    // The lock outlasts the drag itself: FinishWaiting releases it once the view has closed.
    LockPageInput(true);
}

// The offset and its velocity are kept, so a turn that follows a drag continues from where the
// drag left the page.
void PageChangeAnimation::NextPage() {
    BookSession::AllowedToShowMenu = false;
    BeginView(View::Neighbours);
    currentState_ = State::AnimatingToNext;
}

void PageChangeAnimation::PreviousPage() {
    BookSession::AllowedToShowMenu = false;
    BeginView(View::Neighbours);
    currentState_ = State::AnimatingToPrevious;
}

void PageChangeAnimation::GotToPage(const std::string& pageName) {
    BookSession::AllowedToShowMenu = false;
    // Stored before BeginView, which prepares the page of this name; the turn at the end reads it
    // again.
    goToPAgeName = pageName;
    // The target takes the next page's quad, so the slide runs toward -1 even when the target lies
    // earlier in the book.
    BeginView(View::GoTo);
    currentState_ = State::AnimatingGoToSwipe;
}

void PageChangeAnimation::GotToPageFade(const std::string& pageName) {
    BookSession::AllowedToShowMenu = false;
    goToPAgeName = pageName;
    BeginView(View::GoToStacked);
    // In this state swipeOffsetX serves as the transparency of the current page, rising to 1, and
    // not as a camera offset.
    currentState_ = State::AnimatingGoToFade;
}

void PageChangeAnimation::GotToPageWait(const std::string& pageName, float animationTime) {
    BookSession::AllowedToShowMenu = false;
    goToPAgeName = pageName;
    // The current page stays in front of the target while the time runs, and nothing slides or
    // fades.
    BeginView(View::GoToStacked);
    aniationTimeLeft = animationTime;
    currentState_ = State::AnimatingGoToWait;
}

void PageChangeAnimation::Hint() {
    MultipageManager* book = Book();
    // The nudge goes toward the next page, so without one there is nothing to hint at.
    if (currentState_ != State::Idle || !book || !book->HasNextPage())
        return;
    BeginView(View::Neighbours);
    currentState_ = State::AnimatingHint;
    lastHintTime = static_cast<float>(host::Clock::Time());
}

void PageChangeAnimation::OnGlobalViewportOffsetEnabledChanged() {
    bool enabled = BookSession::GlobalViewportOffsetIsEnabled();
    // A change during a turn or a hint starts nothing here; FinishWaiting reads the setting when
    // that ends.
    if (enabled && currentState_ == State::Idle) {
        BeginView(View::CurrentOnly);
        currentState_ = State::StaticallyOffset;
        // Step does nothing in this state, so the camera has to be placed at once.
        UpdatePositions();
    } else if (!enabled && currentState_ == State::StaticallyOffset) {
        // The push is off by now and counts as zero, so this brings the camera back before the
        // view closes.
        UpdatePositions();
        if (MultipageManager* book = Book())
            book->UnprepareNeighboringPages();
        currentState_ = State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad;
    }
}

// ---- Frames ----

void PageChangeAnimation::Update() {
    // Step goes first, so that the size check below sees the state it leaves and does not rebuild
    // a view whose turn has just ended.
    Step(static_cast<float>(host::Clock::UnscaledDeltaTime()), static_cast<float>(host::Clock::DeltaTime()));
    int width = host::Device::ScreenWidth(), height = host::Device::ScreenHeight();
    if (width == lastKnownScreenWidth && height == lastKnownScreenHeight)
        return;
    // Recorded even when nothing is rebuilt, so that a change seen in Idle does not trigger a
    // rebuild in a later turn.
    lastKnownScreenWidth = width;
    lastKnownScreenHeight = height;
    // Once the animation has ended (from state 10 on) the view is about to close: building it again would
    // show the neighbours' content again after it was put away.
    if (currentState_ != State::Idle &&
        currentState_ != State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad &&
        currentState_ != State::WaitingForNewReachablePagesToLoad)
        RebuildView();
}

void PageChangeAnimation::Smooth(float target, float smoothTime, float deltaTime) {
    // swipeXVelocity carries the speed from frame to frame; clearing it midway would make the
    // motion jerk.
    swipeOffsetX = host::SmoothDamp(swipeOffsetX, target, swipeXVelocity, smoothTime, SmoothDampSpeedLimit, deltaTime);
}

void PageChangeAnimation::Step(float unscaledDelta, float delta) {
    MultipageManager* book = Book();
    switch (currentState_) {
    case State::Idle:
    case State::StaticallyOffset:
        return;
    case State::AnimatingHint: {
        float elapsed = static_cast<float>(host::Clock::Time()) - lastHintTime;
        // The absolute value keeps the nudge on the next page's side, so it bounces between 0 and
        // -HintNudgeAmount.
        swipeOffsetX = -HintNudgeAmount * std::abs(std::sin(elapsed * HintNudgeFrequency));
        UpdatePositions();
        if (elapsed > HintDuration) {
            if (book)
                book->UnprepareNeighboringPages();
            currentState_ = State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad;
        }
        return;
    }
    case State::Dragging:
        Smooth(dragBeginInitialswipeOffsetX + lastGestureDragOffset / ScreenWidth(), DragSmoothTime, unscaledDelta);
        UpdatePositions();
        return;
    case State::AnimatingToPrevious:
        Smooth(1, SmoothTime, unscaledDelta);
        // Damping slows down as it nears its target, so being within Epsilon counts as arrived,
        // and ArriveAndTurn sets the exact value.
        if (swipeOffsetX > 1 - Epsilon)
            ArriveAndTurn(1, &TurnToPrevious);
        else
            UpdatePositions();
        return;
    case State::AnimatingToCurrent:
        Smooth(0, SmoothTime, unscaledDelta);
        UpdatePositions();
        if (std::abs(swipeOffsetX) < Epsilon) {
            // No page turns here: the neighbours are put away and the common wait closes the view.
            if (book)
                book->UnprepareNeighboringPages();
            currentState_ = State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad;
        }
        return;
    case State::AnimatingToNext:
    case State::AnimatingGoToSwipe:
        Smooth(-1, SmoothTime, unscaledDelta);
        if (swipeOffsetX < -1 + Epsilon)
            ArriveAndTurn(-1, currentState_ == State::AnimatingToNext ? &TurnToNext : &GoTo);
        else
            UpdatePositions();
        return;
    case State::AnimatingGoToFade:
        // The camera stays; the current page fades out over the target behind it, at half the speed.
        Smooth(1, SmoothTime, unscaledDelta * 0.5f);
        if (swipeOffsetX > 1 - Epsilon) {
            swipeOffsetX = 1;
            if (MultipageSwipeViewport* viewport = Viewport())
                viewport->UpdateCurrentQuadTransparency(1);
            StartTask(TurnNextFrame(&GoTo));
            currentState_ = State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad;
        } else if (MultipageSwipeViewport* viewport = Viewport()) {
            viewport->UpdateCurrentQuadTransparency(swipeOffsetX);
        }
        return;
    case State::AnimatingGoToWait:
        // This countdown uses the scaled time, unlike the damped motions, so it follows a slowed
        // or paused clock.
        aniationTimeLeft -= delta;
        if (aniationTimeLeft < Epsilon) {
            // The state moves on first, so that a page name the book refuses does not stop the animation.
            currentState_ = State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad;
            if (book)
                GoTo(*book, goToPAgeName);
        }
        return;
    case State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad:
        // This step lets a delayed turn happen before readiness is asked. When a slide arrives in
        // frame 10, the book turns in frame 11, where this step runs, and FinishWaiting first asks
        // in frame 12. Asked sooner, it would judge the pages around the old one.
        currentState_ = State::WaitingForNewReachablePagesToLoad;
        return;
    case State::WaitingForNewReachablePagesToLoad:
        FinishWaiting();
        return;
    }
}

void PageChangeAnimation::ArriveAndTurn(float offset, Turn turn) {
    swipeOffsetX = offset;
    UpdatePositions();
    // The turn is put off by a frame, so that the final position can be shown before the book
    // starts its work.
    StartTask(TurnNextFrame(turn));
    currentState_ = State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad;
}

host::FrameTask PageChangeAnimation::TurnNextFrame(Turn turn) {
    co_await host::NextFrameWait{};
    // The book is looked up after the wait, since it may have gone by then. The name is read here
    // too, so it must still be the one the turn was started with.
    if (MultipageManager* book = Book())
        turn(*book, goToPAgeName);
}

void PageChangeAnimation::FinishWaiting() {
    if (!ReachablePagesReady())
        return;
    // The old view ends before a new one begins, because BeginView overwrites the remembered pages
    // and the old ones could then no longer be taken out of multipage mode.
    EndView();
    if (BookSession::GlobalViewportOffsetIsEnabled()) {
        // The title menu still holds the view down: show the page that is current now.
        BeginView(View::CurrentOnly);
        currentState_ = State::StaticallyOffset;
    } else {
        currentState_ = State::Idle;
        // The held-down case leaves the flag as it is, so the menu is not given back there.
        BookSession::AllowedToShowMenu = true;
    }
    // Cleared after the old view has closed, so the jump from ±1 back to 0 does not show as a
    // movement.
    swipeOffsetX = 0;
    swipeXVelocity = 0;
    LockPageInput(false);
    // The camera waits for the cleared offset; placed earlier, it would still stand at the end of
    // the last turn.
    if (currentState_ == State::StaticallyOffset)
        UpdatePositions();
}

// ---- The view ----

void PageChangeAnimation::UpdatePositions() {
    MultipageSwipeViewport* viewport = Viewport();
    if (!viewport)
        return;
    MultipageManager* book = Book();
    // Moving toward a side without a page is resisted; without a book, both sides are.
    bool resist = (swipeOffsetX > 0 && !(book && book->HasPreviousPage())) ||
                  (swipeOffsetX < 0 && !(book && book->HasNextPage()));
    host::Vector2 offset =
        BookSession::GlobalViewportOffsetIsEnabled() ? BookSession::GlobalViewportOffset() : host::Vector2{};
    viewport->UpdateCameraPosition(swipeOffsetX, resist, offset);
}

void PageChangeAnimation::BeginView(View view) {
    // Kept so that RebuildView can open the same kind of view after a change of screen size.
    view_ = view;
    MultipageManager* book = Book();
    if (!book)
        return;
    Page *previous = nullptr, *current = nullptr, *next = nullptr;
    switch (view) {
    case View::Neighbours:
    case View::CurrentOnly:
        book->PrepareNeighboringPages();
        book->GetLoadedPages(previous, current, next);
        // All three are remembered before the held-down case clears its neighbours below, so
        // EndView still covers them.
        previousPage_ = previous;
        currentPage_ = current;
        nextPage_ = next;
        if (view == View::CurrentOnly) {
            // Only the current page is shown while the view is held down.
            if (previous)
                previous->DisableContent();
            if (next)
                next->DisableContent();
            // Null neighbours make the viewport hide their quads.
            previous = next = nullptr;
        }
        break;
    case View::GoTo:
    case View::GoToStacked:
        book->PrepareGoToPage(goToPAgeName);
        book->GetLoadedPagesGoTo(goToPAgeName, current, next);
        currentPage_ = current;
        nextPage_ = next;
        // The quad beside the current one keeps the page the last view had there.
        previous = previousPage_.Get();
        break;
    }
    MultipageSwipeViewport* viewport = Viewport();
    if (!viewport)
        return;
    viewport->BeginMultipageView(previous, current, next);
    // Stacking has to come after BeginMultipageView, which places the next quad to the side.
    if (view == View::GoToStacked)
        viewport->StackQuads();
}

void PageChangeAnimation::EndView() {
    if (MultipageSwipeViewport* viewport = Viewport())
        viewport->EndMultipageView(previousPage_.Get(), currentPage_.Get(), nextPage_.Get());
}

void PageChangeAnimation::RebuildView() {
    // Quad sizes depend on the screen size, so the whole view is built again while the state and
    // the offset stay as they are.
    EndView();
    BeginView(view_);
    // EndView has set the transparency back to 0, so the fade reached so far is applied again.
    if (currentState_ == State::AnimatingGoToFade) {
        // The camera does not move while the page fades.
        if (MultipageSwipeViewport* viewport = Viewport())
            viewport->UpdateCurrentQuadTransparency(swipeOffsetX);
        return;
    }
    UpdatePositions();
}

void PageChangeAnimation::LockPageInput(bool locked) {
    if (locked)
        eventSystems_.Lock<Page>();
    else
        eventSystems_.Unlock();
}

} // namespace Wendle::Engine
