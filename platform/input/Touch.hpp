#pragma once
#include "math/Math.hpp"

namespace host {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one frame, in screen pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};
    Vector2 deltaPosition{};
};

} // namespace host
