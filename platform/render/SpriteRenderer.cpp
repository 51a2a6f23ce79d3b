#include "render/SpriteRenderer.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(SpriteRenderer, "Host.SpriteRenderer");

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("sprite", sprite);
    v.Field("color", color);
}

} // namespace host
