#pragma once
#include "objects/Component.hpp"

namespace Wendle::Engine::Graphics {

// Marks a quad that an image effect generated to draw its group's picture.
class ImageEffectsMask : public host::Component {};

} // namespace Wendle::Engine::Graphics
