#pragma once
#include "ui/layout/GridLayoutGroup.hpp"

namespace Orlind::App::Layout {

// A grid of square cells sized to fill the group: the columns and rows come from the constraint (for a
// flexible grid, about as many columns as make square cells of the area's shape), and the cell side is the
// largest that fits both ways. Every active child takes part, whether it asks to be ignored or not.
class CustomGridLayoutGroup : public host::GridLayoutGroup {
public:
    int columns = 0;
    int rows = 0;

    void Fields(host::FieldVisitor& v) override;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    // Columns, rows and the cell size for the children collected last; an empty grid, or an area with no
    // room, gets no columns or rows and empty cells.
    void ComputeCells();
};

} // namespace Orlind::App::Layout
