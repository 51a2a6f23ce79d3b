#pragma once
#include <vector>

#include "app/ui/scrolling/RondelScrollDataSource.hpp"
#include "json/Json.hpp"

namespace Orlind::App::Scrolling {

// The data source over an array: a cell gets the entry at its data index ("ScrollCellContent"); an index
// outside the array fills nothing.
class RondelScrollArraySource : public RondelScrollDataSource {
public:
    explicit RondelScrollArraySource(std::vector<host::Json> objectsToFill) : objectsToFill(std::move(objectsToFill)) {}

    void ProvideData(host::SceneObject& cell, int index, host::Vector2 size) override;
    const std::vector<host::Json>& Entries() const { return objectsToFill; }

private:
    std::vector<host::Json> objectsToFill;
};

} // namespace Orlind::App::Scrolling
