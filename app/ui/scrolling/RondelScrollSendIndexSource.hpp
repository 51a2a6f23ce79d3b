#pragma once
#include <memory>

#include "app/ui/scrolling/RondelScrollDataSource.hpp"

namespace Orlind::App::Scrolling {

// The data source that tells the cell its index ("ScrollCellIndex") and then the size ("ScrollCellSize").
// A cell without a receiver for them is an error of its template (logged).
class RondelScrollSendIndexSource : public RondelScrollDataSource {
public:
    // The one shared instance; it holds no state.
    static std::shared_ptr<RondelScrollDataSource> Instance();

    void ProvideData(host::SceneObject& cell, int index, host::Vector2 size) override;
};

} // namespace Orlind::App::Scrolling
