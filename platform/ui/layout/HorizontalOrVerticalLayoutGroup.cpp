/*
 * Measures and places children in a row or a column with the same code, told apart by isVertical.
 * CalcAlongAxis turns the child sizes into the group's totals, padding included, and
 * SetChildrenAlongAxis turns those totals and the group's real size into positions. Placement on
 * an axis therefore relies on that axis's input pass having run before it.
 */
#include "ui/layout/HorizontalOrVerticalLayoutGroup.hpp"

#include <algorithm>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"
#include "ui/layout/HorizontalLayoutGroup.hpp"
#include "ui/layout/LayoutUtility.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"

namespace host {

HOST_REGISTER_COMPONENT(HorizontalLayoutGroup, "Host.HorizontalLayoutGroup");
HOST_REGISTER_COMPONENT(VerticalLayoutGroup, "Host.VerticalLayoutGroup");

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("spacing", spacing);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childScaleWidth", childScaleWidth);
    v.Field("childScaleHeight", childScaleHeight);
    v.Field("reverseArrangement", reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::Awake() {
    CheckPadding();
    ui::CheckField(spacing, 0, "Layout group on '" + GetObject().Name() + "'", "spacing");
}

HorizontalOrVerticalLayoutGroup::ChildSize
HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand) const {
    float min, preferred, flexible;
    // Without size control the current size is both minimum and preferred, so sharing the space
    // never makes the slot smaller than the child.
    if (!controlSize) {
        min = vec::Axis(child.Size(), axis);
        preferred = min;
        flexible = 0;
    } else {
        auto sizes = LayoutUtility::GetSizes(child, axis);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    }
    // This is a floor, so a child with flexible 3 keeps it and gets three times the extra space of
    // one raised from 0 to 1.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
    return {min, preferred, flexible};
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the children do not follow this axis: a row (isVertical false) on axis 1 gives
    // false != true, so the tallest child counts instead of the sum.
    bool across = isVertical != (axis == 1);
    auto children = RectChildren();
    sizes_[axis].clear();
    for (auto* child : children) {
        auto cs = ChildSizes(*child, axis, control, expand);
        // Stored unscaled, because placement applies the scale itself.
        sizes_[axis].push_back(cs);
        float min = cs.min, preferred = cs.preferred, flexible = cs.flexible;
        float scale = useScale ? vec::Axis(child->GetObject().LocalScale(), axis) : 1;
        min *= scale;
        preferred *= scale;
        // Flexible is scaled too so that the slots use up the surplus exactly. With flexible 1,
        // scale 0.5 and surplus 100, the multiplier is 100 / 0.5 = 200, and the child's size of
        // 200 takes up 100.
        flexible *= scale;
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after each child, one too many. Padding 10, two children of 50 and
    // spacing 5 give 10 + 55 + 55 - 5 = 115; with no children the total is just the padding.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = vec::Axis(OwnRect().Size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool across = isVertical != (axis == 1);
    auto children = RectChildren();
    // A copy, so reversing it below leaves the stored sizes in child order for a later placement.
    std::vector<ChildSize> sizes = sizes_[axis];
    if (sizes.size() != children.size()) { // a child went since the input pass
        sizes.clear();
        for (auto* child : children)
            sizes.push_back(ChildSizes(*child, axis, control, expand));
    }
    if (reverseArrangement) {
        std::reverse(children.begin(), children.end());
        std::reverse(sizes.begin(), sizes.end());
    }

    if (across) {
        float inner = size - (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
        for (size_t i = 0; i < children.size(); ++i) {
            RectTransform* child = children[i];
            auto [min, preferred, flexible] = sizes[i];
            float scale = useScale ? vec::Axis(child->GetObject().LocalScale(), axis) : 1;
            // The inner max keeps the upper bound from dropping below min, which std::clamp
            // requires. With size 100, inner 80, min 20 and preferred 50, a child gets 50, or 80
            // when it is flexible.
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = StartOffset(axis, required * scale);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                float offsetInCell = (required - vec::Axis(child->Size(), axis)) * alignment;
                SetChildPositionAlongAxis(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? static_cast<float>(padding_.left) : static_cast<float>(padding_.top);
    float flexibleMultiplier = 0;
    float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        // Nothing can absorb the surplus, so the whole row moves by the alignment. The padding is
        // taken off here because StartOffset adds it again.
        if (TotalFlexible(axis) == 0)
            pos = StartOffset(axis, TotalPreferred(axis) - (axis == 0 ? padding_.Horizontal() : padding_.Vertical()));
        else if (TotalFlexible(axis) > 0)
            flexibleMultiplier = surplus / TotalFlexible(axis);
    }
    float minMaxLerp = 0;
    // How far children grow from minimum to preferred: totals of 100 and 300 in a size of 200 give
    // 0.5. Equal totals skip the division by zero and leave 0.
    if (TotalMin(axis) != TotalPreferred(axis))
        minMaxLerp = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        auto [min, preferred, flexible] = sizes[i];
        float scale = useScale ? vec::Axis(child->GetObject().LocalScale(), axis) : 1;
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize, scale);
        } else {
            // A child of 40 in a slot of 100 with alignment 0.5 starts 30 into the slot.
            float offsetInCell = (childSize - vec::Axis(child->Size(), axis)) * alignment;
            SetChildPositionAlongAxis(*child, axis, pos + offsetInCell, scale);
        }
        pos += childSize * scale + spacing;
    }
}

} // namespace host
