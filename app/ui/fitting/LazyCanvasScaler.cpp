/*
 * Computes a scale factor from the screen size and a reference resolution and writes it to the
 * canvas found on the same object. Enabling applies it at once through Handle; afterwards Update
 * does so only while isDirty is set, which Rescale does and the property setters do not. Write
 * keeps the values last sent in the m_Prev fields, and disabling sends 1 and 100 along the same
 * path.
 */
#include "app/ui/fitting/LazyCanvasScaler.hpp"

#include <algorithm>
#include <cmath>

#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(LazyCanvasScaler, "LazyCanvasScaler");

namespace {
// NaN and both infinities become +0.00001. The sign bit decides for zero, so -0.0 becomes
// -0.00001.
float AwayFromZero(float v) {
    constexpr float kSmallest = 0.00001f;
    if (!std::isfinite(v))
        return kSmallest;
    if (v > -kSmallest && v < kSmallest)
        return std::signbit(v) ? -kSmallest : kSmallest;
    return v;
}
} // namespace

void LazyCanvasScaler::Fields(host::FieldVisitor& v) {
    v.Field("m_ReferencePixelsPerUnit", m_ReferencePixelsPerUnit);
    v.Field("m_ReferenceResolution", m_ReferenceResolution);
    v.Field("m_ScreenMatchMode", m_ScreenMatchMode);
    v.Field("m_MatchWidthOrHeight", m_MatchWidthOrHeight);
    // A scene's resolution goes through the same rule as the setter's.
    setReferenceResolution(m_ReferenceResolution);
}

void LazyCanvasScaler::setReferenceResolution(host::Vector2 value) {
    m_ReferenceResolution = {AwayFromZero(value.x), AwayFromZero(value.y)};
}

// For a screen of 1600 by 600 against 800 by 600 the ratios are 2 and 1: Expand gives 1, Shrink
// gives 2. The default case blends the logarithms of the ratios, so a match of 0.5 gives 2 to the
// power 0.5, about 1.41, and at that match a doubled width and a halved height cancel to 1. Match
// runs from 0 (width alone) to 1 (height alone).
float LazyCanvasScaler::ScaleFor(ScreenMatchMode mode, host::Vector2 screen, host::Vector2 reference, float match) {
    switch (mode) {
    case ScreenMatchMode::Expand:
        return std::min(screen.x / reference.x, screen.y / reference.y);
    case ScreenMatchMode::Shrink:
        return std::max(screen.x / reference.x, screen.y / reference.y);
    default: {
        const float m = std::clamp(match, 0.0f, 1.0f);
        const float logWidth = std::log(screen.x / reference.x) / std::log(kLogBase);
        const float logHeight = std::log(screen.y / reference.y) / std::log(kLogBase);
        return std::pow(kLogBase, logWidth + (logHeight - logWidth) * m);
    }
    }
}

void LazyCanvasScaler::OnEnable() {
    m_Canvas = host::Ref<host::Canvas>(GetObject().GetComponent<host::Canvas>());
    Handle();
}

void LazyCanvasScaler::Update() {
    if (isDirty)
        Handle();
}

void LazyCanvasScaler::Handle() {
    const host::Canvas* canvas = m_Canvas.Get();
    // Returning before the flag is cleared keeps a pending Rescale alive until the canvas is there
    // and is a root.
    if (!canvas || !canvas->IsRootCanvas())
        return;
    HandleScaleWithScreenSize();
    isDirty = false;
}

void LazyCanvasScaler::HandleScaleWithScreenSize() {
    const host::Canvas* canvas = m_Canvas.Get();
    host::DisplaySize screen{host::Device::ScreenWidth(), host::Device::ScreenHeight()};
    // Display 0 or an index beyond the connected displays keeps the size read above.
    if (canvas && canvas->targetDisplay > 0 && canvas->targetDisplay < host::Device::DisplayCount())
        screen = host::Device::Display(canvas->targetDisplay);
    // A screen of no size has no scale: the canvas keeps the one it has.
    if (screen.width <= 0 || screen.height <= 0)
        return;
    const float scale =
        ScaleFor(m_ScreenMatchMode, {static_cast<float>(screen.width), static_cast<float>(screen.height)},
                 m_ReferenceResolution, m_MatchWidthOrHeight);
    // A negative reference component can make the result negative or, through the logarithm, NaN.
    // Neither canvas value is written then.
    if (!std::isfinite(scale) || scale <= 0)
        return;
    Write(scale, m_ReferencePixelsPerUnit);
}

void LazyCanvasScaler::Write(float scaleFactor, float referencePixelsPerUnit) {
    auto* canvas = m_Canvas.Get();
    if (!canvas)
        return;
    // The comparison is with the value last sent from here (1 before the first), not with what the
    // canvas holds now.
    if (scaleFactor != m_PrevScaleFactor) {
        canvas->SetScaleFactor(scaleFactor);
        m_PrevScaleFactor = scaleFactor;
    }
    if (referencePixelsPerUnit != m_PrevReferencePixelsPerUnit) {
        canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
        m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
    }
}

void LazyCanvasScaler::OnDisable() {
    Write(1, 100);
}

} // namespace Orlind::App::UI
