#pragma once
#include "event/Event.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

// The page turn's swipe, as the pieces that learn from it see it: the page swipe listener raises DidSwipe
// each time a page is turned by swiping; the hint scheduler spaces its swipe hints by it.
struct SwipeEvents {
    static inline host::RuntimeEvent<> DidSwipe;
    // Clears the subscriptions (tests).
};

} // namespace Wendle::Engine
