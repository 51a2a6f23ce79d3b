#pragma once
#include <string>

#include "engine/graph/Listener.hpp"
#include "input/ColliderMouseHandler.hpp"
#include "input/EventInterfaces.hpp"
#include "math/Math.hpp"

namespace Wendle::Engine {

// Starts onTouchDown when the artwork it sits on is touched and onTouchUp when the touch ends, and reports
// every release to analytics. A press is taken only while touch is not blocked; the release of a taken press
// always runs onTouchUp.
class InteractiveElement : public Listener,
                           public host::IPointerDownHandler,
                           public host::IPointerUpHandler,
                           public host::IColliderMouseHandler {
public:
    WENDLE_NODE_INFO("Touch Input", "Device", false)

    host::Ref<Action> onTouchDown;
    host::Ref<Action> onTouchUp;

    // Game time and screen point of the last press, taken or not.
    float interactionStartTime = 0;
    host::Vector2 interactionPoint;

    void OnPointerDown(host::PointerEventData& data) override { TouchDown(data.position); }
    void OnPointerUp(host::PointerEventData&) override { TouchUp(); }
    void OnMouseDown() override;
    void OnMouseUp() override { TouchUp(); }

    std::string ToString() const override { return "Start action when element is touched"; }
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnDisable() override;

private:
    void TouchDown(host::Vector2 point);
    void TouchUp();
    bool pressed_ = false;
};

} // namespace Wendle::Engine
