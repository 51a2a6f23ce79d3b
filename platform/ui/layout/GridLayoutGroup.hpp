#pragma once
#include "math/Math.hpp"
#include "ui/layout/LayoutGroup.hpp"

namespace host {

// Children in cells of one size, filled row by row (or column by column) from a start corner. The
// number of columns (or rows) is fixed by the constraint or, when flexible, as many as fit.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Fields(FieldVisitor& v) override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

protected:
    void Awake() override;
    // Sizes the cells (horizontal pass) or places them (vertical pass); subclasses that compute the
    // cell size call it after setting `cellSize`.
    void SetCellsAlongAxis(int axis);

private:
    int Count() const { return constraintCount < 1 ? 1 : constraintCount; }
};

} // namespace host

HOST_ENUM_NAMES(host::GridLayoutGroup::Corner, {host::GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
                {host::GridLayoutGroup::Corner::UpperRight, "UpperRight"},
                {host::GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
                {host::GridLayoutGroup::Corner::LowerRight, "LowerRight"});
HOST_ENUM_NAMES(host::GridLayoutGroup::Axis, {host::GridLayoutGroup::Axis::Horizontal, "Horizontal"},
                {host::GridLayoutGroup::Axis::Vertical, "Vertical"});
HOST_ENUM_NAMES(host::GridLayoutGroup::Constraint, {host::GridLayoutGroup::Constraint::Flexible, "Flexible"},
                {host::GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                {host::GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"});
