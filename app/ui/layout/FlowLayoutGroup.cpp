/*
 * Arranges children in wrapping rows with two similar walks: Measure adds up the sizes the group
 * asks for, and Place positions the children. Row breaks depend on the rect's current width, so
 * each input pass measures afresh instead of reusing an earlier result, and each measurement sets
 * the inputs of both axes.
 */
#include "app/ui/layout/FlowLayoutGroup.hpp"

#include <algorithm>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"
#include "ui/layout/LayoutUtility.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(FlowLayoutGroup, "FlowLayoutGroup");

using host::LayoutUtility;

void FlowLayoutGroup::Fields(host::FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("m_Spacing", m_Spacing);
}

void FlowLayoutGroup::Awake() {
    CheckPadding();
    host::ui::CheckField(m_Spacing, {}, "FlowLayoutGroup on '" + GetObject().Name() + "'", "m_Spacing");
}

void FlowLayoutGroup::SetSpacing(host::Vector2 s) {
    // An invalid or unchanged spacing returns before SetDirty, so it neither alters the field nor
    // asks for a new layout.
    if (!host::ui::ValidNumber(s) || s == m_Spacing)
        return;
    m_Spacing = s;
    SetDirty();
}

void FlowLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    Measure();
}

void FlowLayoutGroup::CalculateLayoutInputVertical() {
    Measure();
}

void FlowLayoutGroup::Measure() {
    const float width = OwnRect().Size().x;
    const float ph = padding_.Horizontal(), pv = padding_.Vertical(), sx = m_Spacing.x, sy = m_Spacing.y;
    float rowWidth = ph, rowMinWidth = ph, widestPreferred = ph, widestMin = ph;
    float rowFlexible = 0, largestFlexible = 0;
    // Row heights start at one spacing because each child's height is counted with the gap below
    // it; the gap under the last row comes off after the loop.
    float rowPreferredHeight = sy, rowMinHeight = sy, preferredHeights = pv, minHeights = pv;
    auto children = RectChildren();
    for (auto* child : children) {
        auto w = LayoutUtility::GetSizes(*child, 0);
        auto h = LayoutUtility::GetSizes(*child, 1);
        largestFlexible = std::max(largestFlexible, rowFlexible);
        // With width 100, no padding, spacing 10 and children 40 wide, the row stands at 50 and
        // then 100, and the third child would make 140, so it opens a new row.
        if (rowWidth + w.preferred > width) {
            preferredHeights += rowPreferredHeight;
            minHeights += rowMinHeight;
            rowWidth = ph + w.preferred;
            rowMinWidth = ph;
            rowFlexible = 0;
            rowPreferredHeight = sy;
            rowMinHeight = sy;
        } else {
            rowWidth += w.preferred + sx;
            rowMinWidth += w.min + sx;
            rowFlexible += w.flexible;
            widestPreferred = std::max(widestPreferred, rowWidth);
            widestMin = std::max(widestMin, rowMinWidth);
        }
        rowPreferredHeight = std::max(rowPreferredHeight, h.preferred + sy);
        rowMinHeight = std::max(rowMinHeight, h.min + sy);
    }
    float preferredTotal = preferredHeights, minTotal = minHeights;
    // The last row is still open when the loop ends, so it is added here without its trailing gap:
    // rows 20 and 30 high with spacing 5 give 25 + 35 - 5 = 55. An empty group keeps just its
    // padding.
    if (!children.empty()) {
        preferredTotal = preferredHeights + rowPreferredHeight - sy;
        minTotal = minHeights + rowMinHeight - sy;
        widestPreferred -= sx;
        widestMin -= sx;
    }
    SetLayoutInputForAxis(widestMin, std::max(widestMin, widestPreferred), largestFlexible, 0);
    float height = std::max(minTotal, preferredTotal);
    SetLayoutInputForAxis(height, height, largestFlexible, 1);
}

void FlowLayoutGroup::Place(int axis) {
    const float width = OwnRect().Size().x;
    const float sx = m_Spacing.x, sy = m_Spacing.y;
    float x = static_cast<float>(padding_.left), y = static_cast<float>(padding_.top), rowHeight = sy;
    for (auto* child : RectChildren()) {
        float w = LayoutUtility::GetPreferredSize(*child, 0);
        float h = LayoutUtility::GetPreferredSize(*child, 1);
        rowHeight = std::max(rowHeight, h + sy);
        if (x + w > width - static_cast<float>(padding_.right)) {
            y += rowHeight;
            rowHeight = sy;
            x = static_cast<float>(padding_.left);
        }
        // Both passes repeat the whole walk, but each writes a single axis, so the horizontal pass
        // leaves y and height untouched.
        if (axis == 0)
            SetChildAlongAxis(*child, 0, x, w);
        else
            SetChildAlongAxis(*child, 1, y, h);
        if (x + w <= width)
            x += w + sx;
    }
}

} // namespace Orlind::App::Layout
