#pragma once
#include <array>
#include <cstdint>

#include "event/Event.hpp"
#include "math/Math.hpp"
#include "math/Rect.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace host {

// Properties of a rect that a layout component claims as set by it.
enum class DrivenProperties : uint32_t {
    None = 0,
    AnchoredPositionX = 1 << 1,
    AnchoredPositionY = 1 << 2,
    AnchorMinX = 1 << 3,
    AnchorMinY = 1 << 4,
    AnchorMaxX = 1 << 5,
    AnchorMaxY = 1 << 6,
    SizeDeltaX = 1 << 7,
    SizeDeltaY = 1 << 8,
    PivotX = 1 << 9,
    PivotY = 1 << 10,
    Rotation = 1 << 11,
    Scale = 1 << 12,
    All = 0x1FFE,
};
inline DrivenProperties operator|(DrivenProperties a, DrivenProperties b) {
    return static_cast<DrivenProperties>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool HasAny(DrivenProperties set, DrivenProperties p) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(p)) != 0;
}

enum class RectEdge { Left, Right, Top, Bottom };

// The rectangle of an interface object, placed in its parent's rectangle. Anchors (fractions of the
// parent rectangle) give a reference area; the size is that area's size plus `sizeDelta`; the pivot
// (a fraction of the own rectangle) sits at `anchoredPosition` from the anchors' reference point,
// which is the anchor area's point at the pivot fractions. The object's local x and y follow from these
// and are kept up to date when the parent rectangle changes; a local position set on the object directly
// moves the anchored position with it. Without a parent rect the parent rectangle is empty at the origin.
class RectTransform : public Component {
public:
    RectTransform();

    void Fields(FieldVisitor& v) override;

    Vector2 AnchorMin() const;
    Vector2 AnchorMax() const;
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const;
    Vector2 Pivot() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetPivot(Vector2 v);

    // The edges' distances from the anchors: lower-left corner and upper-right corner.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in the object's own space: its minimum corner is -pivot * size.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    Vector3 LossyScale() const;

    // Size along an axis (0 horizontal, 1 vertical) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors to one edge of the parent, at `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // The rect of the parent object, or nullptr.
    RectTransform* ParentRect() const;

    // Claims by layout components. A claim replaces the claimer's earlier one; None releases it.
    void SetDriven(const Component& by, DrivenProperties properties);
    DrivenProperties Driven() const { return driven_; }
    Ref<Component> DrivenBy() const { return drivenBy_; }

    // Raised after the rectangle's size changed, and only then.
    Event<> sizeChanged;

    // Brings the position and size up to date with the parent (after a reparent or a direct write of the
    // object's local position), ancestors first. Every getter does this first.
    void Refresh() const;
    // The same for this rect alone, taking the parent as up to date.
    void RefreshSelf() const;

    // While one exists, getters refresh only their own rect: for walks that bring a subtree up to date
    // parents first, such as the layout pass, so that deep hierarchies cost no more than their size.
    class ShallowRefreshScope {
    public:
        ShallowRefreshScope();
        ~ShallowRefreshScope();
        ShallowRefreshScope(const ShallowRefreshScope&) = delete;
        ShallowRefreshScope& operator=(const ShallowRefreshScope&) = delete;
    };

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Rect ParentRectNow() const;
    Vector2 ReferencePoint(const Rect& parent) const;
    void SyncSelf(const Rect& parent, Handle parentHandle) const;
    void WriteLocal() const;
    Rect ComputeRect(const Rect& parent) const;
    // After a change of own fields: writes the position, and when the rectangle changed, moves and
    // resizes the rect children, and raises the size notifications.
    void Changed() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};

    // What the position and size were computed from.
    mutable bool applied_ = false;
    mutable Handle parentHandle_{};
    mutable Rect parentRect_{};
    mutable Rect rect_{};
    mutable Vector2 writtenLocal_{};

    // The parent object's rect, found once per parent.
    mutable Ref<RectTransform> parentRectCache_;
    mutable Handle parentCacheHandle_{};

    DrivenProperties driven_ = DrivenProperties::None;
    Ref<Component> drivenBy_;
};

} // namespace host
