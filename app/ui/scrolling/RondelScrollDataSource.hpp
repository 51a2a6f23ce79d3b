#pragma once
#include "math/Math.hpp"

namespace host {
class SceneObject;
}

namespace Orlind::App::Scrolling {

// Fills a cell of a recycling scroll view for its data index; `size` is the scroll view's own rect size.
class RondelScrollDataSource {
public:
    virtual ~RondelScrollDataSource() = default;
    virtual void ProvideData(host::SceneObject& cell, int index, host::Vector2 size) = 0;
};

} // namespace Orlind::App::Scrolling
