#pragma once
#include <memory>

#include "objects/Component.hpp"
#include "render/Material.hpp"

namespace host {

// A unit quad on its object, shown with a material in the object's layer.
class Quad : public Component {
public:
    std::shared_ptr<Material> material;
    int layer = 0;
    void Fields(FieldVisitor& v) override;
};

} // namespace host
