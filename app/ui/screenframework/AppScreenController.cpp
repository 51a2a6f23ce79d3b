/*
 * Stretches a screen's rect over its parent and settles whether the screen's object starts out
 * active. Creation, enabling and the horizontal layout pass all go through Layout, which writes
 * fixed values, so repeating it changes nothing further. OnDisable gives back the claim on the
 * rect that Layout makes.
 */
#include "app/ui/screenframework/AppScreenController.hpp"

#include "app/ui/screenframework/ScreenController.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace Orlind::App::Screens {

void AppScreenController::Layout() {
    auto* rect = GetComponent<host::RectTransform>();
    if (!rect)
        return;
    // The claim is made only while enabled, because OnDisable is the step that withdraws it.
    if (IsActiveAndEnabled()) {
        using P = host::DrivenProperties;
        rect->SetDriven(*this, P::AnchoredPositionX | P::AnchoredPositionY | P::AnchorMinX | P::AnchorMinY |
                                   P::AnchorMaxX | P::AnchorMaxY | P::SizeDeltaX | P::SizeDeltaY | P::PivotX |
                                   P::PivotY | P::Scale);
    }
    rect->SetSizeDelta({0, 0});
    rect->SetPivot({0.5f, 0.5f});
    GetObject().SetLocalPosition({0, 0, 0});
    rect->SetAnchoredPosition({0, 0});
    // Depth scale is kept: a local scale of (2, 2, 5) becomes (1, 1, 5).
    auto scale = GetObject().LocalScale();
    GetObject().SetLocalScale({1, 1, scale.z});
    rect->SetAnchors({0, 0}, {1, 1});
}

void AppScreenController::Awake() {
    Layout();
    host::SceneObject& object = GetObject();
    const bool first = GetComponent<FirstScreen>() != nullptr;
    // `keepActive` only prevents deactivation: an inactive screen that is not first stays inactive
    // with it, and a first screen is activated whatever its value.
    if (!first && object.ActiveSelf() && !keepActive)
        object.SetActive(false);
    else if (first && !object.ActiveSelf())
        object.SetActive(true);
}

void AppScreenController::OnEnable() {
    Layout();
    if (auto* rect = GetComponent<host::RectTransform>())
        host::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void AppScreenController::OnDisable() {
    if (auto* rect = GetComponent<host::RectTransform>()) {
        rect->SetDriven(*this, host::DrivenProperties::None);
        host::LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

void AppScreenController::Fields(host::FieldVisitor& v) {
    v.Field("keepActive", keepActive);
    v.Field("editorPosition", editorPosition);
    v.Field("editorPreviewCenterPosition", editorPreviewCenterPosition);
}

HOST_REGISTER_COMPONENT(AppScreenController, "AppScreenController");

} // namespace Orlind::App::Screens
