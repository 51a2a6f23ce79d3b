#pragma once

namespace host {

// A component told when the mouse (on a touch screen: the first touch) goes down or up on its object's 2D
// collider, as the platform raises it.
class IColliderMouseHandler {
public:
    virtual ~IColliderMouseHandler() = default;
    virtual void OnMouseDown() = 0;
    virtual void OnMouseUp() = 0;
};

// A component told in every frame after the mouse (the first touch) went down on its object's 2D collider,
// until the frame it goes up there: the platform's drag while pressed.
class IColliderMouseDragHandler {
public:
    virtual ~IColliderMouseDragHandler() = default;
    virtual void OnMouseDrag() = 0;
};

} // namespace host
