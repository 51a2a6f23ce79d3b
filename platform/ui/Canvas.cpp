/*
 * Places and sizes root screen-space canvases and answers which canvas is the root of a nested
 * one. Enabled canvases are listed in the shared UiState until they are disabled. Scale factor and
 * pixels per unit are stored on each canvas but read from the root, so setting them on a nested
 * canvas does not change what its getters return. Enabling a canvas or changing its scale factor
 * recomputes the root rect.
 */
#include "ui/Canvas.hpp"

#include "device/Device.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/Camera.hpp"
#include "text/Text.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"
#include "ui/UiState.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Canvas, "Host.Canvas");

void Canvas::Fields(FieldVisitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("worldCamera", worldCamera);
    v.Field("planeDistance", planeDistance);
    v.Field("sortingOrder", sortingOrder);
    v.Field("overrideSorting", overrideSorting);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("targetDisplay", targetDisplay);
    v.Field("scaleFactor", scaleFactor_);
    v.Field("referencePixelsPerUnit", referencePixelsPerUnit_);
}

void Canvas::Awake() {
    std::string owner = "Canvas on '" + GetObject().Name() + "'";
    ui::CheckField(planeDistance, 100, owner, "planeDistance");
    // UpdateRootRect divides by this factor, so zero or an invalid number must not get past this
    // point.
    if (!ui::ValidNumber(scaleFactor_) || scaleFactor_ <= 0) {
        Log::Error(owner + ": 'scaleFactor' must be a positive finite number; 1 is used.");
        scaleFactor_ = 1;
    }
    ui::CheckField(referencePixelsPerUnit_, 100, owner, "referencePixelsPerUnit");
    if (!GetRectTransform())
        Log::Error(owner + " needs a RectTransform on its object.");
}

void Canvas::OnEnable() {
    if (auto* s = ui::UiState::Get())
        ui::AddOnce(s->canvases, *this);
    UpdateRootRect();
}
void Canvas::OnDisable() {
    if (auto* s = ui::UiState::Get())
        ui::RemoveFrom(s->canvases, *this);
}

RectTransform* Canvas::GetRectTransform() const {
    return GetObject().GetComponent<RectTransform>();
}

// Climbs all the way up without stopping at the first hit, so the topmost active canvas wins. With
// A above B above C, C's root is A, or B while A is disabled. With no active canvas above, it is
// this one.
const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (SceneObject* p = GetObject().Parent(); p; p = p->Parent())
        for (auto* c : p->GetComponents<Canvas>())
            if (c->IsActiveAndEnabled())
                root = c;
    return *root;
}
bool Canvas::IsRootCanvas() const {
    return &RootCanvas() == this;
}

float Canvas::ScaleFactor() const {
    return RootCanvas().scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    if (!ui::ValidNumber(factor) || factor <= 0) {
        Log::Error("Canvas on '" + GetObject().Name() + "': the scale factor " + text::Float(factor) +
                   " is not a positive finite number; it stays " + text::Float(scaleFactor_) + ".");
        return;
    }
    // CanvasScaler sets the factor every frame; an unchanged one ends here and costs no new layout
    // of the rect.
    if (factor == scaleFactor_)
        return;
    scaleFactor_ = factor;
    UpdateRootRect();
}

void Canvas::SetReferencePixelsPerUnit(float value) {
    if (!ui::ValidNumber(value) || value <= 0) {
        Log::Error("Canvas on '" + GetObject().Name() + "': reference pixels per unit must be positive.");
        return;
    }
    referencePixelsPerUnit_ = value;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting)
        return sortingOrder;
    return RootCanvas().sortingOrder;
}

void Canvas::UpdateRootRect() {
    if (!IsActiveAndEnabled() || renderMode == RenderMode::WorldSpace || !IsRootCanvas())
        return;
    auto* rect = GetRectTransform();
    if (!rect)
        return;
    auto& o = GetObject();
    // Camera mode without a camera leaves this null and is laid out like overlay mode.
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    Vector2 pixels{static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
    if (cam)
        pixels = cam->PixelSize();
    float s = scaleFactor_;
    // A 1920 by 1080 screen at factor 2 gives a canvas of 960 by 540 units.
    Vector2 size{pixels.x / s, pixels.y / s};
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    if (cam && pixels.y > 0) {
        // World units per canvas unit: the view is twice orthographicSize high. With size 5, 1080
        // pixels and factor 2 this is about 0.0185, and 540 canvas units times that fill the 10
        // units of view height.
        float worldScale = 2 * cam->orthographicSize / pixels.y * s;
        o.SetRotation(cam->GetObject().Rotation());
        o.SetPosition(cam->GetObject().Position() + cam->Forward() * planeDistance);
        o.SetLocalScale({worldScale, worldScale, worldScale});
    } else {
        Vector2 origin = cam ? cam->PixelPosition() : Vector2{};
        o.SetRotation(Quaternion::Identity());
        // The pivot is the centre, so the position is the middle of the area: (960, 540) for a
        // 1920 by 1080 screen. The scale of s below turns canvas units back into pixels.
        o.SetPosition({origin.x + pixels.x / 2, origin.y + pixels.y / 2, 0});
        o.SetLocalScale({s, s, s});
    }
    rect->Refresh();
}

} // namespace host
