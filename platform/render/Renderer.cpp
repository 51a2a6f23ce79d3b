/*
 * Hands a renderer's sorting order, layer name and layer id to a field visitor.
 */
#include "render/Renderer.hpp"

#include "registry/FieldVisitor.hpp"

namespace host {

void Renderer::Fields(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingLayerID", sortingLayerID);
}

} // namespace host
