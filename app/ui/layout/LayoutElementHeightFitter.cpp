/*
 * Sets a layout element's preferred height once, in Start: one component copies its own rect's
 * height, the other works from the screen's proportions. Neither listens for later size changes.
 */
#include "app/ui/layout/LayoutElementHeightFitter.hpp"

#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutElement.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(LayoutElementHeightFitter, "LayoutElementHeightFitter");
HOST_REGISTER_COMPONENT(VideoHeightAdjustments, "VideoHeightAdjustments");

void LayoutElementHeightFitter::Fields(host::FieldVisitor& v) {
    v.Field("thisLayoutElement", thisLayoutElement);
}

void LayoutElementHeightFitter::Start() {
    // A reference stored in the scene is replaced here, whereas VideoHeightAdjustments searches
    // only when its field is empty.
    thisLayoutElement = host::Ref<host::LayoutElement>(GetObject().GetComponentInParent<host::LayoutElement>());
    auto* element = thisLayoutElement.Get();
    auto* rect = GetObject().GetComponent<host::RectTransform>();
    if (element && rect)
        element->SetPreferredHeight(rect->GetRect().height);
}

void VideoHeightAdjustments::Fields(host::FieldVisitor& v) {
    v.Field("thisLayoutElement", thisLayoutElement);
}

void VideoHeightAdjustments::Start() {
    if (!thisLayoutElement)
        thisLayoutElement = host::Ref<host::LayoutElement>(GetObject().GetComponent<host::LayoutElement>());
    auto* element = thisLayoutElement.Get();
    double w = host::Device::ScreenWidth(), h = host::Device::ScreenHeight();
    // The height check keeps the division away from zero. A 1920 x 1080 screen gives 1920 / 1080 x
    // 1365.33, about 2427.
    if (element && h > 0)
        element->SetPreferredHeight(static_cast<float>(w / h * ReferenceHeight));
}

} // namespace Orlind::App::Layout
