#pragma once
#include <string>

#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of an interface. A root canvas in screen space drives its own rect: it covers the screen
// (or the area of it that its camera shows) with the screen's pixel size divided by the scale factor, so one canvas
// unit is `scaleFactor` pixels. In overlay mode its world space is screen pixels; with a camera it sits
// `planeDistance` in front of the camera, filling its view; a world-space canvas is placed by its scene.
// Nested canvases take the root's scale factor; one with `overrideSorting` sorts by its own order.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    // The display a screen-space canvas shows on (Device::Display); the canvas itself always covers the screen.
    int targetDisplay = 0;

    void Fields(FieldVisitor& v) override;

    bool IsRootCanvas() const;
    const Canvas& RootCanvas() const;
    float ScaleFactor() const;
    // Refuses a factor that is not a positive finite number (logged), keeping the last one.
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return RootCanvas().referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value);
    // The order used for hit tests: the own order when root or overriding, else the root's.
    int EffectiveSortingOrder() const;
    RectTransform* GetRectTransform() const;

    // Brings a root screen-space canvas's rect to the current screen and scale factor.
    void UpdateRootRect();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
};

} // namespace host

HOST_ENUM_NAMES(host::RenderMode, {host::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                {host::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                {host::RenderMode::WorldSpace, "WorldSpace"});
