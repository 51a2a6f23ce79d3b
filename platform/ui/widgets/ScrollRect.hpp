#pragma once
#include "event/Event.hpp"
#include "input/EventInterfaces.hpp"
#include "math/Math.hpp"
#include "math/Rect.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/CanvasUpdate.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {

class RectTransform;
class Scrollbar;

// A view onto content larger (or smaller) than itself: the `content` rect moves inside the view rect (the
// `viewport`, or the scroll view's own rect) by drags, the mouse wheel, its scrollbars and code.
//
// Positions. Along each axis the content's bounds and the view's bounds are taken in the view's own space.
// With H = content size - view size, the normalised position is (view min - content min) / H: 0 shows the
// content's left (bottom) edge at the view's, 1 its right (top) edge. The same relation holds for content
// smaller than the view (H < 0); for content of the view's size (|H| below 0.001) it reads 0 when the content's
// min edge is at or beyond the view's and 1 otherwise. Setting it moves the content to
// view min - position * H.
//
// Movement. `Unrestricted` lets the content go anywhere. `Clamped` keeps it within the view: content at least
// as large as the view covers it, smaller content rests where its pivot puts it (content min = view min +
// (view size - content size) * pivot). `Elastic` allows a pull beyond those bounds while dragging, shown as
// 0.5 * d * V / (V + |d|) for a pull of d over a view of size V (never more than half the view), and brings
// the content back when released by a critically damped return with `elasticity` seconds of smoothing; it
// rests exactly at the bound once within 0.01 units. With `inertia` a released drag coasts: the velocity
// (units per second, a running average over the drag: each frame it moves min(1, 10 * dt) of the way to the
// frame's own speed) decays by `decelerationRate` per second and stops below 1 unit per second. It runs on
// unscaled time in the late step.
//
// The view raises `onValueChanged` with the normalised position in the late step of every frame in which the
// content or view bounds or the content's position changed, and keeps its scrollbars in step (value = the
// normalised position, size = the visible share of the content). A scrollbar's `AutoHide` hides it while the
// content fits the view on its axis; `AutoHideAndExpandViewport` also widens a stretched viewport over it.
//
// The pointer handlers are virtual so that a subclass can take a drag over or pass it on. Drags move the
// content by the pointer's travel in the view's space, so the content is expected to sit in the view
// unscaled.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ICanvasElement,
                   public ILayoutElement,
                   public ILayoutGroup {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    enum class ScrollbarVisibility { Permanent, AutoHide, AutoHideAndExpandViewport };

    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Ref<RectTransform> viewport;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    float horizontalScrollbarSpacing = 0;
    float verticalScrollbarSpacing = 0;
    Event<Vector2> onValueChanged;

    void Fields(FieldVisitor& v) override;

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }
    void SetNormalizedPositionOnAxis(float value, int axis);

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // The rect the content is seen through: the viewport, else the scroll view's own.
    RectTransform* ViewRect() const;
    // Bounds in the view's own space, as of the last update of them.
    Rect ContentBounds() const { return contentBounds_; }
    Rect ViewBounds() const { return viewBounds_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void Rebuild(CanvasUpdate stage) override;
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return -1; }
    float PreferredWidth() const override { return -1; }
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return -1; }
    float PreferredHeight() const override { return -1; }
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return -1; }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Moves the content; an axis that does not scroll keeps its place.
    virtual void SetContentAnchoredPosition(Vector2 position);
    void UpdateBounds();
    // What would bring the content, moved by `delta`, within its bounds (zero when unrestricted).
    Vector2 CalculateOffset(Vector2 delta) const;
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    // Runs the interface's update now when this view has not seen a layout since it was enabled.
    void EnsureLayoutHasRebuilt();
    // The pointer in the view's own space; false when it cannot be placed there.
    bool PointerInView(const PointerEventData& data, Vector2& local) const;
    // A view that moves its content by `offset` on its own (recycled cells) keeps a running drag and the
    // change tracking where they were relative to the content.
    void OffsetDragState(Vector2 offset);
    // How far a pull of `overshoot` beyond the bound shows over a view of `viewSize`.
    static float RubberBand(float overshoot, float viewSize);

private:
    void UpdateScrollbarVisibility();
    void FollowScrollbar(int axis, float value);

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{};
    Vector2 contentStartPosition_{};
    Rect contentBounds_{}, viewBounds_{};
    Rect prevContentBounds_{}, prevViewBounds_{};
    Vector2 prevPosition_{};
    bool hasRebuiltLayout_ = false;
    bool updatingScrollbars_ = false;
    EventToken hToken_, vToken_;
    Ref<Scrollbar> hListened_, vListened_;
};

} // namespace host

HOST_ENUM_NAMES(host::ScrollRect::MovementType, {host::ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                {host::ScrollRect::MovementType::Elastic, "Elastic"},
                {host::ScrollRect::MovementType::Clamped, "Clamped"});
HOST_ENUM_NAMES(host::ScrollRect::ScrollbarVisibility, {host::ScrollRect::ScrollbarVisibility::Permanent, "Permanent"},
                {host::ScrollRect::ScrollbarVisibility::AutoHide, "AutoHide"},
                {host::ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport, "AutoHideAndExpandViewport"});
