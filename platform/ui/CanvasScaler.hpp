#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// Sets the scale factor of the root canvas on its object each frame: a constant one, or one that fits
// a reference resolution to the screen.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, values between blend them on a logarithmic scale.
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    void Fields(FieldVisitor& v) override;

    // The factor for a screen of this size in pixels.
    float ScaleFor(Vector2 screen) const;
    void Handle();

protected:
    void Awake() override;
    void OnEnable() override { Handle(); }
    void Update() override { Handle(); }
    void OnDisable() override;
};

} // namespace host

HOST_ENUM_NAMES(host::CanvasScaler::ScaleMode, {host::CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                {host::CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
HOST_ENUM_NAMES(host::CanvasScaler::ScreenMatchMode,
                {host::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                {host::CanvasScaler::ScreenMatchMode::Expand, "Expand"},
                {host::CanvasScaler::ScreenMatchMode::Shrink, "Shrink"});
