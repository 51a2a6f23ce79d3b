/*
 * Passes a scroll cell its index and size by calling the IRondelScrollCell components found on the
 * cell object itself, so the concrete cell class need not be known here.
 */
#include "app/ui/scrolling/RondelScrollSendIndexSource.hpp"

#include "app/ui/scrolling/IRondelScrollCell.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"

namespace Orlind::App::Scrolling {

std::shared_ptr<RondelScrollDataSource> RondelScrollSendIndexSource::Instance() {
    static const std::shared_ptr<RondelScrollDataSource> shared = std::make_shared<RondelScrollSendIndexSource>();
    return shared;
}

void RondelScrollSendIndexSource::ProvideData(host::SceneObject& cell, int index, host::Vector2 size) {
    const auto receivers = cell.GetComponents<IRondelScrollCell>();
    if (receivers.empty()) {
        host::Log::Error("The scroll cell " + cell.Name() + " has no receiver for ScrollCellIndex and ScrollCellSize.");
        return;
    }
    // Two passes: with receivers A and B the calls run A index, B index, A size, B size, so every
    // receiver has its index before any gets the size.
    for (auto* receiver : receivers)
        receiver->ScrollCellIndex(index);
    for (auto* receiver : receivers)
        receiver->ScrollCellSize(size);
}

} // namespace Orlind::App::Scrolling
