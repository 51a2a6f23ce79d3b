/*
 * Turns the screen's shape, the page's two visible areas and the shared pinch state into the
 * camera's size, position, rectangle and render target. UpdateCamera does that work and reads zoom
 * and pan from PinchListener's statics. Update runs the full chain when the screen ratio changes,
 * while a pinch event refreshes only the camera and the rectangles and sizes of the effect
 * cameras. The effect cameras copy their values from the page camera, so it has to be updated
 * before them.
 */
#include "engine/cameras/PageCameraViewport.hpp"

#include <algorithm>
#include <cmath>

#include "device/Device.hpp"
#include "engine/cameras/IImageEffectsCamera.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/pages/Page.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PageCameraViewport, "Wendle.Engine.PageCameraViewport");

namespace {
// Null for an empty reference and for a component that does not implement the interface; the
// callers skip both.
IImageEffectsCamera* Effect(const host::Ref<host::Component>& c) {
    return dynamic_cast<IImageEffectsCamera*>(c.Get());
}
} // namespace

void PageCameraViewport::Fields(host::FieldVisitor& v) {
    v.Field("minVisibleArea", minVisibleArea);
    v.Field("maxVisibleArea", maxVisibleArea);
    v.Field("filterGroupCamera", filterGroupCamera);
    v.Field("effectCameras", effectCameras);
}

host::Vector2 PageCameraViewport::ScreenSize() {
    if (EditorScreenSizeOverride)
        return *EditorScreenSizeOverride;
    return {static_cast<float>(host::Device::ScreenWidth()), static_cast<float>(host::Device::ScreenHeight())};
}

float PageCameraViewport::ScreenRatio() {
    host::Vector2 s = ScreenSize();
    return s.y > 0 ? s.x / s.y : 0;
}

// The fitting divides by the minimum area's width and height, so zero, negative and non-finite
// sizes must not get through.
bool PageCameraViewport::ValidArea(const RectValue& r) {
    auto ok = [](float f) { return std::isfinite(f) && std::abs(f) < 1e7f; };
    return ok(r.x) && ok(r.y) && ok(r.width) && ok(r.height) && r.width > 0 && r.height > 0;
}

// Both areas are checked before either is written, so a refusal changes nothing. The camera is not
// refitted here; the new areas show from the next UpdateCamera.
bool PageCameraViewport::SetAreas(const RectValue& minArea, const RectValue& maxArea) {
    if (!ValidArea(minArea) || !ValidArea(maxArea)) {
        host::Log::Error("PageCameraViewport on '" + GetObject().Name() +
                         "': visible areas need a finite position and a positive finite size; the areas are kept.");
        return false;
    }
    minVisibleArea = minArea;
    maxVisibleArea = maxArea;
    return true;
}

void PageCameraViewport::Awake() {
    if (!ValidArea(minVisibleArea) || !ValidArea(maxVisibleArea)) {
        host::Log::Error("PageCameraViewport on '" + GetObject().Name() +
                         "': visible areas need a finite position and a positive finite size; the defaults are used.");
        // A fresh instance supplies the member initialisers. Both areas are replaced even if only
        // one was invalid, so that they still belong together.
        PageCameraViewport defaults;
        minVisibleArea = defaults.minVisibleArea;
        maxVisibleArea = defaults.maxVisibleArea;
    }
}

PageCameraViewport* PageCameraViewport::Of(const Page& page) {
    // Also null when the page's viewport is of another type.
    return dynamic_cast<PageCameraViewport*>(page.Viewport());
}

host::Camera* PageCameraViewport::Cam() {
    if (!cam_)
        cam_ = GetComponent<host::Camera>();
    return cam_.Get();
}

// Grows the minimum area along one axis until it has the screen's aspect or reaches the maximum
// area. With the default areas, aspect 1.5 gives 7.5 by 5, and aspect 2 would need a width of 10
// but stops at 8.889. Aspect 1 stays at 6.667 by 5, as the maximum area is no taller.
host::Rect PageCameraViewport::CalculateViewportRect(float a) const {
    host::Rect min = MinArea(), max = MaxArea();
    float minAspect = min.width / min.height;
    // ScreenRatio returns 0 for a screen without height; the minimum area's own aspect then stands
    // in.
    if (!std::isfinite(a) || a <= 0)
        a = minAspect;
    float width, height;
    if (a > minAspect) {
        height = min.height;
        width = std::max(min.width, std::min(max.width, min.height * a));
    } else {
        width = min.width;
        height = std::max(min.height, std::min(max.height, min.width / a));
    }
    // How far each axis has grown from minimum to maximum, 0 to 1; the centre moves between the
    // two areas' centres by the same share. An axis with no room to grow stays at 0, which also
    // avoids dividing by zero.
    float tx = max.width - min.width > 0 ? std::clamp((width - min.width) / (max.width - min.width), 0.f, 1.f) : 0;
    float ty =
        max.height - min.height > 0 ? std::clamp((height - min.height) / (max.height - min.height), 0.f, 1.f) : 0;
    host::Vector2 c{min.center().x + tx * (max.center().x - min.center().x),
                    min.center().y + ty * (max.center().y - min.center().y)};
    return {c.x - width / 2, c.y - height / 2, width, height};
}

host::Vector2 PageCameraViewport::CalculateViewportPixelSize(float screenWidth, float screenHeight,
                                                             const host::Rect& viewPort) const {
    host::Rect min = MinArea();
    if (!(screenWidth > 0) || !(screenHeight > 0))
        return {};
    // Pixels per world unit, taken from the axis on which the minimum area fits tightest. With the
    // default areas a 1000 by 1000 screen gives 1000 / 6.667 = 150, so a 6.667 by 5 view covers
    // 1000 by 750 pixels.
    float s = screenWidth / screenHeight > min.width / min.height ? screenHeight / min.height : screenWidth / min.width;
    return {viewPort.width * s, viewPort.height * s};
}

host::Vector2 PageCameraViewport::TextureSize() const {
    host::Vector2 screen = ScreenSize();
    // Zoom plays no part in this size, so a pinch needs no new effect textures.
    host::Vector2 pix = CalculateViewportPixelSize(screen.x, screen.y, CalculateViewportRect(ScreenRatio()));
    return {static_cast<float>(host::RenderTexture::RoundSide(pix.x)),
            static_cast<float>(host::RenderTexture::RoundSide(pix.y))};
}

void PageCameraViewport::ReleaseOwnedTarget() {
    host::Camera* cam = Cam();
    // The camera lets go of the texture before it is released, but a target set by someone else is
    // left in place.
    if (cam && cam->targetTexture == ownedTarget_)
        cam->targetTexture = {};
    host::RenderTexture::ReleaseTemporary(ownedTarget_);
}

void PageCameraViewport::UpdateCamera() {
    host::Camera* cam = Cam();
    if (!cam)
        return;
    lastKnownScreenRatio = ScreenRatio();
    host::Vector2 screen = ScreenSize();
    host::Rect rect = CalculateViewportRect(lastKnownScreenRatio);
    host::Vector2 pix = CalculateViewportPixelSize(screen.x, screen.y, rect);

    float zoom = PinchListener::currentZoomLevel;
    host::Vector2 pan = PinchListener::currentPositionNormalized;
    // Orthographic size is half the visible height, hence the 0.5; zoom 0.5 shows half the height.
    cam->orthographicSize = rect.height * 0.5f * zoom;
    host::Vector3 p = GetObject().Position();
    // Pan is a fraction of the whole unzoomed view, whose height is twice cameraOriginalSize. With
    // an original size of 2.5, a pan.y of 0.25 moves the camera 1.25 units up. Until Start has
    // stored that size it is 0 and pan has no effect.
    p.x = rect.center().x + (rect.width / rect.height) * cameraOriginalSize * pan.x * 2;
    p.y = rect.center().y + cameraOriginalSize * pan.y * 2;
    GetObject().SetPosition(p);

    if (!multipage_) {
        // Half the covered share of the screen, laid out around the middle. 750 of 1000 pixels
        // give 0.375, so the rectangle starts at 0.125 and is 0.75 high, with equal bars above and
        // below.
        float ex = screen.x > 0 ? pix.x / screen.x * 0.5f : 0.5f;
        float ey = screen.y > 0 ? pix.y / screen.y * 0.5f : 0.5f;
        ReleaseOwnedTarget();
        cam->SetNormalizedRect({0.5f - ex, 0.5f - ey, 2 * ex, 2 * ey});
        return;
    }
    int w = host::RenderTexture::RoundSide(pix.x), h = host::RenderTexture::RoundSide(pix.y);
    // A texture of the same size is kept, so that whatever shows it is never left with a released one.
    if (!(ownedTarget_.IsAlive() && ownedTarget_.Width() == w && ownedTarget_.Height() == h)) {
        ReleaseOwnedTarget();
        ownedTarget_ = host::RenderTexture::GetTemporary(w, h, 24);
    }
    cam->targetTexture = ownedTarget_;
    // The texture already has the size of the covered area, so the camera fills it without bars.
    cam->SetNormalizedRect({0, 0, 1, 1});
}

void PageCameraViewport::ForceFullUpdate() {
    UpdateCamera();
    UpdateFilterTexture();
    UpdateFilterCamera();
    UpdateEffectCameraTextures();
    UpdateEffectCameras();
}

void PageCameraViewport::EnableMultipageMode() {
    multipage_ = true;
    UpdateCamera();
}

void PageCameraViewport::DisableMultipageMode() {
    // UpdateCamera then releases the owned texture, so one fetched earlier through
    // GetTargetTexture must no longer be used.
    multipage_ = false;
    UpdateCamera();
}

host::RenderTexture PageCameraViewport::GetTargetTexture() {
    host::Camera* cam = Cam();
    return cam ? cam->targetTexture : host::RenderTexture{};
}

void PageCameraViewport::SetFilterGroupCamera(host::Component* camera) {
    filterGroupCamera = camera;
}

void PageCameraViewport::AddEffectCamera(host::Component* camera) {
    host::Ref<host::Component> ref(camera);
    // Null and cameras already listed are ignored, so each is updated once per pass.
    if (camera && std::find(effectCameras.begin(), effectCameras.end(), ref) == effectCameras.end())
        effectCameras.push_back(ref);
}

void PageCameraViewport::UpdateFilterTexture() {
    if (auto* e = Effect(filterGroupCamera)) {
        host::Vector2 size = TextureSize();
        e->UpdateTexture(static_cast<int>(size.x), static_cast<int>(size.y));
    }
}

void PageCameraViewport::UpdateFilterCamera() {
    auto* e = Effect(filterGroupCamera);
    if (e && Cam())
        e->UpdateCameraRectAndSize(Cam()->NormalizedRect(), Cam()->orthographicSize);
}

void PageCameraViewport::UpdateEffectCameraTextures() {
    host::Vector2 size = TextureSize();
    // Loops over a copy, so an effect camera may change the list during its own update.
    for (auto& c : std::vector(effectCameras))
        if (auto* e = Effect(c))
            e->UpdateTexture(static_cast<int>(size.x), static_cast<int>(size.y));
}

void PageCameraViewport::UpdateEffectCameras() {
    if (!Cam())
        return;
    for (auto& c : std::vector(effectCameras))
        if (auto* e = Effect(c))
            e->UpdateCameraRectAndSize(Cam()->NormalizedRect(), Cam()->orthographicSize);
}

void PageCameraViewport::OnEnable() {
    // The book-wide zoom is applied as it stands: resetting it here would leave the pinch listener and the
    // book session believing the view is still zoomed.
    host::Ref<PageCameraViewport> self(this);
    // The handler holds a Ref and checks it, so an event that arrives after this component is gone
    // does nothing.
    pinchToken_ = PinchListener::PinchGestureUpdated.Subscribe([self](float zoom, host::Vector2 position) {
        if (auto* v = self.Get())
            v->OnPinchGestureUpdated(zoom, position);
    });
    // The ratio is 0 until the camera has been fitted once. Enabling again must refit, because
    // zoom and pan may have changed meanwhile and OnDisable released the texture.
    if (lastKnownScreenRatio != 0)
        UpdateCamera();
}

void PageCameraViewport::Start() {
    host::Camera* cam = Cam();
    if (cam && !cam->orthographic)
        host::Log::Warning("Script must be attached to an Orthographic camera. (" + DebugName() + ")");
    // UpdateCamera overwrites the camera's size, so the original is kept here as the scale for
    // panning.
    if (cam)
        cameraOriginalSize = cam->orthographicSize;
    UpdateFilterTexture();
    UpdateFilterCamera();
    UpdateEffectCameraTextures();
    UpdateEffectCameras();
}

void PageCameraViewport::Update() {
    if (ScreenRatio() != lastKnownScreenRatio)
        ForceFullUpdate();
}

void PageCameraViewport::OnPinchGestureUpdated(float zoom, host::Vector2 position) {
    // UpdateCamera reads the statics rather than arguments, so the event's values are stored
    // first.
    PinchListener::currentZoomLevel = zoom;
    PinchListener::currentPositionNormalized = position;
    UpdateCamera();
    UpdateFilterCamera();
    UpdateEffectCameras();
}

void PageCameraViewport::OnDisable() {
    PinchListener::PinchGestureUpdated.Unsubscribe(pinchToken_);
    ReleaseOwnedTarget();
}

} // namespace Wendle::Engine
