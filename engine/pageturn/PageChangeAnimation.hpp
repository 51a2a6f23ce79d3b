#pragma once
#include <string>

#include "engine/hints/IHintable.hpp"
#include "engine/metadata/Version.hpp"
#include "engine/pages/IPageChangeAnimation.hpp"
#include "engine/session/IBlockInteraction.hpp"
#include "event/Event.hpp"
#include "input/InputDispatcherLock.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "tasks/FrameTask.hpp"

namespace Wendle::Engine {

class MultipageManager;
class MultipageSwipeViewport;
class Page;

// The page-turn state machine. It owns the horizontal swipe offset, animates it with critically damped
// smoothing, hands the page change to the multipage manager at the end of an animation, waits until the pages
// reachable from the new page are loaded, and blocks touch on the artwork while a turn runs. It also holds the
// page view pushed down while the title menu is out, and nudges the page as a swipe hint.
class PageChangeAnimation : public host::Component,
                            public IMinimumVersion,
                            public IHintable,
                            public IBlockInteraction,
                            public IPageChangeAnimation {
public:
    enum class State : int {
        Idle = 0,
        StaticallyOffset = 1,
        AnimatingHint = 2,
        Dragging = 3,
        AnimatingToPrevious = 4,
        AnimatingToCurrent = 5,
        AnimatingToNext = 6,
        AnimatingGoToSwipe = 7,
        AnimatingGoToFade = 8,
        AnimatingGoToWait = 9,
        WaitingForOneFrameBeforeWaitingForReachablePagesToLoad = 10,
        WaitingForNewReachablePagesToLoad = 11,
    };

    static constexpr float SmoothTime = 0.06f;
    static constexpr float DragSmoothTime = 0.02f;
    // Page widths per second.
    static constexpr float SmoothDampSpeedLimit = 10;
    static constexpr float Epsilon = 0.005f;
    static constexpr float HintNudgeFrequency = 7.853982f;
    static constexpr float HintNudgeAmount = 0.05f;
    static constexpr float HintDuration = 0.8f;

    host::Ref<MultipageManager> multipageManager;
    host::Ref<MultipageSwipeViewport> multipageSwipeViewport;

    // +1: the previous page fully shown; −1: the next page fully shown.
    float swipeOffsetX = 0;
    float swipeXVelocity = 0;
    float dragBeginInitialswipeOffsetX = 0;
    // The pan's horizontal distance since it began, in pixels.
    float lastGestureDragOffset = 0;
    float aniationTimeLeft = 0;
    float lastHintTime = 0;
    std::string goToPAgeName;
    int lastKnownScreenWidth = 0;
    int lastKnownScreenHeight = 0;

    State CurrentState() const { return currentState_; }
    // Used by the swipe listener to end a drag.
    void SetState(State state) { currentState_ = state; }
    // The pages of the running view.
    Page* previousPage() const { return previousPage_.Get(); }
    Page* currentPage() const { return currentPage_.Get(); }
    Page* nextPage() const { return nextPage_.Get(); }

    // Animated turns and go-tos; each checks neither the state nor whether the neighbour exists.
    void NextPage() override;
    void PreviousPage() override;
    void GotToPage(const std::string& pageName) override;
    void GotToPageFade(const std::string& pageName) override;
    void GotToPageWait(const std::string& pageName, float animationTime) override;
    bool WillAllowSwipe() const override;
    bool isDragging() const { return currentState_ == State::Dragging; }
    void BeginDragging();

    // Every page reachable from the current one is loaded. A reachable name the book does not know is taken as
    // ready, and reported once.
    bool ReachablePagesReady();
    // The page input dispatchers held off during a drag.
    const host::InputDispatcherLock& eventSystems() const { return eventSystems_; }

    // The swipe hint.
    host::Event<>& WasInteractedWith() override { return wasInteractedWith_; }
    HintableType Type() const override { return HintableType::PageSwipe; }
    bool WillingToHint() const override;
    void Hint() override;

    bool InterractionAllowed() const override;

    BookMetadata::EngineVersion GetMinimumVersion() const override { return {0, 31}; }
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What the running view shows, so that a change of the screen size can build it again at the new size.
    enum class View { Neighbours, GoTo, GoToStacked, CurrentOnly };

    using Turn = void (*)(MultipageManager&, const std::string& goToPageName);

    void Step(float unscaledDelta, float delta);
    void Smooth(float target, float smoothTime, float deltaTime);
    // Ends an animation at `offset`; the page changes on the next frame.
    void ArriveAndTurn(float offset, Turn turn);
    host::FrameTask TurnNextFrame(Turn turn);
    void FinishWaiting();
    MultipageManager* Book() const;
    MultipageSwipeViewport* Viewport() const;

    void UpdatePositions();
    // Prepares the pages of the view, remembers them and starts showing them.
    void BeginView(View view);
    void EndView();
    void RebuildView();
    void OnGlobalViewportOffsetEnabledChanged();
    void LockPageInput(bool locked);

    State currentState_ = State::Idle;
    View view_ = View::Neighbours;
    host::Ref<Page> previousPage_;
    host::Ref<Page> currentPage_;
    host::Ref<Page> nextPage_;
    host::InputDispatcherLock eventSystems_;
    host::Event<> wasInteractedWith_;
    host::EventToken offsetToken_;
    host::EventToken offsetEnabledToken_;
    bool unknownPageReported_ = false;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::PageChangeAnimation::State, {Wendle::Engine::PageChangeAnimation::State::Idle, "Idle"},
                {Wendle::Engine::PageChangeAnimation::State::StaticallyOffset, "StaticallyOffset"},
                {Wendle::Engine::PageChangeAnimation::State::AnimatingHint, "AnimatingHint"},
                {Wendle::Engine::PageChangeAnimation::State::Dragging, "Dragging"},
                {Wendle::Engine::PageChangeAnimation::State::AnimatingToPrevious, "AnimatingToPrevious"},
                {Wendle::Engine::PageChangeAnimation::State::AnimatingToCurrent, "AnimatingToCurrent"},
                {Wendle::Engine::PageChangeAnimation::State::AnimatingToNext, "AnimatingToNext"},
                {Wendle::Engine::PageChangeAnimation::State::AnimatingGoToSwipe, "AnimatingGoToSwipe"},
                {Wendle::Engine::PageChangeAnimation::State::AnimatingGoToFade, "AnimatingGoToFade"},
                {Wendle::Engine::PageChangeAnimation::State::AnimatingGoToWait, "AnimatingGoToWait"},
                {Wendle::Engine::PageChangeAnimation::State::WaitingForOneFrameBeforeWaitingForReachablePagesToLoad,
                 "WaitingForOneFrameBeforeWaitingForReachablePagesToLoad"},
                {Wendle::Engine::PageChangeAnimation::State::WaitingForNewReachablePagesToLoad,
                 "WaitingForNewReachablePagesToLoad"});
