/*
 * Sizes a rect to its minimum or preferred size on each fitted axis, but no larger than its
 * parent. Enabling, a changed fit mode or a change in the rect's size marks the layout for
 * rebuild; Fit then handles one axis at a time, claiming the driven properties before it measures
 * and writes.
 */
#include "app/ui/layout/TightContentSizeFitter.hpp"

#include <algorithm>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/layout/LayoutUtility.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(TightContentSizeFitter, "TightContentSizeFitter");

using host::DrivenProperties;

void TightContentSizeFitter::Fields(host::FieldVisitor& v) {
    v.Field("m_HorizontalFit", m_HorizontalFit);
    v.Field("m_VerticalFit", m_VerticalFit);
}

void TightContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m == m_HorizontalFit)
        return;
    m_HorizontalFit = m;
    SetDirty();
}

void TightContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m == m_VerticalFit)
        return;
    m_VerticalFit = m;
    SetDirty();
}

void TightContentSizeFitter::SetDirty() {
    // Nothing is marked while inactive; OnEnable calls this again, so modes changed in the
    // meantime still take effect.
    if (!IsActiveAndEnabled())
        return;
    if (auto* r = GetObject().GetComponent<host::RectTransform>())
        host::LayoutRebuilder::MarkLayoutForRebuild(*r);
}

void TightContentSizeFitter::OnEnable() {
    // Kept so that OnDisable unsubscribes from, and releases, the same rect that was subscribed to
    // here.
    rect_ = host::Ref<host::RectTransform>(GetObject().GetComponent<host::RectTransform>());
    if (auto* r = rect_.Get()) {
        host::Ref<TightContentSizeFitter> self(this);
        sizeToken_ = r->sizeChanged.Subscribe([self] {
            if (auto* f = self.Get())
                f->SetDirty();
        });
    }
    SetDirty();
}

void TightContentSizeFitter::OnDisable() {
    if (auto* r = rect_.Get()) {
        r->sizeChanged.Unsubscribe(sizeToken_);
        // Gives up the claimed size properties. The rebuild is then requested directly, because
        // SetDirty returns early for an inactive component.
        r->SetDriven(*this, DrivenProperties::None);
        host::LayoutRebuilder::MarkLayoutForRebuild(*r);
    }
}

void TightContentSizeFitter::Claim() {
    auto* r = rect_.Get();
    if (!r)
        return;
    // Both axes go into one set: a fitted width with an unconstrained height claims SizeDeltaX
    // alone, and two unconstrained axes claim nothing.
    DrivenProperties p = DrivenProperties::None;
    if (m_HorizontalFit != FitMode::Unconstrained)
        p = p | DrivenProperties::SizeDeltaX;
    if (m_VerticalFit != FitMode::Unconstrained)
        p = p | DrivenProperties::SizeDeltaY;
    r->SetDriven(*this, p);
}

void TightContentSizeFitter::Fit(int axis) {
    auto* r = rect_.Get();
    if (!r)
        return;
    // Claiming comes before the mode check, so an axis that has just become unconstrained is also
    // released.
    Claim();
    FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (mode == FitMode::Unconstrained)
        return;
    // The parent is looked up on every pass, so a new parent bounds the size from its first layout on.
    parentRect_ = host::Ref<host::RectTransform>(r->ParentRect());
    float wanted = mode == FitMode::MinSize ? host::LayoutUtility::GetMinSize(*r, axis)
                                            : host::LayoutUtility::GetPreferredSize(*r, axis);
    // A preferred width of 500 in a parent 320 wide becomes 320, and the cap applies to minimum
    // sizes too. Without a parent rect the measured size stands.
    if (auto* parent = parentRect_.Get())
        wanted = std::min(wanted, host::vec::Axis(parent->Size(), axis));
    r->SetSizeWithCurrentAnchors(axis, wanted);
}

} // namespace Orlind::App::Layout
