#pragma once
#include "event/Event.hpp"

namespace Wendle::Engine {

// What a hint shows: a touchable picture (one the reader must touch before page swipes are hinted, or
// one that is optional), the page swipe, or the pull-down of the in-title menu.
enum class HintableType : int { OptionalTouchable = 0, MandatoryTouchable = 1, PageSwipe = 2, PageDragDown = 3 };

// Something the hint scheduler can ask to show a hint. The scheduler listens to WasInteractedWith to
// leave a hintable alone for a while after the reader touched it.
class IHintable {
public:
    virtual ~IHintable() = default;
    // Raised by the hintable whenever the reader interacts with it.
    virtual host::Event<>& WasInteractedWith() = 0;
    virtual HintableType Type() const = 0;
    // The hintable can show a hint now.
    virtual bool WillingToHint() const = 0;
    // Shows one hint.
    virtual void Hint() = 0;
};

} // namespace Wendle::Engine
