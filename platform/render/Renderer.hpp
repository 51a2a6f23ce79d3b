#pragma once
#include <string>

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

} // namespace host
