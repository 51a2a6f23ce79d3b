/*
 * Keeps the global "FlipV" value in step with the graphics interface and the camera's target.
 * OnEnable either hooks Apply into the Render phase or starts a task that clears the value once,
 * and OnDisable undoes both.
 */
#include "engine/graphics/ImageEffectsUVFlipper.hpp"

#include "device/Device.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/Shader.hpp"
#include "runtime/Runtime.hpp"

namespace Wendle::Engine::Graphics {

HOST_REGISTER_COMPONENT(ImageEffectsUVFlipper, "Wendle.Engine.Graphics.ImageEffectsUVFlipper");

namespace {
bool TexturesStartAtTheTop(host::GraphicsDeviceType type) {
    using T = host::GraphicsDeviceType;
    return type == T::Metal || type == T::Direct3D11 || type == T::Direct3D12 || type == T::Vulkan;
}
} // namespace

void ImageEffectsUVFlipper::OnEnable() {
    ShaderID = host::Shader::PropertyToID("FlipV");
    if (TexturesStartAtTheTop(host::Device::GraphicsDevice())) {
        flipped_ = true;
        cam = GetComponent<host::Camera>();
        // The hook holds a Ref instead of a bare pointer and tests it on each call, so a destroyed
        // or disabled flipper writes nothing.
        host::Ref<ImageEffectsUVFlipper> self(this);
        hook_ = host::Runtime::Current().AddHook(host::FramePhase::Render, [self] {
            if (auto* flipper = self.Get(); flipper && flipper->IsActiveAndEnabled())
                flipper->Apply();
        });
    } else {
        flipped_ = false;
        StartTask(ClearNextFrame());
    }
}

void ImageEffectsUVFlipper::Apply() {
    if (host::Camera* c = cam.Get())
        host::Shader::SetGlobalFloat(ShaderID, c->targetTexture.IsAlive() ? 0.f : 1.f);
}

host::FrameTask ImageEffectsUVFlipper::ClearNextFrame() {
    co_await host::NextFrameWait{};
    host::Shader::SetGlobalFloat(ShaderID, 0);
}

void ImageEffectsUVFlipper::OnDisable() {
    if (host::Runtime::Exists())
        host::Runtime::Current().RemoveHook(host::FramePhase::Render, hook_);
    flipped_ = false;
    // The value is global, so a 1 left behind would still reach shaders after this flipper stops.
    host::Shader::SetGlobalFloat(ShaderID, 0);
}

} // namespace Wendle::Engine::Graphics
