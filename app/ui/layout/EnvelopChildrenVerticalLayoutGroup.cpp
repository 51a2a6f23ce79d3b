/*
 * Takes the greatest preferred height among the children in the vertical input pass, then writes
 * that total to the group's own rect in the vertical set pass.
 */
#include "app/ui/layout/EnvelopChildrenVerticalLayoutGroup.hpp"

#include <algorithm>

#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutUtility.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(EnvelopChildrenVerticalLayoutGroup, "EnvelopChildrenVerticalLayoutGroup");

void EnvelopChildrenVerticalLayoutGroup::CalculateLayoutInputVertical() {
    float tallest = 0;
    for (auto* child : RectChildren())
        tallest = std::max(tallest, host::LayoutUtility::GetPreferredHeight(*child));
    // Children preferring 40, 90 and 60 give 90; no children give 0.
    SetLayoutInputForAxis(tallest, tallest, tallest, 1);
}

void EnvelopChildrenVerticalLayoutGroup::SetLayoutVertical() {
    auto& own = OwnRect();
    own.SetSizeDelta({own.SizeDelta().x, TotalPreferred(1)});
}

} // namespace Orlind::App::Layout
