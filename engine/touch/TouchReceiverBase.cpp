/*
 * Passes pointer and mouse input through one gate that picks the touch hook to call.
 */
#include "engine/touch/TouchReceiverBase.hpp"

#include "engine/touch/TouchBlocking.hpp"

namespace Wendle::Engine {

void TouchReceiverBase::OnPointerDown(host::PointerEventData&) {
    TouchDown();
}

void TouchReceiverBase::OnPointerUp(host::PointerEventData&) {
    TouchUp();
}

void TouchReceiverBase::TouchDown() {
    if (IsTouchBlocked(*this))
        return;
    pressed_ = true;
    OnTouchDown();
}

void TouchReceiverBase::TouchUp() {
    bool pressed = pressed_;
    pressed_ = false;
    // An allowed release is passed on even without a taken press, so OnTouchUp must check its own
    // state.
    if (!IsTouchBlocked(*this))
        OnTouchUp();
    else if (pressed)
        OnTouchUpBlocked();
}

} // namespace Wendle::Engine
