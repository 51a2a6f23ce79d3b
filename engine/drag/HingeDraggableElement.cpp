/*
 * The collider's mouse callbacks move the joint's connected anchor, not the picture. OnMouseDown
 * accepts the press, OnMouseDrag turns the pointer into an anchor, and Release ends the drag on
 * mouse up or on disable. The pressed_ flag ties them together: without an accepted press,
 * dragging and releasing do nothing, so an untouched element never changes the swipe setting.
 */
#include "engine/drag/HingeDraggableElement.hpp"

#include <algorithm>

#include "engine/drag/DragPointer.hpp"
#include "engine/session/BookSession.hpp"
#include "input/Input.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "physics2d/Rigidbody2D.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(HingeDraggableElement, "Wendle.Engine.HingeDraggableElement");

void HingeDraggableElement::Fields(host::FieldVisitor& v) {
    v.Field("resetOnDisable", resetOnDisable);
    v.Field("useTouchOffset", useTouchOffset);
    v.Field("axisConstraint", axisConstraint);
    v.Field("clamped", clamped);
    v.Field("min", min);
    v.Field("max", max);
    v.Field("joint", joint);
    v.Field("cam", cam);
    v.Field("position", position);
    v.Field("touchOffset", touchOffset);
}

void HingeDraggableElement::Awake() {
    if (!joint)
        joint = GetComponent<host::HingeJoint2D>();
    if (!joint) {
        host::Log::Error("HingeDraggableElement on '" + GetObject().Name() +
                         "' needs a HingeJoint2D; it drags nothing.");
        return;
    }
    // The anchor is set by hand, so automatic configuration must not replace it. The joint stays
    // off until Start, which moves the anchor to the picture's position.
    joint->autoConfigureConnectedAnchor = false;
    joint->SetEnabled(false);
}

void HingeDraggableElement::OnEnable() {
    // Looked up at each enable, so a picture that was moved under another page meanwhile gets that
    // page's camera.
    camera_ = cam ? cam.Get() : DragPointer::PageOrMainCamera(*this);
}

void HingeDraggableElement::Start() {
    if (!joint)
        return;
    joint->SetEnabled(true);
    host::Vector3 p = GetObject().Position();
    if (resetOnDisable) {
        position = p;
        rotation = GetObject().Rotation();
    }
    joint->SetConnectedAnchor({p.x, p.y});
}

host::Vector3 HingeDraggableElement::DragPoint() const {
    host::Vector3 p = GetObject().Position();
    return useTouchOffset ? p - touchOffset : p;
}

bool HingeDraggableElement::Ignored() const {
    // A second finger only pauses the drag: pressed_ stays set, and the anchor follows again once
    // one finger is left.
    return BookSession::interactionIsDisabled || host::Input::TouchCount() > 1 || !joint;
}

std::optional<host::Vector3> HingeDraggableElement::Pointer() const {
    return DragPointer::WorldPoint(camera_.Get(), host::Input::MousePosition(), GetObject().Position().z);
}

// The mode names the axis that stays free; the other coordinate is taken from the picture's
// present position.
void HingeDraggableElement::Constrain(host::Vector3& p) const {
    host::Vector3 own = GetObject().Position();
    if (axisConstraint == AxisConstrainMode::YAxis)
        p.x = own.x;
    else if (axisConstraint == AxisConstrainMode::XAxis)
        p.y = own.y;
}

void HingeDraggableElement::OnMouseDown() {
    if (Ignored())
        return;
    auto p = Pointer();
    if (!p)
        return;
    BookSession::swipeIsDisabled = true;
    pressed_ = true;
    moved_ = false;
    // Constrained before the offset is taken, so the locked axis gets no offset. With YAxis, a
    // picture at (2, 1) pressed at (2.5, 1.5) gives the point (2, 1.5) and the offset (0, 0.5).
    Constrain(*p);
    if (useTouchOffset) {
        touchOffset = *p - GetObject().Position();
        touchOffset.z = 0;
    }
}

void HingeDraggableElement::OnMouseDrag() {
    if (!pressed_ || Ignored())
        return;
    auto p = Pointer();
    if (!p)
        return;
    if (useTouchOffset) {
        p->x -= touchOffset.x;
        p->y -= touchOffset.y;
    }
    Constrain(*p);
    // The box is in world coordinates and comes after the axis constraint, so it bounds the locked
    // coordinate too: a picture at x 3 with max.x 1 gets its anchor at x 1. If min exceeds max,
    // max wins.
    if (clamped) {
        p->x = std::min(std::max(p->x, min.x), max.x);
        p->y = std::min(std::max(p->y, min.y), max.y);
    }
    joint->SetConnectedAnchor({p->x, p->y});
    moved_ = true;
}

void HingeDraggableElement::Release() {
    if (!pressed_)
        return;
    // Cleared first, so a disable that follows the mouse up finds nothing left to release.
    pressed_ = false;
    BookSession::swipeIsDisabled = BookSession::swipeIsDisabledOnPage;
    if (moved_)
        DragReleases::Record(GetObject());
    moved_ = false;
}

void HingeDraggableElement::OnMouseUp() {
    Release();
}

void HingeDraggableElement::OnDisable() {
    Release();
}

void HingeDraggableElement::OnExitedPage() {
    if (!resetOnDisable || !joint)
        return;
    GetObject().SetPosition(position);
    GetObject().SetRotation(rotation);
    // Speed left from the drag would carry the picture away again, and an anchor left at the last
    // drag point would pull it back there.
    if (auto* body = GetComponent<host::Rigidbody2D>())
        body->SetVelocity({});
    joint->SetConnectedAnchor({position.x, position.y});
}

} // namespace Wendle::Engine
