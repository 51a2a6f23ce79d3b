/*
 * Registers the marker component under its full name; it holds no data.
 */
#include "engine/graphics/ImageEffectsMask.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine::Graphics {

HOST_REGISTER_COMPONENT(ImageEffectsMask, "Wendle.Engine.Graphics.ImageEffectsMask");

} // namespace Wendle::Engine::Graphics
