#pragma once

namespace Wendle::Engine {

// What the pinch zoom reads from and asks of the book's page swipe.
class IPageSwipeControl {
public:
    virtual ~IPageSwipeControl() = default;
    // A page is being dragged or is turning.
    virtual bool InTransition() const = 0;
    // The book-wide switch that turns swiping off.
    virtual bool SwipeDisabled() const = 0;
    // Puts the swipe's pan recogniser into the gesture service, or takes it out.
    virtual void SubscribePanGesture(bool subscribe) = 0;
};

} // namespace Wendle::Engine
