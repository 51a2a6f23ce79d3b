#pragma once
#include <string>

#include "math/Math.hpp"

namespace host {

// A picture's size as the interface and renderers read it: pixels, and pixels per world (or canvas) unit.
struct Sprite {
    std::string name;
    Vector2 pixelSize{};
    float pixelsPerUnit = 100;
    float Aspect() const { return pixelSize.y > 0 ? pixelSize.x / pixelSize.y : 0; }
};

} // namespace host
