#include "render/SpriteRenderer.hpp"

#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(SpriteRenderer, "Host.SpriteRenderer");

void SpriteRenderer::Fields(FieldVisitor& v) {
    v.Field("sprite", spritePath);
    v.Field("color", color);
}

} // namespace host
