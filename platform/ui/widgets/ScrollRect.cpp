/*
 * Scrolls a content rect inside a view rect by changing the content's anchored position, with both
 * rects compared in the view's own space. Drags, the wheel, scrollbar listeners and LateUpdate
 * work out new positions; CalculateOffset reads cached bounds, so UpdateBounds has to run before
 * it. Drag handlers only place the content, while measuring its speed, coasting, the elastic
 * return and the change event belong to LateUpdate, which compares against what UpdatePrevData
 * saved last. Scrollbars are both written to and listened to, and a flag keeps one from feeding
 * the other.
 */
#include "ui/widgets/ScrollRect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "log/Log.hpp"
#include "math/SmoothDamp.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"
#include "ui/RectTransform.hpp"
#include "ui/RectTransformUtility.hpp"
#include "ui/UiNumbers.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/widgets/Scrollbar.hpp"

namespace host {

HOST_REGISTER_COMPONENT(ScrollRect, "Host.ScrollRect");

namespace {

constexpr float kEqualSize = 0.001f;
// Serves twice: as the distance at which an elastic return snaps to its bound, and as the slack
// before content counts as too large for the view.
constexpr float kRestDistance = 0.01f;
constexpr float kStopSpeed = 1;

// These three helpers let the same code run for both axes: 0 is x, anything else is y.
float Min(const Rect& r, int axis) {
    return axis == 0 ? r.xMin() : r.yMin();
}
float Max(const Rect& r, int axis) {
    return axis == 0 ? r.xMax() : r.yMax();
}
float Size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

} // namespace

// The result keeps the sign of the overshoot. A pull of 100 over a view of 400 shows as 0.5 * 100
// * 400 / 500 = 40. The early return also avoids 0 / 0 for an empty view with no pull.
float ScrollRect::RubberBand(float overshoot, float viewSize) {
    if (viewSize <= 0)
        return 0;
    return 0.5f * overshoot * viewSize / (viewSize + std::abs(overshoot));
}

// Both stored positions must shift together. Without the first, the next OnDrag would undo the
// caller's move, as it places the content from the drag's start; without the second, LateUpdate
// would take the jump for drag speed.
void ScrollRect::OffsetDragState(Vector2 offset) {
    contentStartPosition_ = contentStartPosition_ + offset;
    prevPosition_ = prevPosition_ + offset;
}

// Only settings are visited; velocity, drag state and cached bounds are runtime state that
// OnEnable, OnDisable and the layout pass set up again.
void ScrollRect::Fields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("movementType", movementType);
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
    v.Field("viewport", viewport);
    v.Field("horizontalScrollbar", horizontalScrollbar);
    v.Field("verticalScrollbar", verticalScrollbar);
    v.Field("horizontalScrollbarVisibility", horizontalScrollbarVisibility);
    v.Field("verticalScrollbarVisibility", verticalScrollbarVisibility);
    v.Field("horizontalScrollbarSpacing", horizontalScrollbarSpacing);
    v.Field("verticalScrollbarSpacing", verticalScrollbarSpacing);
}

void ScrollRect::Awake() {
    const std::string owner = "ScrollRect on '" + GetObject().Name() + "'";
    ui::CheckField(elasticity, 0.1f, owner, "elasticity");
    ui::CheckField(scrollSensitivity, 1, owner, "scrollSensitivity");
    ui::CheckField(horizontalScrollbarSpacing, 0, owner, "horizontalScrollbarSpacing");
    ui::CheckField(verticalScrollbarSpacing, 0, owner, "verticalScrollbarSpacing");
    // Written as a negated range test so that NaN, which fails both comparisons, is replaced too.
    // A rate above 1 would make a coasting content speed up.
    if (!(decelerationRate >= 0 && decelerationRate <= 1)) {
        Log::Error(owner + ": 'decelerationRate' must be from 0 to 1; 0.135 is used.");
        decelerationRate = 0.135f;
    }
    if (elasticity < 0)
        elasticity = 0;
}

// Can return null when there is neither a viewport nor a RectTransform on this object, so callers
// check it.
RectTransform* ScrollRect::ViewRect() const {
    if (auto* v = viewport.Get())
        return v;
    return GetObject().GetComponent<RectTransform>();
}

void ScrollRect::OnEnable() {
    // The listeners hold a Ref rather than a raw pointer and look it up on each call, so a value
    // change that arrives after this component is gone does nothing.
    Ref<ScrollRect> self(this);
    if (auto* h = horizontalScrollbar.Get()) {
        // Remembers which bar was subscribed to, because the public field may name another bar by
        // the time OnDisable unsubscribes.
        hListened_ = horizontalScrollbar;
        hToken_ = h->onValueChanged.Subscribe([self](float value) {
            if (auto* s = self.Get())
                s->FollowScrollbar(0, value);
        });
    }
    if (auto* vb = verticalScrollbar.Get()) {
        vListened_ = verticalScrollbar;
        vToken_ = vb->onValueChanged.Subscribe([self](float value) {
            if (auto* s = self.Get())
                s->FollowScrollbar(1, value);
        });
    }
    // Until Rebuild has run for this enabling, sizes may not be settled; EnsureLayoutHasRebuilt
    // reads this flag to force an update when a position is needed sooner.
    hasRebuiltLayout_ = false;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*this);
    if (auto* r = GetObject().GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*r);
}

void ScrollRect::OnDisable() {
    if (auto* h = hListened_.Get())
        h->onValueChanged.Unsubscribe(hToken_);
    if (auto* vb = vListened_.Get())
        vb->onValueChanged.Unsubscribe(vToken_);
    hListened_.Reset();
    vListened_.Reset();
    // Ending the drag here means later OnDrag calls are ignored until a new OnBeginDrag, even if
    // the view is enabled again while the button is still down.
    dragging_ = false;
    velocity_ = {};
    hasRebuiltLayout_ = false;
    if (auto* r = GetObject().GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*r);
}

// Ignores changes that come from UpdateScrollbars itself; otherwise writing a bar's state could
// move the content it was read from.
void ScrollRect::FollowScrollbar(int axis, float value) {
    if (!updatingScrollbars_)
        SetNormalizedPositionOnAxis(value, axis);
}

// The second test prevents starting a canvas update from inside a layout pass that is already
// running.
void ScrollRect::EnsureLayoutHasRebuilt() {
    if (!hasRebuiltLayout_ && !CanvasUpdateRegistry::IsRebuildingLayout())
        CanvasUpdateRegistry::ForceUpdateCanvases();
}

// Waits for the stage after layout, when the rects have their sizes. Saving the state last makes
// it the baseline for LateUpdate's change test.
void ScrollRect::Rebuild(CanvasUpdate stage) {
    if (stage != CanvasUpdate::PostLayout)
        return;
    UpdateBounds();
    UpdateScrollbars({});
    UpdatePrevData();
    hasRebuiltLayout_ = true;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    viewBounds_ = view ? view->GetRect() : Rect{};
    RectTransform* c = content.Get();
    if (!c || !view) {
        contentBounds_ = {};
        return;
    }
    // All four corners are taken into the view's space and enclosed in an upright box, so content
    // rotated against the view still gets usable bounds. The extremes start reversed so that the
    // first corner replaces them.
    auto corners = c->GetWorldCorners();
    const SceneObject& vo = view->GetObject();
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const Vector3& w : corners) {
        Vector3 p = vo.InverseTransformPoint(w);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    contentBounds_ = {minX, minY, maxX - minX, maxY - minY};
}

// Works from the cached bounds, so `delta` has to be measured from where the content was when they
// were taken. An axis that does not scroll gives 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted || !content)
        return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical))
            continue;
        float min = Min(contentBounds_, axis) + vec::Axis(delta, axis);
        float max = Max(contentBounds_, axis) + vec::Axis(delta, axis);
        float viewMin = Min(viewBounds_, axis), viewMax = Max(viewBounds_, axis);
        float contentSize = Size(contentBounds_, axis), viewSize = Size(viewBounds_, axis);
        float o = 0;
        // Content that covers the view can leave a gap on one side at most, so one branch is
        // enough. With a view of 0 to 100 and content from 20 to 220, the gap at the min edge
        // gives an offset of -20.
        if (contentSize >= viewSize) {
            if (min > viewMin)
                o = viewMin - min;
            else if (max < viewMax)
                o = viewMax - max;
        } else {
            // For a view of 0 to 100, content of size 40 and pivot 0.5, rest is 0 + 60 * 0.5 = 30.
            // There is no free range here: any other place gives a non-zero offset.
            float rest = viewMin + (viewSize - contentSize) * vec::Axis(content->Pivot(), axis);
            o = rest - min;
        }
        vec::SetAxis(offset, axis, o);
    }
    return offset;
}

Vector2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    Vector2 out{};
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Size(contentBounds_, axis) - Size(viewBounds_, axis);
        float viewMin = Min(viewBounds_, axis), contentMin = Min(contentBounds_, axis);
        float n;
        // Sizes this close would make the division below blow up, so the answer is just one end or
        // the other.
        if (std::abs(hidden) < kEqualSize)
            n = contentMin >= viewMin - kEqualSize ? 0.0f : 1.0f;
        else
            n = (viewMin - contentMin) / hidden;
        vec::SetAxis(out, axis, n);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

// The value is not clamped, so 1.2 places the content past its bound. This sets the position
// directly rather than through SetContentAnchoredPosition, so it also moves an axis whose
// scrolling is off and skips a subclass's override. Non-finite values are ignored.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(value))
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float hidden = Size(contentBounds_, axis) - Size(viewBounds_, axis);
    // With view min 0, view size 100 and content size 300, a value of 0.25 wants the content's min
    // edge at 0 - 0.25 * 200 = -50. When the sizes are equal, any value lines up the min edges.
    float wantedMin = Min(viewBounds_, axis) - value * hidden;
    float move = wantedMin - Min(contentBounds_, axis);
    if (std::abs(move) < 1e-5f)
        return;
    Vector2 p = c->AnchoredPosition();
    vec::SetAxis(p, axis, vec::Axis(p, axis) + move);
    c->SetAnchoredPosition(p);
    // Dragging from here starts at the new place.
    vec::SetAxis(velocity_, axis, 0);
    UpdateBounds();
}

// Drags, the wheel and LateUpdate all move the content through here, so an override sees those
// moves. Non-finite positions are dropped, and bounds are refreshed only after a real change.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    Vector2 now = c->AnchoredPosition();
    if (!horizontal)
        position.x = now.x;
    if (!vertical)
        position.y = now.y;
    if (!vec::Finite(position) || position == now)
        return;
    c->SetAnchoredPosition(position);
    UpdateBounds();
}

bool ScrollRect::PointerInView(const PointerEventData& data, Vector2& local) const {
    RectTransform* view = ViewRect();
    if (!view)
        return false;
    // The raycaster that took the press comes first, so a drag keeps using the same camera when
    // the pointer passes over another canvas.
    const GraphicRaycaster* module = data.pointerPressRaycast.module.Get();
    if (!module)
        module = data.pointerCurrentRaycast.module.Get();
    auto p = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position,
                                                                      module ? module->EventCamera() : nullptr);
    if (!p)
        return false;
    local = *p;
    return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != 0)
        return;
    // Pressing stops a coasting content at once, before it is known whether a drag will follow.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != 0 || !IsActiveAndEnabled() || !content)
        return;
    UpdateBounds();
    // If the pointer cannot be placed in the view, `dragging_` stays false and the following
    // OnDrag calls do nothing.
    if (!PointerInView(data, pointerStartLocal_))
        return;
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != 0 || !IsActiveAndEnabled() || !content)
        return;
    Vector2 local;
    if (!PointerInView(data, local))
        return;
    UpdateBounds();
    // Measured from the drag's start rather than added up per event, so no error builds up and the
    // content comes back when the pointer does.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // This puts the content at its bound, which is the final answer when clamped. Elastic movement
    // then lets part of the pull show again: with an offset of -100 in a view of 400, RubberBand
    // gives -40, and subtracting it leaves the content 40 past the bound.
    position = position + offset;
    if (movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis) {
            float o = vec::Axis(offset, axis);
            if (o != 0)
                vec::SetAxis(position, axis, vec::Axis(position, axis) - RubberBand(o, Size(viewBounds_, axis)));
        }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != 0)
        return;
    // The velocity is kept, as LateUpdate uses it to coast from here.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content)
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // A view that scrolls one way takes the larger turn of the wheel along that way.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y))
            delta.y = delta.x;
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x))
            delta.x = delta.y;
        delta.y = 0;
    }
    // Turning the wheel away from the user shows what lies above (or to the left).
    Vector2 position = content->AnchoredPosition() - delta * scrollSensitivity;
    // Only clamped movement is corrected here. Elastic content may be turned past its bound, and
    // LateUpdate brings it back.
    if (movementType == MovementType::Clamped)
        position = position + CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c)
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float dt = static_cast<float>(Clock::UnscaledDeltaTime());
    Vector2 offset = CalculateOffset({});
    // A frame with no elapsed time is skipped, here and for the drag speed below, which divides by
    // dt.
    if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float p = vec::Axis(position, axis), o = vec::Axis(offset, axis), v = vec::Axis(velocity_, axis);
            if (movementType == MovementType::Elastic && o != 0) {
                // A smoothed return only creeps towards its target; snapping makes the offset 0,
                // so the movement and the change events come to an end.
                if (std::abs(o) <= kRestDistance) {
                    p += o;
                    v = 0;
                } else {
                    p = SmoothDamp(p, p + o, v, elasticity, std::numeric_limits<float>::infinity(), dt);
                }
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second, however many frames that took. A
                // rate of 0 stops the content at once.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < kStopSpeed)
                    v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
            vec::SetAxis(position, axis, p);
            vec::SetAxis(velocity_, axis, v);
        }
        if (movementType == MovementType::Clamped) {
            UpdateBounds();
            // The offset taken earlier was for the old position, so the new one is checked again.
            // An axis that had to be pulled back loses its velocity, which ends coasting at the
            // edge.
            Vector2 back = CalculateOffset(position - c->AnchoredPosition());
            position = position + back;
            for (int axis = 0; axis < 2; ++axis)
                if (vec::Axis(back, axis) != 0)
                    vec::SetAxis(velocity_, axis, 0);
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Must run before UpdatePrevData, which overwrites the previous position. With dt 0.02, a
        // move of 10 units is a speed of 500 and the share is 0.2, so a velocity of 0 becomes 100.
        // Holding the pointer still lets the velocity fade before release.
        Vector2 speed = (c->AnchoredPosition() - prevPosition_) * (1.0f / dt);
        float share = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (speed - velocity_) * share;
    }
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(c->AnchoredPosition() == prevPosition_)) {
        UpdateScrollbars(offset);
        onValueChanged.Raise(NormalizedPosition());
        // Saved after the listeners have run, so a position set by a listener counts as already
        // reported and does not raise the event again next frame.
        UpdatePrevData();
    }
    UpdateScrollbarVisibility();
}

void ScrollRect::UpdatePrevData() {
    if (auto* c = content.Get())
        prevPosition_ = c->AnchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    updatingScrollbars_ = true;
    // NormalizedPosition also refreshes the bounds, so the sizes read in the loop are current.
    Vector2 n = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = (axis == 0 ? horizontalScrollbar : verticalScrollbar).Get();
        if (!bar)
            continue;
        float contentSize = Size(contentBounds_, axis);
        // A pull beyond the bound shrinks the handle: content of 1000 in a view of 400 gives 0.4,
        // and with an offset of 50 it gives 350 / 1000 = 0.35. Empty content fills the bar.
        float shown = Size(viewBounds_, axis) - std::abs(vec::Axis(offset, axis));
        bar->SetSize(contentSize > 0 ? shown / contentSize : 1);
        bar->SetValueWithoutNotify(vec::Axis(n, axis));
    }
    updatingScrollbars_ = false;
}

void ScrollRect::UpdateScrollbarVisibility() {
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = (axis == 0 ? horizontalScrollbar : verticalScrollbar).Get();
        auto mode = axis == 0 ? horizontalScrollbarVisibility : verticalScrollbarVisibility;
        if (!bar || mode == ScrollbarVisibility::Permanent)
            continue;
        // The slack keeps rounding from showing a bar: content of 400.005 in a view of 400 still
        // counts as fitting.
        bool needed = Size(contentBounds_, axis) > Size(viewBounds_, axis) + kRestDistance;
        if (bar->GetObject().ActiveSelf() != needed)
            bar->GetObject().SetActive(needed);
    }
}

void ScrollRect::SetLayoutHorizontal() {
    // A stretched viewport child gives room to a shown vertical scrollbar that expands it when hidden.
    RectTransform* view = viewport.Get();
    Scrollbar* bar = verticalScrollbar.Get();
    // The viewport must be a direct child, since the size set below is meant relative to this
    // object's own rect.
    if (!view || !bar || verticalScrollbarVisibility != ScrollbarVisibility::AutoHideAndExpandViewport ||
        view->GetObject().Parent() != &GetObject())
        return;
    auto* barRect = bar->GetObject().GetComponent<RectTransform>();
    // A shown bar 20 wide with spacing -3 takes 17 from the viewport's width; a hidden one takes
    // nothing. The vertical bar is the one that costs width.
    float width = bar->GetObject().ActiveSelf() && barRect ? barRect->Size().x + verticalScrollbarSpacing : 0;
    view->SetSizeDelta({-width, view->SizeDelta().y});
}

// Does the same for height with the horizontal bar, but without an early return, because the
// bounds have to be refreshed at the end whether or not the viewport was resized.
void ScrollRect::SetLayoutVertical() {
    RectTransform* view = viewport.Get();
    Scrollbar* bar = horizontalScrollbar.Get();
    if (view && bar && horizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport &&
        view->GetObject().Parent() == &GetObject()) {
        auto* barRect = bar->GetObject().GetComponent<RectTransform>();
        float height = bar->GetObject().ActiveSelf() && barRect ? barRect->Size().y + horizontalScrollbarSpacing : 0;
        view->SetSizeDelta({view->SizeDelta().x, -height});
    }
    UpdateBounds();
}

} // namespace host
