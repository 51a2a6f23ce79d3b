/*
 * Holds independent components that fit interface elements to the screen or device. Two of them
 * set sizes: AspectRatioRestriction writes its rect from a task that waits a frame, while
 * ConstrainRectTransform marks its rect for a rebuild and writes the height when the layout system
 * calls it back. The others switch an object by device type, provide the screen's aspect ratio and
 * control a mockup image. They share no state with each other.
 */
#include "app/ui/fitting/ScreenFitting.hpp"

#include <algorithm>

#include "app/device/DeviceTypeUtility.hpp"
#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/Camera.hpp"
#include "scenes/SceneManager.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(AspectRatioRestriction, "AspectRatioRestriction");
HOST_REGISTER_COMPONENT(ConstrainRectTransform, "ConstrainRectTransform");
HOST_REGISTER_COMPONENT(ShowObjectOnDevice, "ShowObjectOnDevice");
HOST_REGISTER_COMPONENT(AspectRatioAdaptation, "AspectRatioAdaptation");
HOST_REGISTER_COMPONENT(MockupCanvas, "MockupCanvas");

// --- AspectRatioRestriction

void AspectRatioRestriction::Fields(host::FieldVisitor& v) {
    v.Field("maxAspectRatio", maxAspectRatio);
}

// With a parent width of 1000, a height of 600 and a ratio of 1.5 the cap of 900 wins; with a
// ratio of 2 the cap would be 1200, so the parent's 1000 wins.
float AspectRatioRestriction::CappedWidth(float parentWidth, float ownHeight, float maxAspectRatio) {
    return std::min(parentWidth, ownHeight * maxAspectRatio);
}

void AspectRatioRestriction::OnEnable() {
    rectTransform = host::Ref<host::RectTransform>(GetObject().GetComponent<host::RectTransform>());
    // The parent is looked up here only, so a new parent is noticed the next time the component is
    // enabled.
    parentRectTransform = host::Ref<host::RectTransform>(rectTransform ? rectTransform->ParentRect() : nullptr);
    // The orientation event is static and does not belong to this object, so the handler checks
    // through a reference that the component still exists.
    host::Ref<AspectRatioRestriction> self(this);
    orientationToken_ = Orientation::DeviceOrientationManager::ScreenOrientationChanged.Subscribe(
        [self](Utility::SimplifiedScreenOrientation) {
            if (auto* s = self.Get())
                s->Schedule();
        });
    Schedule();
}

void AspectRatioRestriction::OnDisable() {
    Orientation::DeviceOrientationManager::ScreenOrientationChanged.Unsubscribe(orientationToken_);
}

void AspectRatioRestriction::Schedule() {
    if (IsActiveAndEnabled())
        StartTask(UpdateNextFrame());
}

host::FrameTask AspectRatioRestriction::UpdateNextFrame() {
    // Waiting a frame lets the sizes read below reflect the layout after enabling or turning the
    // screen. Both references are resolved after the wait, because either rect may have gone in
    // the meantime.
    co_await host::NextFrameWait{};
    auto* own = rectTransform.Get();
    auto* parent = parentRectTransform.Get();
    if (!own || !parent)
        co_return;
    // The current height is read before the delta is written. A height delta of 0 means the
    // parent's height when the anchors stretch vertically, and the width delta is the full width
    // when they do not stretch horizontally.
    own->SetSizeDelta({CappedWidth(parent->Size().x, own->Size().y, maxAspectRatio), 0});
}

// --- ConstrainRectTransform

void ConstrainRectTransform::Fields(host::FieldVisitor& v) {
    v.Field("m_constrainHeightMode", m_constrainHeightMode);
    v.Field("controllerTransforms", controllerTransforms);
}

void ConstrainRectTransform::setConstrainHeightMode(ConstainMode mode) {
    m_constrainHeightMode = mode;
    // While inactive the mode is only stored; OnEnable marks the rect later and the new mode takes
    // effect then.
    if (IsActiveAndEnabled())
        StartTask(RelayoutNextFrame());
}

host::FrameTask ConstrainRectTransform::RelayoutNextFrame() {
    co_await host::NextFrameWait{};
    MarkDirty();
}

void ConstrainRectTransform::MarkDirty() {
    if (auto* r = GetObject().GetComponent<host::RectTransform>())
        host::LayoutRebuilder::MarkLayoutForRebuild(*r);
}

void ConstrainRectTransform::OnEnable() {
    if (auto* r = GetObject().GetComponent<host::RectTransform>()) {
        host::Ref<ConstrainRectTransform> self(this);
        // Watches the size of this element's own rect, not the sizes of the controllerTransforms.
        sizeToken_ = r->sizeChanged.Subscribe([self] {
            if (auto* s = self.Get(); s && s->IsActiveAndEnabled())
                s->MarkDirty();
        });
    }
    MarkDirty();
}

void ConstrainRectTransform::OnDisable() {
    if (auto* r = GetObject().GetComponent<host::RectTransform>()) {
        r->sizeChanged.Unsubscribe(sizeToken_);
        // Releases the claim on the height before the rebuild is requested. The height last
        // written is not restored here.
        r->SetDriven(*this, host::DrivenProperties::None);
    }
    MarkDirty();
}

// For controllers with height deltas of 40, 60 and 25, Min gives 25, Max gives 60 and Additive
// gives 125. With mode None or an empty list nothing is written and the height stays as it is.
void ConstrainRectTransform::SetLayoutVertical() {
    auto* r = GetObject().GetComponent<host::RectTransform>();
    if (!r || !IsActiveAndEnabled() || controllerTransforms.empty() || m_constrainHeightMode == ConstainMode::None)
        return;
    r->SetDriven(*this, host::DrivenProperties::SizeDeltaY);
    // Each start value is also a limit: Min cannot exceed 9999, and Max cannot fall below 0 even
    // if all deltas are negative. Empty references are skipped, so a list of nothing else leaves
    // the start value as the height.
    float h = m_constrainHeightMode == ConstainMode::Min ? 9999.0f : 0.0f;
    for (auto& ref : controllerTransforms) {
        const auto* t = ref.Get();
        if (!t)
            continue;
        const float height = t->SizeDelta().y;
        if (m_constrainHeightMode == ConstainMode::Min)
            h = std::min(h, height);
        else if (m_constrainHeightMode == ConstainMode::Max)
            h = std::max(h, height);
        else
            h += height;
    }
    // Only the height is claimed, so the width delta is passed back unchanged.
    r->SetSizeDelta({r->SizeDelta().x, h});
    // The minimum height tells a surrounding layout group about the computed height, which the
    // size delta alone would not.
    if (auto* element = GetObject().GetComponent<host::LayoutElement>())
        element->SetMinHeight(h);
}

// --- ShowObjectOnDevice

void ShowObjectOnDevice::Fields(host::FieldVisitor& v) {
    v.Field("device", device);
}

void ShowObjectOnDevice::OnEnable() {
    GetObject().SetActive(Utility::DeviceTypeUtility::CurrentDeviceType() == device);
}

// --- Adaptation

void AdaptationBase::Fields(host::FieldVisitor& v) {
    v.Field("supportedOrientations", supportedOrientations);
}

// Does not depend on orientation: 1080 by 1920 and 1920 by 1080 both give about 1.78. The check on
// the shorter side prevents a division by zero.
float AspectRatioAdaptation::AspectRatio() {
    const float w = static_cast<float>(host::Device::ScreenWidth());
    const float h = static_cast<float>(host::Device::ScreenHeight());
    const float shorter = std::min(w, h);
    return shorter > 0 ? std::max(w, h) / shorter : 1.0f;
}

// --- MockupCanvas

void MockupCanvas::Fields(host::FieldVisitor& v) {
    v.Field("mockupImage", mockupImage);
}

void MockupCanvas::Hide() {
    if (auto* image = mockupImage.Get())
        image->SetEnabled(false);
}

void MockupCanvas::Show() {
    if (auto* canvas = GetObject().GetComponent<host::Canvas>()) {
        for (host::Scene* scene : host::SceneManager::LoadedScenes()) {
            // Takes the first camera in the order of scenes and their roots. The inner break ends
            // the search within one scene, the outer one the search over all; if no camera is
            // found, worldCamera keeps its value.
            host::Camera* first = nullptr;
            for (host::SceneObject* root : scene->RootObjects())
                if ((first = root->GetComponentInChildren<host::Camera>(true)))
                    break;
            if (first) {
                canvas->worldCamera = host::Ref<host::Camera>(first);
                break;
            }
        }
    }
    if (auto* image = mockupImage.Get())
        image->SetEnabled(true);
}

void MockupCanvas::SetMockupSprite(std::shared_ptr<const host::Sprite> sprite, host::ScreenOrientation, bool simulate,
                                   bool flipped) {
    auto* image = mockupImage.Get();
    if (!image)
        return;
    // Without simulation the image is only switched off; its sprite and scale stay as they were.
    if (!simulate) {
        image->SetEnabled(false);
        return;
    }
    image->SetEnabled(true);
    image->SetSprite(std::move(sprite));
    // Negating both x and y equals a half turn in the plane, so the flipped image is upside down
    // but not mirrored.
    const float s = flipped ? -1.0f : 1.0f;
    image->GetObject().SetLocalScale({s, s, 1});
}

} // namespace Orlind::App::UI
