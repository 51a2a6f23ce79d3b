/*
 * Sizes square cells from the child count and the padded area, then leaves the placing to the base
 * grid. The order matters: children are collected first, SetLayoutHorizontal computes the cells,
 * and SetLayoutVertical reuses that result without computing it again.
 */
#include "app/ui/layout/CustomGridLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(CustomGridLayoutGroup, "CustomGridLayoutGroup");

void CustomGridLayoutGroup::Fields(host::FieldVisitor& v) {
    GridLayoutGroup::Fields(v);
    v.Field("columns", columns);
    v.Field("rows", rows);
}

// Replaces the base class's collection; inactive children and those without a RectTransform take
// no cell.
void CustomGridLayoutGroup::CalculateLayoutInputHorizontal() {
    std::vector<host::RectTransform*> children;
    for (host::SceneObject* c : GetObject().Children())
        if (c->IsAlive() && c->ActiveSelf())
            if (auto* r = c->GetComponent<host::RectTransform>())
                children.push_back(r);
    SetRectChildren(children);
}

void CustomGridLayoutGroup::ComputeCells() {
    const int n = static_cast<int>(RectChildren().size());
    host::Vector2 size = OwnRect().Size();
    const float w = size.x - padding_.Horizontal(), h = size.y - padding_.Vertical();
    const float nf = static_cast<float>(n);
    // Ceilings of counts near whole numbers, kept within int.
    auto ceilCount = [](double v) { return host::ui::ClampToInt(static_cast<float>(std::ceil(v)), 0, 1 << 30); };
    // At least 1, since the count is a divisor below.
    const int count = std::max(1, constraintCount);
    // Written as a negated comparison so that a NaN width or height also ends here.
    if (n == 0 || !(w > 0) || !(h > 0)) {
        columns = rows = 0;
        cellSize = {0, 0};
        return;
    }
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        // The small subtraction absorbs rounding just above a whole number: 6 children in 3
        // columns stay at 2 rows, while 7 give 2.333 and so 3 rows.
        rows = ceilCount(nf / static_cast<float>(count) - 0.001);
    } else if (constraint == Constraint::FixedRowCount) {
        columns = ceilCount(nf / static_cast<float>(count) - 0.001);
        rows = count;
    } else {
        columns = std::clamp(ceilCount(std::sqrt(static_cast<double>(n)) * w / h), 1, n);
        rows = ceilCount(nf / static_cast<float>(columns) - 0.001);
    }
    // A large constraintCount can round the other count down to 0: 1 child over 2000 gives 0.0005
    // - 0.001, whose ceiling is 0. One row or column is then used, which also keeps the divisions
    // below valid.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // The gaps are taken off before dividing: a width of 320 with 3 columns and spacing 10 leaves
    // 100 per cell. If the height allows 70, the side is 70; gaps wider than the area give 0.
    float across = (w - spacing.x * static_cast<float>(std::max(columns - 1, 0))) / static_cast<float>(columns);
    float down = (h - spacing.y * static_cast<float>(std::max(rows - 1, 0))) / static_cast<float>(rows);
    float side = std::max(0.0f, std::min(across, down));
    cellSize = {side, side};
}

void CustomGridLayoutGroup::SetLayoutHorizontal() {
    ComputeCells();
    SetCellsAlongAxis(0);
}

} // namespace Orlind::App::Layout
