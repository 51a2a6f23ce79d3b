#pragma once
#include <vector>

#include "event/Event.hpp"
#include "math/Rect.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {

class RectTransform;

// Space kept free inside a rect's edges, in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return static_cast<float>(left) + static_cast<float>(right); }
    float Vertical() const { return static_cast<float>(top) + static_cast<float>(bottom); }
    void Fields(FieldVisitor& v) {
        v.Field("left", left);
        v.Field("right", right);
        v.Field("top", top);
        v.Field("bottom", bottom);
    }
    bool operator==(const RectOffset&) const = default;
};

// Where content sits in a larger area: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Base of the groups that arrange their children: the active child rects that do not ignore layout, in
// order, and the group's own minimum, preferred and flexible sizes, reported as a layout element.
// Children are placed from the group's top-left corner. A group rebuilds when enabled, disabled, when
// its fields change through the setters and when its own size changes.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    void Fields(FieldVisitor& v) override;

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }
    int LayoutPriority() const override { return 0; }

    // The children collected by the last horizontal input pass that still exist.
    std::vector<RectTransform*> RectChildren() const;
    RectTransform& OwnRect() const;

    // Marks this group's layout for the next layout pass.
    void SetDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Refuses paddings beyond the interface's number bound (logged), keeping none.
    void CheckPadding();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // For subclasses that choose their children by a rule of their own.
    void SetRectChildren(const std::vector<RectTransform*>& children);
    float TotalMin(int axis) const { return totalMin_[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
    // The first position along an axis that puts content of this size where the alignment asks.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Places a child along an axis from the group's left (x) or top (y) edge, with or without its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale = 1);
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale = 1);

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    std::vector<Ref<RectTransform>> rectChildren_;
    float totalMin_[2]{}, totalPreferred_[2]{}, totalFlexible_[2]{};
    EventToken sizeToken_;
};

} // namespace host

HOST_ENUM_NAMES(host::TextAnchor, {host::TextAnchor::UpperLeft, "UpperLeft"},
                {host::TextAnchor::UpperCenter, "UpperCenter"}, {host::TextAnchor::UpperRight, "UpperRight"},
                {host::TextAnchor::MiddleLeft, "MiddleLeft"}, {host::TextAnchor::MiddleCenter, "MiddleCenter"},
                {host::TextAnchor::MiddleRight, "MiddleRight"}, {host::TextAnchor::LowerLeft, "LowerLeft"},
                {host::TextAnchor::LowerCenter, "LowerCenter"}, {host::TextAnchor::LowerRight, "LowerRight"});
