/*
 * Holds two independent movers. ParalaxScroller remembers the reference's last height and applies
 * each new difference to its own rect, while SlidingWindow resets an object that has drifted too
 * far and answers questions about what is near or in view.
 */
#include "app/ui/layout/ParalaxScroller.hpp"

#include <cmath>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(ParalaxScroller, "ParalaxScroller");
HOST_REGISTER_COMPONENT(SlidingWindow, "SlidingWindow");

void ParalaxScroller::Fields(host::FieldVisitor& v) {
    v.Field("thisRectTransform", thisRectTransform);
    v.Field("referenceRectTransform", referenceRectTransform);
    v.Field("speedRatio", speedRatio);
}

void ParalaxScroller::Start() {
    host::ui::CheckField(speedRatio, 1, "ParalaxScroller on '" + GetObject().Name() + "'", "speedRatio");
    if (!thisRectTransform)
        thisRectTransform = host::Ref<host::RectTransform>(GetObject().GetComponent<host::RectTransform>());
    // The starting height is the baseline, so the first LateUpdate does not treat the reference's
    // existing offset as motion.
    if (auto* reference = referenceRectTransform.Get())
        previousReferencePositionY = reference->AnchoredPosition().y;
}

void ParalaxScroller::LateUpdate() {
    auto* reference = referenceRectTransform.Get();
    auto* own = thisRectTransform.Get();
    if (!reference || !own)
        return;
    float y = reference->AnchoredPosition().y;
    newCalculatedDifferenceY = y - previousReferencePositionY;
    if (newCalculatedDifferenceY == 0)
        return;
    previousReferencePositionY = y;
    host::Vector2 p = own->AnchoredPosition();
    // A reference going from 100 to 110 at ratio 0.5 lowers this rect by 5. The step is added to
    // the current position, so moves made elsewhere are kept.
    own->SetAnchoredPosition({p.x, p.y - newCalculatedDifferenceY * speedRatio});
}

void SlidingWindow::Fields(host::FieldVisitor& v) {
    v.Field("viewProximitySizeOuter", viewProximitySizeOuter);
    v.Field("viewProximitySizeInner", viewProximitySizeInner);
    v.Field("viewProximityWindowPosition", viewProximityWindowPosition);
}

void SlidingWindow::Update() {
    // Outer 10 and inner 4 give a band of 6, so a height of 7 resets all three coordinates while
    // exactly 6 does not.
    float band = viewProximitySizeOuter - viewProximitySizeInner;
    if (std::abs(GetObject().Position().y) > band)
        GetObject().SetPosition({0, 0, 0});
}

bool SlidingWindow::IsInViewProximityWindow(float y) const {
    // Distance is measured from this object's current height, unlike IsInView, which measures from
    // the world origin.
    return std::abs(y - GetObject().Position().y) < viewProximitySizeOuter;
}

bool SlidingWindow::IsInView(float y, float innerSize) {
    return std::abs(y) < innerSize;
}

bool SlidingWindow::IsInView(const host::RectTransform& rect) const {
    auto corners = rect.GetWorldCorners();
    return IsInView(corners[0].y) || IsInView(corners[1].y);
}

} // namespace Orlind::App::Layout
