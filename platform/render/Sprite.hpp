#pragma once
#include <string>

#include "math/Math.hpp"

namespace host {

class FieldVisitor;

// A picture's size as the interface and renderers read it: pixels, and pixels per world (or canvas) unit.
struct Sprite {
    std::string name;
    Vector2 pixelSize{};
    float pixelsPerUnit = 100;
    // Written {"name", "pixelSize": [w, h], "pixelsPerUnit"} where a scene file names a sprite.
    void Fields(FieldVisitor& v);
    float Aspect() const { return pixelSize.y > 0 ? pixelSize.x / pixelSize.y : 0; }
};

} // namespace host
