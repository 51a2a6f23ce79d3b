/*
 * Resizes its own rect to a size obtained from LayoutUtility, one axis per layout pass. The
 * setters, enabling and a size change of the rect only mark the rect for a rebuild; Fit does the
 * work when the pass calls it, first for width and then for height.
 */
#include "ui/layout/ContentSizeFitter.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/layout/LayoutUtility.hpp"

namespace host {

HOST_REGISTER_COMPONENT(ContentSizeFitter, "Host.ContentSizeFitter");

void ContentSizeFitter::Fields(FieldVisitor& v) {
    v.Field("horizontalFit", horizontalFit_);
    v.Field("verticalFit", verticalFit_);
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m == horizontalFit_)
        return;
    horizontalFit_ = m;
    SetDirty();
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m == verticalFit_)
        return;
    verticalFit_ = m;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    // Setters may be called while the component is off; the new mode is then picked up by the mark
    // that OnEnable makes.
    if (!IsActiveAndEnabled())
        return;
    if (auto* r = GetObject().GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*r);
}

void ContentSizeFitter::OnEnable() {
    if (auto* r = GetObject().GetComponent<RectTransform>()) {
        Ref<ContentSizeFitter> self(this);
        sizeToken_ = r->sizeChanged.Subscribe([self] {
            if (auto* f = self.Get())
                f->SetDirty();
        });
    }
    SetDirty();
}

// Drops the claim on the size and asks for a rebuild without SetDirty, whose enabled check is not
// wanted here.
void ContentSizeFitter::OnDisable() {
    if (auto* r = GetObject().GetComponent<RectTransform>()) {
        r->sizeChanged.Unsubscribe(sizeToken_);
        r->SetDriven(*this, DrivenProperties::None);
        LayoutRebuilder::MarkLayoutForRebuild(*r);
    }
}

void ContentSizeFitter::Fit(int axis) {
    auto* r = GetObject().GetComponent<RectTransform>();
    if (!r)
        return;
    FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    DrivenProperties claim = DrivenProperties::None;
    // The claim covers both axes in either pass, so the vertical pass does not withdraw what the
    // horizontal one claimed. With only the height constrained, Fit(0) claims SizeDeltaY and
    // stops, and Fit(1) claims the same and sets the height.
    if (horizontalFit_ != FitMode::Unconstrained)
        claim = claim | DrivenProperties::SizeDeltaX;
    if (verticalFit_ != FitMode::Unconstrained)
        claim = claim | DrivenProperties::SizeDeltaY;
    r->SetDriven(*this, claim);
    if (mode == FitMode::Unconstrained)
        return;
    // Unconstrained has already returned, so anything but MinSize means the preferred size.
    float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*r, axis) : LayoutUtility::GetPreferredSize(*r, axis);
    r->SetSizeWithCurrentAnchors(axis, size);
}

} // namespace host
