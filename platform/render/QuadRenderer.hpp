#pragma once
#include "render/Renderer.hpp"

namespace host {

// Draws a unit quad (one by one, about its object's origin) under the object's placement; generated quads
// such as the masks of image effects use it.
class QuadRenderer : public Renderer {
public:
    Bounds GetBounds() const override;
};

} // namespace host
