/*
 * Specialises the recycling scroll view for the x axis and shares drags with a parent scroll view.
 * OnBeginDrag decides once who gets the drag, and routeToParent holds that choice for OnDrag and
 * OnEndDrag. While enabled, the view also listens for orientation changes, which end the drag for
 * whichever view has it.
 */
#include "app/ui/scrolling/RondelHorizontalScrollRect.hpp"

#include <cmath>

#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "input/PointerEventData.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/GridLayoutGroup.hpp"
#include "ui/layout/LayoutUtility.hpp"

namespace Orlind::App::Scrolling {

HOST_REGISTER_COMPONENT(RondelHorizontalScrollRect, "RondelHorizontalScrollRect");

using Orientation::DeviceOrientationManager;

void RondelHorizontalScrollRect::Fields(host::FieldVisitor& v) {
    RondelScrollRect::Fields(v);
    v.Field("parentScrollRect", parentScrollRect);
}

void RondelHorizontalScrollRect::Awake() {
    RondelScrollRect::Awake();
    auto* grid = ContentGrid();
    if (grid && grid->constraint != host::GridLayoutGroup::Constraint::FixedRowCount)
        host::Log::Error("RondelHorizontalScrollRect on '" + GetObject().Name() +
                         "': the content's grid must have a fixed row count.");
}

float RondelHorizontalScrollRect::GetSize(host::RectTransform& cell) {
    // The spacing is part of the size, because each further cell moves the content's edge by its
    // width and the gap. With a grid the fixed cell width counts, otherwise the cell's preferred
    // width.
    if (auto* grid = ContentGrid())
        return grid->cellSize.x + ContentSpacing();
    return host::LayoutUtility::GetPreferredWidth(cell) + ContentSpacing();
}

void RondelHorizontalScrollRect::OnEnable() {
    RondelScrollRect::OnEnable();
    host::Ref<RondelHorizontalScrollRect> self(this);
    orientationToken_ = DeviceOrientationManager::ScreenOrientationChanged.Subscribe([self](auto) {
        if (auto* view = self.Get())
            view->OrientationChanged();
    });
    subscribed_ = true;
}

void RondelHorizontalScrollRect::OnDisable() {
    // The flag limits this to a token that a subscription really gave.
    if (subscribed_)
        DeviceOrientationManager::ScreenOrientationChanged.Unsubscribe(orientationToken_);
    subscribed_ = false;
    RondelScrollRect::OnDisable();
}

void RondelHorizontalScrollRect::OrientationChanged() {
    // A turn ends the drag in hand without counting it as a swipe.
    if (routeToParent) {
        host::PointerEventData end;
        if (auto* parent = parentScrollRect.Get())
            parent->OnEndDrag(end);
        routeToParent = false;
    }
    // Goes past this class's OnEndDrag and the swipe rule, so the snap target stays the same.
    CancelDrag();
}

void RondelHorizontalScrollRect::OnInitializePotentialDrag(host::PointerEventData& data) {
    // The direction is not known yet, so both views prepare for the drag.
    if (auto* parent = parentScrollRect.Get())
        parent->OnInitializePotentialDrag(data);
    RondelScrollRect::OnInitializePotentialDrag(data);
}

void RondelHorizontalScrollRect::OnBeginDrag(host::PointerEventData& data) {
    const float dx = std::abs(data.delta.x), dy = std::abs(data.delta.y);
    // In a view that scrolls only along x, a first move of (2, 8) goes to the parent and (8, 2)
    // stays here. Equal parts, such as (5, 5), stay here too.
    routeToParent = (!horizontal && dx > dy) || (!vertical && dx < dy);
    if (routeToParent) {
        if (auto* parent = parentScrollRect.Get())
            parent->OnBeginDrag(data);
    } else {
        RondelScrollRect::OnBeginDrag(data);
    }
}

void RondelHorizontalScrollRect::OnDrag(host::PointerEventData& data) {
    if (routeToParent) {
        if (auto* parent = parentScrollRect.Get())
            parent->OnDrag(data);
    } else {
        RondelScrollRect::OnDrag(data);
    }
}

void RondelHorizontalScrollRect::OnEndDrag(host::PointerEventData& data) {
    if (routeToParent) {
        if (auto* parent = parentScrollRect.Get())
            parent->OnEndDrag(data);
    } else {
        RondelScrollRect::OnEndDrag(data);
    }
    // Cleared after the end was delivered, since the branch above still needs it.
    routeToParent = false;
}

} // namespace Orlind::App::Scrolling
