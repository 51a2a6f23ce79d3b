/*
 * Turns the physics callbacks for enter and exit into chain starts, and adds a distance check that
 * runs in Update. Entering stores the hinge-dragged element, Update measures it each frame while
 * it is stored, and its exit clears it. `onInRangeTriggered` carries the result from frame to
 * frame, so that `onInRange` starts when the range is entered and not on each frame spent inside
 * it.
 */
#include "engine/nodes/physics/TriggerListener2D.hpp"

#include "physics2d/Collider2D.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(TriggerListener2D, "Wendle.Engine.TriggerListener2D");

void TriggerListener2D::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("match", match);
    v.Field("radius", radius);
    v.Field("offset", offset);
    v.Field("onTriggerEnter", onTriggerEnter);
    v.Field("onTriggerExit", onTriggerExit);
    v.Field("onInRange", onInRange);
}

BookMetadata::EngineVersion TriggerListener2D::GetMinimumVersion() const {
    auto base = Listener::GetMinimumVersion();
    // A node with an exit chain needs at least 0.19; one without it keeps the base requirement.
    return onTriggerExit ? BookMetadata::EngineVersion::Max(base, {0, 19}) : base;
}

std::string TriggerListener2D::ToString() const {
    if (!onTriggerEnter && !onTriggerExit && !onInRange)
        return "Connect an action";
    std::string text = "If " + (match ? match->Name() : std::string("anything"));
    if (onTriggerEnter)
        text += " enters";
    if (onTriggerExit)
        text += " exits";
    if (onInRange)
        text += " is in range";
    return text;
}

bool TriggerListener2D::Matches(const host::Collider2D& other) const {
    // Compares object identity, not names; with no `match` set, any collider passes.
    return !match || &other.GetObject() == match.Get();
}

HingeDraggableElement* TriggerListener2D::ElementOf(const host::Collider2D& collider) {
    // The search includes parents, so a collider on a child part still leads to the element that
    // owns it.
    return collider.GetComponentInParent<HingeDraggableElement>();
}

void TriggerListener2D::OnTriggerEnter2D(host::Collider2D& other) {
    if (!Matches(other))
        return;
    // Another collider entering does not take the picture's place.
    if (onInRange)
        if (auto* element = ElementOf(other))
            enteredDraggableElement = element;
    Trigger(onTriggerEnter);
}

void TriggerListener2D::OnTriggerExit2D(host::Collider2D& other) {
    if (!Matches(other))
        return;
    // Only the picture's own collider leaving ends the distance check.
    if (onInRange && enteredDraggableElement && ElementOf(other) == enteredDraggableElement.Get()) {
        enteredDraggableElement = {};
        // Re-arms the check, so that entering again while already in range starts the chain once
        // more.
        onInRangeTriggered = false;
    }
    Trigger(onTriggerExit);
}

void TriggerListener2D::Update() {
    auto* element = enteredDraggableElement.Get();
    if (!element)
        return;
    host::Vector3 own = GetObject().Position();
    host::Vector3 d = host::Vector3{own.x + offset.x, own.y + offset.y, own.z} - element->DragPoint();
    // The comparison is strict: with a radius of 0.5, a distance of 0.4 is in range and exactly
    // 0.5 is not.
    if (d.Magnitude() < radius) {
        if (!onInRangeTriggered) {
            onInRangeTriggered = true;
            Trigger(onInRange);
        }
    } else {
        // Leaving the radius re-arms the check even though the picture is still inside the
        // trigger.
        onInRangeTriggered = false;
    }
}

} // namespace Wendle::Engine
