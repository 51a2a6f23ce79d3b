/*
 * Supplies the vertical measure for the scroll logic of the base class, and checks at start-up
 * that a grid in the content has a fixed column count. The check only logs; the view carries on
 * afterwards.
 */
#include "app/ui/scrolling/RondelVerticalScrollRect.hpp"

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/GridLayoutGroup.hpp"
#include "ui/layout/LayoutUtility.hpp"

namespace Orlind::App::Scrolling {

HOST_REGISTER_COMPONENT(RondelVerticalScrollRect, "RondelVerticalScrollRect");

void RondelVerticalScrollRect::Awake() {
    RondelScrollRect::Awake();
    auto* grid = ContentGrid();
    if (grid && grid->constraint != host::GridLayoutGroup::Constraint::FixedColumnCount)
        host::Log::Error("RondelVerticalScrollRect on '" + GetObject().Name() +
                         "': the content's grid must have a fixed column count.");
}

float RondelVerticalScrollRect::GetSize(host::RectTransform& cell) {
    // In a grid the cell itself is not measured: a cellSize.y of 80 with a spacing of 10 gives 90
    // for each cell. Without a grid, heights may differ from cell to cell.
    if (auto* grid = ContentGrid())
        return grid->cellSize.y + ContentSpacing();
    return host::LayoutUtility::GetPreferredHeight(cell) + ContentSpacing();
}

} // namespace Orlind::App::Scrolling
