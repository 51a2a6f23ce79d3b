/*
 * Arranges children in equal cells, filling rows or columns from a chosen corner. The two
 * Calculate methods report the size the grid needs, and SetCellsAlongAxis then sizes the children
 * on axis 0 and positions them on axis 1. Column and row counts come either from the fixed
 * constraint or from how many cells fit in the rect, so the vertical steps rely on a width that is
 * already settled.
 */
#include "ui/layout/GridLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"

namespace host {

HOST_REGISTER_COMPONENT(GridLayoutGroup, "Host.GridLayoutGroup");

namespace {
constexpr int kManyCells = 1 << 30;
// Rounds up, so a partly filled line counts as a line: 7 children in columns of 3 need 3 rows.
int CeilDiv(int n, int d) {
    return d <= 0 ? n : n / d + (n % d > 0 ? 1 : 0);
}
// How many cells of `cell` with `gap` between them fit in `space` (at least 1).
int CellsThatFit(float space, float cell, float gap) {
    // Cells that take up no room would fit without limit and make the division meaningless, so a
    // large count stands in; callers reduce it by the number of children.
    if (cell + gap <= 0)
        return kManyCells;
    // The last cell needs no gap after it, so one gap is added to the space: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3, where 320 / 110 would give only 2. The small extra term
    // keeps float error from losing a cell that fits exactly.
    return std::max(1, ui::ClampToInt(std::floor((space + gap + 0.001f) / (cell + gap)), 1, kManyCells));
}
} // namespace

void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("startCorner", startCorner);
    v.Field("startAxis", startAxis);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
}

void GridLayoutGroup::Awake() {
    std::string owner = "GridLayoutGroup on '" + GetObject().Name() + "'";
    CheckPadding();
    ui::CheckField(cellSize, {100, 100}, owner, "cellSize");
    ui::CheckField(spacing, {}, owner, "spacing");
    if (constraintCount < 1) {
        Log::Error(owner + ": 'constraintCount' must be at least 1; 1 is used.");
        constraintCount = 1;
    }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(RectChildren().size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = Count();
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, Count());
    } else {
        minColumns = 1;
        // Aims at a roughly square grid: 10 children prefer 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    }
    float pad = padding_.Horizontal();
    // Each column brings a gap and the last one is taken off again: 4 columns of 100 with gaps of
    // 10 make 4 * 110 - 10 = 430, plus padding.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(RectChildren().size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, Count());
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = Count();
    } else {
        // Uses the rect's current width, so a width changed after this point leaves the reported
        // height out of date.
        int columns = CellsThatFit(OwnRect().Size().x - padding_.Horizontal(), cellSize.x, spacing.x);
        minRows = CeilDiv(n, columns);
    }
    float space = padding_.Vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    auto children = RectChildren();
    int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; positions come with the vertical pass, when both sizes are known.
        for (auto* child : children) {
            // Both anchors go to the parent's top left corner, so the size delta is the size
            // itself.
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    Vector2 size = OwnRect().Size();
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = Count();
        if (n > cellsX)
            cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = Count();
        if (n > cellsY)
            cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = CellsThatFit(size.x - padding_.Horizontal(), cellSize.x, spacing.x);
        cellsY = CellsThatFit(size.y - padding_.Vertical(), cellSize.y, spacing.y);
    }
    // Relies on the numeric order of the corner values: an odd value starts from the right, and 2
    // or more starts from the bottom. Reordering the enum would break this.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Counts only the cells in use, so alignment works on the visible block: with room for 5
        // columns but 3 children, actualX is 3 and the required width is 3 * 100 + 2 * 10 = 320.
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, perMainAxis)));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x, y;
        // The start axis decides which index runs fastest. With 3 cells per line, child 5 lands at
        // x = 2, y = 1 when filling rows, and at x = 1, y = 2 when filling columns.
        if (startAxis == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the index within the used columns: of 3, column 0 becomes 2.
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

} // namespace host
