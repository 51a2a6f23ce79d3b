#pragma once
#include "math/Math.hpp"
#include "json/Json.hpp"

namespace Orlind::App::Scrolling {

// What a cell of a recycling scroll view answers: every component of the cell's object that implements it
// gets the calls. They are the cell messages "ScrollCellIndex" (the data index the cell now shows),
// "ScrollCellSize" (the size of the scroll view's own rect) when the cell is filled, and "ScrollCellReturn"
// when it goes back to its pool.
class IRondelScrollCell {
public:
    virtual ~IRondelScrollCell() = default;
    virtual void ScrollCellIndex(int index) = 0;
    virtual void ScrollCellSize(host::Vector2) {}
    virtual void ScrollCellReturn() {}
};

// What a cell filled from an array (the view's `objectsToFill`) answers: the entry for its data index.
class IRondelScrollCellContent {
public:
    virtual ~IRondelScrollCellContent() = default;
    virtual void ScrollCellContent(const host::Json& entry) = 0;
};

} // namespace Orlind::App::Scrolling
