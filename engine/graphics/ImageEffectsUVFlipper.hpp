#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "render/Camera.hpp"

namespace Wendle::Engine::Graphics {

// On a page camera: sets the global shader value "FlipV" so that image effects sample their textures the
// right way up. Graphics interfaces whose textures start at the top (Metal, Direct3D 11 and 12, Vulkan)
// get 1 while the camera renders to the screen and 0 while it renders into a texture (a page turn), checked
// every frame just before drawing; any other interface gets 0 one frame after the flipper is enabled.
class ImageEffectsUVFlipper : public host::Component {
public:
    bool VIsFlipped() const { return flipped_; }
    host::Ref<host::Camera> cam;
    int ShaderID = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::FrameTask ClearNextFrame();
    void Apply();
    bool flipped_ = false;
    host::EventToken hook_;
};

} // namespace Wendle::Engine::Graphics
