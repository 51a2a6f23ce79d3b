#pragma once
#include <optional>
#include <vector>

#include "engine/cameras/RectValue.hpp"
#include "engine/metadata/Version.hpp"
#include "engine/pages/IPageViewport.hpp"
#include "event/Event.hpp"
#include "math/Math.hpp"
#include "math/Rect.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "render/Camera.hpp"
#include "render/RenderTexture.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

class Page;

// A page's orthographic camera, fitted so that the minimum visible area is always shown whole and as much
// of the maximum visible area as the screen's shape allows; beyond that the camera covers only part of the
// screen (bars). It applies the book-wide pinch zoom and pan, renders into a temporary texture in
// multipage mode (while a page turn is shown), and keeps the page's image-effect cameras at its rectangle
// and size.
class PageCameraViewport : public IPageViewport, public IMinimumVersion {
public:
    // World units, by corner and size (4:3 and 16:9 about the origin by default).
    RectValue minVisibleArea{-10.f / 3.f, -2.5f, 20.f / 3.f, 5.f};
    RectValue maxVisibleArea{-40.f / 9.f, -2.5f, 80.f / 9.f, 5.f};
    float lastKnownScreenRatio = 0;
    float cameraOriginalSize = 0;
    host::Ref<host::Component> filterGroupCamera;
    std::vector<host::Ref<host::Component>> effectCameras;

    // Replaces the screen size when set (authoring).
    static inline host::RuntimeValue<std::optional<host::Vector2>> EditorScreenSizeOverride;
    static host::Vector2 ScreenSize();
    static float ScreenRatio();

    bool IsInMultipageMode() const { return multipage_; }
    bool HasFilter() const { return static_cast<bool>(filterGroupCamera); }
    host::Camera* Cam() override;
    // The viewport of a page; null when it has none.
    static PageCameraViewport* Of(const Page& page);

    host::Rect MinArea() const { return ToRect(minVisibleArea); }
    host::Rect MaxArea() const { return ToRect(maxVisibleArea); }
    // Replaces both areas; areas that are not finite with a positive size are refused with an error.
    bool SetAreas(const RectValue& minArea, const RectValue& maxArea);

    void UpdateCamera();
    void ForceFullUpdate();
    void EnableMultipageMode();
    void DisableMultipageMode();
    host::RenderTexture GetTargetTexture();

    host::Rect CalculateViewportRect(float screenAspect) const;
    host::Vector2 CalculateViewportPixelSize(float screenWidth, float screenHeight, const host::Rect& viewPort) const;

    void SetFilterGroupCamera(host::Component* camera);
    void AddEffectCamera(host::Component* camera);
    void UpdateFilterTexture();
    void UpdateFilterCamera();
    void UpdateEffectCameraTextures();
    void UpdateEffectCameras();

    BookMetadata::EngineVersion GetMinimumVersion() const override { return {0, 31}; }
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    static host::Rect ToRect(const RectValue& r) { return {r.x, r.y, r.width, r.height}; }
    static bool ValidArea(const RectValue& r);
    host::Vector2 TextureSize() const;
    void ReleaseOwnedTarget();
    void OnPinchGestureUpdated(float zoom, host::Vector2 position);

    host::Ref<host::Camera> cam_;
    host::RenderTexture ownedTarget_;
    bool multipage_ = false;
    host::EventToken pinchToken_;
};

} // namespace Wendle::Engine
