#pragma once
#include "event/Event.hpp"
#include "input/InputDispatcher.hpp"
#include "objects/Component.hpp"

namespace host {

// A page scene's touch input on its artwork. Each frame, after the touches are read, a finger that goes
// down on the topmost 2D collider (PointerHitTest) of this dispatcher's scene presses that collider's
// object; its release goes to the same object. The object's enabled components get pointer down and up
// (IPointerDownHandler, IPointerUpHandler), or, when they take no pointer events, mouse down and up on
// their collider for the first touch (IColliderMouseHandler): one delivery per touch and component. A
// first-touch press held on from an earlier frame drags its object's IColliderMouseDragHandler components
// every frame until its release.
// Nothing is delivered while the dispatcher is off; switching it off releases the presses it delivered,
// so that every press that got through gets its release.
class ColliderInputDispatcher : public Component, public IInputDispatcher {
public:
    void Fields(FieldVisitor&) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace host
