/*
 * Gives each drag to either this scroll view or its parent. OnBeginDrag makes the choice and keeps
 * it in routeToParent; the later handlers only follow it, so a drag that changes direction halfway
 * does not change receiver.
 */
#include "app/ui/layout/ParentRoutedScrollRect.hpp"

#include <cmath>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(SubScrollRect, "SubScrollRect");
HOST_REGISTER_COMPONENT(ScrollRectNested, "ScrollRectNested");

void ParentRoutedScrollRect::OnInitializePotentialDrag(host::PointerEventData& data) {
    // Both views hear of the press, because the receiver is not settled until OnBeginDrag knows
    // the direction.
    if (auto* parent = parentScrollRect.Get())
        parent->OnInitializePotentialDrag(data);
    ScrollRect::OnInitializePotentialDrag(data);
}

void ParentRoutedScrollRect::OnBeginDrag(host::PointerEventData& data) {
    const float dx = std::abs(data.delta.x), dy = std::abs(data.delta.y);
    // In a vertical-only view a delta of (8, 3) goes to the parent, while (5, 5) stays because the
    // comparison is strict. A view scrolling both ways keeps every drag.
    if (!horizontal && dx > dy)
        routeToParent = true;
    else if (vertical)
        routeToParent = false;
    else
        routeToParent = dx < dy;
    if (routeToParent) {
        if (auto* parent = parentScrollRect.Get())
            parent->OnBeginDrag(data);
    } else {
        ScrollRect::OnBeginDrag(data);
    }
}

void ParentRoutedScrollRect::OnDrag(host::PointerEventData& data) {
    if (routeToParent) {
        if (auto* parent = parentScrollRect.Get())
            parent->OnDrag(data);
    } else {
        ScrollRect::OnDrag(data);
    }
}

void ParentRoutedScrollRect::OnEndDrag(host::PointerEventData& data) {
    if (routeToParent) {
        if (auto* parent = parentScrollRect.Get())
            parent->OnEndDrag(data);
    } else {
        ScrollRect::OnEndDrag(data);
    }
    // Cleared last, since the branch above still needs the flag to send the end where the
    // beginning went.
    routeToParent = false;
}

void SubScrollRect::Fields(host::FieldVisitor& v) {
    ScrollRect::Fields(v);
    v.Field("routeToParent", routeToParent);
}

void SubScrollRect::Awake() {
    ScrollRect::Awake();
    // Searching from this object itself would find this view as its own parent, and routed calls
    // would then recurse without end.
    if (auto* parent = GetObject().Parent())
        parentScrollRect = host::Ref<host::ScrollRect>(parent->GetComponentInParent<host::ScrollRect>());
}

void SubScrollRect::OnScroll(host::PointerEventData& data) {
    auto* parent = parentScrollRect.Get();
    if (parent && (data.scrollDelta.x != 0 || data.scrollDelta.y != 0))
        parent->OnScroll(data);
    else
        ScrollRect::OnScroll(data);
}

void ScrollRectNested::Fields(host::FieldVisitor& v) {
    ScrollRect::Fields(v);
    // Saved as a field here because nothing looks it up, whereas SubScrollRect finds its parent in
    // Awake.
    v.Field("parentScrollRect", parentScrollRect);
    v.Field("routeToParent", routeToParent);
}

} // namespace Orlind::App::Layout
