#pragma once
#include <string>

#include "math/Math.hpp"
#include "objects/Component.hpp"

namespace host {

// What draws its object's picture. Nothing is drawn here; the sorting order is kept, by which pictures
// that overlap are ranked (higher on top) within their sorting layer.
class Renderer : public Component {
public:
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    void Fields(FieldVisitor& v) override;
};

// A renderer of a picture, named by `sprite`, tinted by `color`.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};

    void Fields(FieldVisitor& v) override;
};

} // namespace host
