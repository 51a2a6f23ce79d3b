/*
 * Drives the size of its own rect from a width-to-height ratio during the two layout passes.
 * Enabling, a change of the ratio and a size change of the rect all lead to SetDirty, which marks
 * the rect for a rebuild; the rebuild is what applies the ratio. Before writing to the rect, the
 * fitter claims the properties it sets through SetDriven, and it gives them back when disabled.
 */
#include "ui/layout/AspectRatioFitter.hpp"

#include <algorithm>
#include <cmath>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace host {

HOST_REGISTER_COMPONENT(AspectRatioFitter, "Host.AspectRatioFitter");

void AspectRatioFitter::Fields(FieldVisitor& v) {
    v.Field("aspectMode", aspectMode_);
    v.Field("aspectRatio", aspectRatio_);
}

void AspectRatioFitter::Awake() {
    // Must come before the clamp: comparisons with NaN are false, so std::clamp would pass it
    // through.
    if (std::isnan(aspectRatio_)) {
        Log::Error("AspectRatioFitter on '" + GetObject().Name() + "': 'aspectRatio' is not a number; 1 is used.");
        aspectRatio_ = 1;
    }
    aspectRatio_ = std::clamp(aspectRatio_, kMinRatio, kMaxRatio);
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    if (std::isnan(ratio))
        return;
    // Clamped before the comparison, so asking for 5000 twice stores 1000 once and marks one
    // rebuild. The lower bound also keeps zero out of the divisions by the ratio.
    ratio = std::clamp(ratio, kMinRatio, kMaxRatio);
    if (ratio == aspectRatio_)
        return;
    aspectRatio_ = ratio;
    SetDirty();
}

void AspectRatioFitter::SetDirty() {
    if (!IsActiveAndEnabled())
        return;
    if (auto* r = GetObject().GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*r);
}

void AspectRatioFitter::OnEnable() {
    if (auto* r = GetObject().GetComponent<RectTransform>()) {
        Ref<AspectRatioFitter> self(this);
        // The dependent side has to follow when something else resizes the rect. The Ref makes the
        // callback do nothing once the fitter is gone.
        sizeToken_ = r->sizeChanged.Subscribe([self] {
            if (auto* f = self.Get())
                f->SetDirty();
        });
    }
    SetDirty();
}

void AspectRatioFitter::OnDisable() {
    if (auto* r = GetObject().GetComponent<RectTransform>()) {
        r->sizeChanged.Unsubscribe(sizeToken_);
        r->SetDriven(*this, DrivenProperties::None);
        // Marked directly rather than through SetDirty, so the mark does not depend on
        // IsActiveAndEnabled while the component is being disabled.
        LayoutRebuilder::MarkLayoutForRebuild(*r);
    }
}

void AspectRatioFitter::SetLayoutHorizontal() {
    auto* r = GetObject().GetComponent<RectTransform>();
    if (!r)
        return;
    switch (aspectMode_) {
    case AspectMode::None:
        r->SetDriven(*this, DrivenProperties::None);
        return;
    case AspectMode::HeightControlsWidth:
        r->SetDriven(*this, DrivenProperties::SizeDeltaX);
        // Takes the height as it stands in this pass: a height of 200 at ratio 1.5 gives a width
        // of 300.
        r->SetSizeWithCurrentAnchors(0, r->Size().y * aspectRatio_);
        return;
    case AspectMode::WidthControlsHeight:
        return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        r->SetDriven(*this, DrivenProperties::AnchorMinX | DrivenProperties::AnchorMinY | DrivenProperties::AnchorMaxX |
                                DrivenProperties::AnchorMaxY | DrivenProperties::AnchoredPositionX |
                                DrivenProperties::AnchoredPositionY | DrivenProperties::SizeDeltaX |
                                DrivenProperties::SizeDeltaY);
        Vector2 parent = r->ParentRect() ? r->ParentRect()->Size() : Vector2{};
        Vector2 delta{0, 0};
        // Fit: the side that would overflow follows the other; envelop: the one that would fall short.
        bool parentWider = parent.y * aspectRatio_ < parent.x;
        // With the anchors stretched over the parent, the delta is the difference from the
        // parent's size. For a 400 x 200 parent and ratio 1, parentWider is true: fitting sets
        // delta.x to 200 - 400 = -200, giving 200 x 200, while enveloping sets delta.y to 400 -
        // 200 = 200, giving 400 x 400.
        if (parentWider == (aspectMode_ == AspectMode::FitInParent))
            delta.x = parent.y * aspectRatio_ - parent.x;
        else
            delta.y = parent.x / aspectRatio_ - parent.y;
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta(delta);
        r->SetAnchoredPosition({0, 0});
        return;
    }
    }
}

// Handles only the mode in which height follows width, after the horizontal pass has had its
// chance to change the width.
void AspectRatioFitter::SetLayoutVertical() {
    auto* r = GetObject().GetComponent<RectTransform>();
    if (!r || aspectMode_ != AspectMode::WidthControlsHeight)
        return;
    r->SetDriven(*this, DrivenProperties::SizeDeltaY);
    r->SetSizeWithCurrentAnchors(1, r->Size().x / aspectRatio_);
}

} // namespace host
