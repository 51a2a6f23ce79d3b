#pragma once
#include <memory>

#include "engine/cameras/IImageEffectsCamera.hpp"
#include "engine/cameras/PageCameraViewport.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "render/Camera.hpp"
#include "render/Material.hpp"
#include "render/RenderTexture.hpp"

namespace Wendle::Engine::Graphics {

class OrlindImageEffects;

// An image-effect camera on a generated object under a page camera: it renders one image-effects layer (or,
// for the page's filter group, the layer "Image Effects") into a texture of the page view's size, which its
// material shows. The page camera keeps its rectangle, size and texture in step.
class OrlindImageEffectsCamera : public host::Component, public IImageEffectsCamera {
public:
    std::shared_ptr<host::Material> material;
    host::Ref<host::Camera> pageCamera;
    host::Ref<PageCameraViewport> viewport;
    host::Ref<host::Camera> filterCamera;

    // Finds or makes the effect camera of layer n ("Image Effects n") on the page camera of the effect's page
    // and gives its material; none (logged) when the page has no page camera or there is no such layer.
    static void EnsureCameraExistsForMaskOnImageEffectsLayer(OrlindImageEffects& mask,
                                                             std::shared_ptr<host::Material>& material, int layer);
    // Finds or makes the page camera's one filter-group camera and gives its material.
    static void AssureThatCameraExistsForImageEffects(OrlindImageEffects& effect,
                                                      std::shared_ptr<host::Material>& material);
    // The page camera of the page at the root of the component's hierarchy, or nullptr.
    static PageCameraViewport* PageViewportOf(const host::Component& component);

    void UpdateTexture(int width, int height) override;
    void UpdateCameraRectAndSize(const host::Rect& normalizedRect, float orthographicSize) override;
    // The texture this camera made and renders into (empty before the first size arrives).
    const host::RenderTexture& Texture() const { return texture_; }

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetUpForLayer(int layer);
    void SetUpForFilterGroup();
    // Takes the page camera's settings and shows only `layerName`, at `depth`, on a clear background.
    void FollowPageCamera(const char* layerName, float depth);
    host::RenderTexture texture_;
};

} // namespace Wendle::Engine::Graphics
