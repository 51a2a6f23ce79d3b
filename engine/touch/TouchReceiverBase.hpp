#pragma once
#include "input/ColliderMouseHandler.hpp"
#include "input/EventInterfaces.hpp"
#include "objects/Component.hpp"

namespace Wendle::Engine {

// The common entry of touch targets on a book's artwork: pointer down and up from the page's input
// dispatcher, and mouse down and up on the object's 2D collider. A press is taken only while touch is not
// blocked; the release of a taken press always arrives: as OnTouchUp when touch is still allowed, else as
// OnTouchUpBlocked, so that a target never waits for a release that was swallowed (a page drag or a menu
// pull that starts on it).
class TouchReceiverBase : public host::Component,
                          public host::IPointerDownHandler,
                          public host::IPointerUpHandler,
                          public host::IColliderMouseHandler {
public:
    void OnPointerDown(host::PointerEventData& data) override;
    void OnPointerUp(host::PointerEventData& data) override;
    void OnMouseDown() override { TouchDown(); }
    void OnMouseUp() override { TouchUp(); }

    virtual void OnTouchDown() = 0;
    virtual void OnTouchUp() = 0;
    // The release of a taken press while touch is blocked; nothing by default.
    virtual void OnTouchUpBlocked() {}

protected:
    void OnDisable() override { pressed_ = false; }

private:
    void TouchDown();
    void TouchUp();
    bool pressed_ = false;
};

} // namespace Wendle::Engine
