#include "render/SpriteRenderer.hpp"

#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(SpriteRenderer, "Host.SpriteRenderer");

} // namespace host
