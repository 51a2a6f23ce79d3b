/*
 * Provides the cameras that draw an effects layer into a texture, and hands the matching material
 * to the effect that asks. Both static entry points search the page camera's children for one that
 * renders exactly the wanted layer, or else create and set one up, and then have the viewport
 * update. UpdateTexture joins the two sides: the same texture is the camera's target and the
 * material's main texture. It needs filterCamera, which the set-up methods fill in, and a
 * material, and does nothing until both exist.
 */
#include "engine/graphics/OrlindImageEffectsCamera.hpp"

#include <string>

#include "engine/graphics/ImageEffectsUVFlipper.hpp"
#include "engine/graphics/OrlindImageEffects.hpp"
#include "engine/pages/Page.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Layers.hpp"
#include "resources/Resources.hpp"

namespace Wendle::Engine::Graphics {

HOST_REGISTER_COMPONENT(OrlindImageEffectsCamera, "Wendle.Engine.Graphics.OrlindImageEffectsCamera");

namespace {
// A material of its own made from a packaged one.
std::shared_ptr<host::Material> NewMaterial(const char* resource) {
    auto packaged = host::Resources::LoadMaterial(resource);
    // A copy is needed because UpdateTexture writes the main texture into the material: with a
    // shared one, all layers would show the texture written last. A missing resource gives null.
    return packaged ? std::make_shared<host::Material>(*packaged) : nullptr;
}

// Whether the effect camera's own camera renders exactly that layer.
bool RendersOnly(const OrlindImageEffectsCamera& c, uint32_t mask) {
    auto* cam = c.GetComponent<host::Camera>();
    // Equality, not overlap: a camera that draws this layer together with others does not match.
    return cam && cam->cullingMask == mask;
}

// The page camera of the effect's page, or nullptr with a logged error.
PageCameraViewport* PageViewportFor(const OrlindImageEffects& effect) {
    PageCameraViewport* viewport = OrlindImageEffectsCamera::PageViewportOf(effect);
    if (!viewport || !viewport->Cam())
        host::Log::Error("OrlindImageEffects on '" + effect.GetObject().Name() +
                         "': its page has no page camera; the effect is not shown.");
    // A viewport without a camera counts as none, so callers may use Cam() without testing it
    // again.
    return viewport && viewport->Cam() ? viewport : nullptr;
}
} // namespace

PageCameraViewport* OrlindImageEffectsCamera::PageViewportOf(const host::Component& component) {
    // The page is looked for on the root object only, not on the objects in between.
    auto* page = component.GetObject().Root()->GetComponent<Page>();
    return page ? PageCameraViewport::Of(*page) : nullptr;
}

void OrlindImageEffectsCamera::EnsureCameraExistsForMaskOnImageEffectsLayer(OrlindImageEffects& mask,
                                                                            std::shared_ptr<host::Material>& material,
                                                                            int layer) {
    // Cleared first, so that each early return leaves null, which
    // OrlindImageEffects::SetUpRenderer reads as failure. The parameter refers to the caller's own
    // field.
    material = nullptr;
    std::string layerName = OrlindImageEffects::LayerNameOf(layer);
    uint32_t layerMask = host::Layers::GetMask({layerName});
    if (layerMask == 0) {
        host::Log::Error("OrlindImageEffects on '" + mask.GetObject().Name() + "': there is no layer '" + layerName +
                         "'; the effect is not shown.");
        return;
    }
    PageCameraViewport* viewport = PageViewportFor(mask);
    if (!viewport)
        return;
    host::SceneObject& cameraObject = viewport->Cam()->GetObject();
    // The page camera needs just one flipper, however many effect layers it serves.
    if (!cameraObject.GetComponent<ImageEffectsUVFlipper>())
        cameraObject.AddComponent<ImageEffectsUVFlipper>();
    for (auto* c : cameraObject.GetComponentsInChildren<OrlindImageEffectsCamera>(true)) {
        if (!RendersOnly(*c, layerMask))
            continue;
        if (&c->GetObject() == &cameraObject) {
            // An effect camera on the page camera itself would take over its settings: a child replaces it.
            host::Destroy(c);
            break;
        }
        c->GetObject().SetHideFlags(host::HideFlags::DontSave);
        // A replaced material gets this camera's texture only through UpdateTexture, hence the
        // viewport updates that follow.
        if (!c->material || !c->material->IsSupported())
            c->material = NewMaterial("Filter-02");
        material = c->material;
        viewport->UpdateCamera();
        viewport->UpdateEffectCameraTextures();
        return;
    }
    auto& o = host::World::Current().CreateObject("Image Effect Camera " + std::to_string(layer),
                                                  cameraObject.GetScene(), &cameraObject);
    o.SetHideFlags(host::HideFlags::DontSave);
    // The camera component comes first because the set-up looks it up on this object. The material
    // comes last: should OnEnable run while the component is being added, it finds no material and
    // returns before the set-up is complete.
    o.AddComponent<host::Camera>();
    auto& effectCamera = o.AddComponent<OrlindImageEffectsCamera>();
    effectCamera.SetUpForLayer(layer);
    effectCamera.material = NewMaterial("Filter-02");
    material = effectCamera.material;
    viewport->UpdateCamera();
    viewport->UpdateEffectCameraTextures();
}

// The counterpart for the filter group, which uses the single layer "Image Effects" without a
// number. Material, search and creation follow the same pattern as for numbered layers, but the
// camera is registered as the viewport's one filter camera.
void OrlindImageEffectsCamera::AssureThatCameraExistsForImageEffects(OrlindImageEffects& effect,
                                                                     std::shared_ptr<host::Material>& material) {
    material = nullptr;
    PageCameraViewport* viewport = PageViewportFor(effect);
    if (!viewport)
        return;
    host::SceneObject& cameraObject = viewport->Cam()->GetObject();
    // Only a camera of the filter group's own layer is taken: a per-layer camera is not the filter group's.
    uint32_t layerMask = host::Layers::GetMask({"Image Effects"});
    for (auto* c : cameraObject.GetComponentsInChildren<OrlindImageEffectsCamera>(true)) {
        if (!RendersOnly(*c, layerMask))
            continue;
        if (&c->GetObject() == &cameraObject) {
            host::Destroy(c);
            // Leaves the search and goes on to create a child camera below.
            break;
        }
        c->GetObject().SetHideFlags(host::HideFlags::DontSave);
        if (!c->material || !c->material->IsSupported())
            c->material = NewMaterial("Image Effects Material");
        material = c->material;
        viewport->UpdateCamera();
        return;
    }
    auto& o = host::World::Current().CreateObject("Image Effects Camera", cameraObject.GetScene(), &cameraObject);
    o.SetHideFlags(host::HideFlags::DontSave);
    o.AddComponent<host::Camera>();
    auto& effectCamera = o.AddComponent<OrlindImageEffectsCamera>();
    effectCamera.SetUpForFilterGroup();
    effectCamera.material = NewMaterial("Image Effects Material");
    material = effectCamera.material;
    viewport->UpdateCamera();
    viewport->UpdateFilterTexture();
    viewport->UpdateFilterCamera();
}

void OrlindImageEffectsCamera::FollowPageCamera(const char* layerName, float depth) {
    host::SceneObject* parent = GetObject().Parent();
    pageCamera = parent ? parent->GetComponent<host::Camera>() : nullptr;
    filterCamera = GetComponent<host::Camera>();
    host::Camera* page = pageCamera.Get();
    host::Camera* own = filterCamera.Get();
    // Without both cameras the settings stay as they are and the page keeps showing the layer.
    if (!page || !own)
        return;
    // The copy must come before the lines below, or it would overwrite the layer, background and
    // depth set there.
    own->CopyFrom(*page);
    own->cullingMask = host::Layers::GetMask({layerName});
    // A transparent background keeps the empty parts of the texture from covering the page.
    own->backgroundColor.a = 0;
    own->depth = depth;
    // The page camera stops drawing the layer itself; otherwise its sprites would appear twice,
    // once directly and once through the texture.
    page->SetLayerShown(layerName, false);
}

void OrlindImageEffectsCamera::SetUpForLayer(int layer) {
    host::SceneObject* parent = GetObject().Parent();
    viewport = parent ? parent->GetComponent<PageCameraViewport>() : nullptr;
    if (auto* v = viewport.Get())
        v->AddEffectCamera(this);
    std::string layerName = OrlindImageEffects::LayerNameOf(layer);
    // The layer number is also the depth, so the camera of layer 3 gets depth 3.
    FollowPageCamera(layerName.c_str(), static_cast<float>(layer));
}

void OrlindImageEffectsCamera::SetUpForFilterGroup() {
    host::SceneObject* parent = GetObject().Parent();
    viewport = parent ? parent->GetComponent<PageCameraViewport>() : nullptr;
    if (auto* v = viewport.Get())
        v->SetFilterGroupCamera(this);
    host::Camera* page = parent ? parent->GetComponent<host::Camera>() : nullptr;
    // One above the page camera: a page depth of 2 gives 3. The 1 for a missing page camera is
    // never applied, since FollowPageCamera returns early in that case.
    FollowPageCamera("Image Effects", page ? page->depth + 1 : 1);
}

void OrlindImageEffectsCamera::UpdateTexture(int width, int height) {
    host::Camera* cam = filterCamera.Get();
    if (!cam || !material)
        return;
    // Only the texture this camera made is released: the target copied from the page camera is the page's.
    texture_.Release();
    // Each call makes a new texture, even at the same size, so references to the earlier one must
    // be replaced; the next two lines do that for the camera and the material.
    texture_ = host::RenderTexture::Create(width, height, 24);
    cam->targetTexture = texture_;
    material->mainTexture = texture_;
}

void OrlindImageEffectsCamera::UpdateCameraRectAndSize(const host::Rect& normalizedRect, float orthographicSize) {
    host::Camera* cam = filterCamera.Get();
    if (!cam)
        return;
    cam->SetNormalizedRect(normalizedRect);
    cam->orthographicSize = orthographicSize;
}

void OrlindImageEffectsCamera::OnEnable() {
    // A camera without a material is not set up yet, so the viewport is left alone.
    if (!material)
        return;
    if (!viewport)
        viewport = GetComponentInParent<PageCameraViewport>();
    if (auto* v = viewport.Get())
        v->UpdateCamera();
}

void OrlindImageEffectsCamera::OnDestroy() {
    // This camera owns the texture it created, so it must release it when it goes.
    texture_.Release();
}

// The material is not stored, so a loaded camera has none until one of the entry points finds the
// camera and gives it a new one.
void OrlindImageEffectsCamera::Fields(host::FieldVisitor& v) {
    v.Field("pageCamera", pageCamera);
    v.Field("viewport", viewport);
    v.Field("filterCamera", filterCamera);
}

} // namespace Wendle::Engine::Graphics
