/*
 * Works out a scale factor from the screen size and hands it, with the reference pixels per unit,
 * to the canvas on the same object. This happens on enabling and on every update, so a change of
 * screen size or settings is picked up without a notification. Disabling puts the canvas back to 1
 * and 100.
 */
#include "ui/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

#include "device/Device.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/Canvas.hpp"
#include "ui/UiNumbers.hpp"

namespace host {

HOST_REGISTER_COMPONENT(CanvasScaler, "Host.CanvasScaler");

void CanvasScaler::Fields(FieldVisitor& v) {
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

void CanvasScaler::Awake() {
    std::string owner = "CanvasScaler on '" + GetObject().Name() + "'";
    if (!ui::ValidNumber(scaleFactor) || scaleFactor <= 0) {
        Log::Error(owner + ": 'scaleFactor' must be a positive finite number; 1 is used.");
        scaleFactor = 1;
    }
    // The resolution is a divisor in ScaleFor, so both sides must be positive.
    if (!ui::ValidNumber(referenceResolution) || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        Log::Error(owner + ": 'referenceResolution' must be positive finite numbers; 800 by 600 is used.");
        referenceResolution = {800, 600};
    }
    ui::CheckField(matchWidthOrHeight, 0, owner, "matchWidthOrHeight");
    if (!ui::ValidNumber(referencePixelsPerUnit) || referencePixelsPerUnit <= 0) {
        Log::Error(owner + ": 'referencePixelsPerUnit' must be a positive finite number; 100 is used.");
        referencePixelsPerUnit = 100;
    }
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 0; // no screen to fit: the canvas keeps its factor
    // For 800 by 600 on a 1600 by 900 screen the ratios are 2 and 1.5. Expand takes 1.5, so the
    // canvas is at least the reference size both ways; Shrink takes 2, so it is at most that size.
    float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
        return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5
        // at m = 0.5 give a factor of 1, where a plain average would give 1.25.
        float lw = std::log2(rw), lh = std::log2(rh);
        return std::pow(2.0f, lw + (lh - lw) * m);
    }
    }
}

void CanvasScaler::Handle() {
    auto* canvas = GetObject().GetComponent<Canvas>();
    if (!canvas || !canvas->IsRootCanvas() || canvas->renderMode == RenderMode::WorldSpace)
        return;
    float s = ScaleFor({static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())});
    // A factor of 0 means there is nothing to fit. Skipping it here also avoids the error
    // SetScaleFactor would log each frame.
    if (s > 0 && std::isfinite(s))
        canvas->SetScaleFactor(s);
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

// Resets to a canvas's default values, not to whatever it held before the scaler ran.
void CanvasScaler::OnDisable() {
    if (auto* canvas = GetObject().GetComponent<Canvas>()) {
        canvas->SetScaleFactor(1);
        canvas->SetReferencePixelsPerUnit(100);
    }
}

} // namespace host
