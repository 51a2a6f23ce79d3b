/*
 * Registers the quad component and visits its layer; its material is not visited.
 */
#include "render/Quad.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Quad, "Host.Quad");

void Quad::Fields(FieldVisitor& v) {
    v.Field("layer", layer);
}

} // namespace host
