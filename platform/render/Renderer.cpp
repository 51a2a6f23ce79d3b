#include "render/Renderer.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

void Renderer::Fields(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder);
    v.Field("sortingLayerName", sortingLayerName);
}

} // namespace host
