#pragma once
#include "math/Rect.hpp"

namespace Wendle::Engine {

// An image-effect camera that follows its page camera: the texture it renders into and its rectangle
// and size.
class IImageEffectsCamera {
public:
    virtual ~IImageEffectsCamera() = default;
    virtual void UpdateTexture(int width, int height) = 0;
    virtual void UpdateCameraRectAndSize(const host::Rect& normalizedRect, float orthographicSize) = 0;
};

} // namespace Wendle::Engine
