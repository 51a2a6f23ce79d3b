#pragma once
#include <vector>

#include "input/Touch.hpp"

namespace host {

// Touches and the mouse. Tests and the executable's script feed finger events; in the input phase of
// the next frame they become that frame's touches. A finger that did not move in a frame is Stationary;
// an ended finger is reported once with Ended and then forgotten. The mouse is the first touch: its
// button is down while finger 0 (or, without it, the lowest finger) is down, and it is at that finger.
class Input {
public:
    // Finger events, applied at the next frame's input phase in the order fed.
    static void FingerDown(int fingerId, Vector2 position);
    static void FingerMove(int fingerId, Vector2 position);
    static void FingerUp(int fingerId, Vector2 position);
    static void FingerCancel(int fingerId);
    // Turns the mouse wheel: the amounts add up until the next frame's input phase, which reports them as
    // that frame's scroll delta (positive y: the wheel turned away from the user).
    static void ScrollWheel(Vector2 delta);

    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static Vector2 MouseScrollDelta();

    // Installs the input phase for the current runtime now, so that hooks added later see its touches.
    static void EnsureInstalled();

    struct State;
};

} // namespace host
