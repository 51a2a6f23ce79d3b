/*
 * Looks up a cell's JSON entry by data index and passes it to every content receiver on the cell.
 * The sign is tested before the index becomes unsigned.
 */
#include "app/ui/scrolling/RondelScrollArraySource.hpp"

#include "app/ui/scrolling/IRondelScrollCell.hpp"
#include "objects/SceneObject.hpp"

namespace Orlind::App::Scrolling {

void RondelScrollArraySource::ProvideData(host::SceneObject& cell, int index, host::Vector2) {
    if (index < 0 || static_cast<size_t>(index) >= objectsToFill.size())
        return;
    for (auto* receiver : cell.GetComponents<IRondelScrollCellContent>())
        receiver->ScrollCellContent(objectsToFill[static_cast<size_t>(index)]);
}

} // namespace Orlind::App::Scrolling
