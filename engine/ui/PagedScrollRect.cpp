/*
 * Picks a page when a drag ends and glides to it. OnBeginDrag notes the time and position,
 * OnEndDrag derives `target` from them and from the scroll position, and Update moves the view
 * only while no drag is on. `target` runs from 0 at the first page to 1 at the last; vertical
 * scroll positions run the other way, so they are flipped when read and when written.
 */
#include "engine/ui/PagedScrollRect.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"
#include "ui/UiNumbers.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PagedScrollRect, "Wendle.Engine.PagedScrollRect");

void PagedScrollRect::Fields(host::FieldVisitor& v) {
    ScrollRect::Fields(v);
    v.Field("numberOfPages", numberOfPages);
    v.Field("dragTimeThreshold", dragTimeThreshold);
    v.Field("dragDistanceThreshold", dragDistanceThreshold);
}

void PagedScrollRect::Awake() {
    ScrollRect::Awake();
    const std::string owner = "PagedScrollRect on '" + GetObject().Name() + "'";
    host::ui::CheckField(dragTimeThreshold, 0.5f, owner, "dragTimeThreshold");
    host::ui::CheckField(dragDistanceThreshold, 50, owner, "dragDistanceThreshold");
}

void PagedScrollRect::OnBeginDrag(host::PointerEventData& data) {
    ScrollRect::OnBeginDrag(data);
    dragging = true;
    dragTime = static_cast<float>(host::Clock::TimeSinceLevelLoad());
    // The drag goes on after the message: with both directions on it is measured along x, with
    // both off along y.
    if (horizontal == vertical)
        host::Log::Error("Choose either horizontal or vertical mode.");
    dragStartPosition = UsesX() ? data.position.x : data.position.y;
}

void PagedScrollRect::OnEndDrag(host::PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    const float p = UsesX() ? HorizontalNormalizedPosition() : 1 - VerticalNormalizedPosition();
    const int last = std::max(numberOfPages - 1, 0);
    // Halves go to the even page.
    double scaled = std::clamp(static_cast<double>(p) * last, -1e6, 1e6);
    // With 5 pages a position of 0.6 scales to 2.4 and gives page 2. The earlier clamp keeps the
    // conversion to int in range, and a NaN falls back to page 0.
    int page = static_cast<int>(std::nearbyint(std::isfinite(scaled) ? scaled : 0));
    const float now = UsesX() ? data.position.x : data.position.y;
    const float moved = now - dragStartPosition;
    const float elapsed = static_cast<float>(host::Clock::TimeSinceLevelLoad()) - dragTime;
    // The flick steps from the page nearest at release, not from the page where the drag began.
    if (elapsed < dragTimeThreshold && std::abs(moved) > dragDistanceThreshold) {
        // Left (horizontal) or up (vertical) turns to the next page.
        const bool forward = UsesX() ? moved < 0 : moved > 0;
        page += forward ? 1 : -1;
    }
    // Fewer than two pages would mean dividing by zero. With 5 pages, page 3 gives 0.75, and a
    // flick beyond either end stays on the end page.
    target = numberOfPages < 2 ? 0 : static_cast<float>(std::clamp(page, 0, last)) / static_cast<float>(last);
    dragging = false;
}

void PagedScrollRect::Update() {
    if (dragging)
        return;
    // At 60 frames a second each frame covers about a sixth of the distance left, so the glide
    // slows as it nears the page; the upper limit prevents overshooting after a long frame.
    const float share = std::clamp(static_cast<float>(host::Clock::DeltaTime()) * 10, 0.0f, 1.0f);
    if (UsesX()) {
        float p = HorizontalNormalizedPosition();
        SetHorizontalNormalizedPosition(p + (target - p) * share);
    } else {
        float p = VerticalNormalizedPosition();
        SetVerticalNormalizedPosition(p + ((1 - target) - p) * share);
    }
}

} // namespace Wendle::Engine
