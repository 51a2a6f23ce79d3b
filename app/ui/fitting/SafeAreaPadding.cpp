/*
 * Turns the device's safe area into edge paddings and applies them to the element's own rect. A
 * layout pass reaches LayOut, which takes the root canvas's size, asks the subclass's Paddings for
 * values in canvas units and hands them to ApplyPaddings. SafeAreaPadding yields insets and
 * SafeAreaOverflow negated ones, so one formula both shrinks and grows the rect. Enabling,
 * disabling and size changes do not lay out directly; they mark the rect for a rebuild.
 */
#include "app/ui/fitting/SafeAreaPadding.hpp"

#include <algorithm>

#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(SafeAreaPadding, "SafeAreaPadding");
HOST_REGISTER_COMPONENT(SafeAreaOverflow, "SafeAreaOverflow");

namespace {
// These are the properties ApplyPaddings writes; a change to what it writes belongs here too.
const host::DrivenProperties kClaim = host::DrivenProperties::AnchoredPositionX |
                                      host::DrivenProperties::AnchoredPositionY | host::DrivenProperties::SizeDeltaX |
                                      host::DrivenProperties::SizeDeltaY;

// The larger inset of an edge's pair; on a tie the edge's own.
float Balanced(float own, float other) {
    return other > own ? other : own;
}
} // namespace

host::Rect VelmoraUtility::SafeAreaRelative() {
    const float w = static_cast<float>(host::Device::ScreenWidth());
    const float h = static_cast<float>(host::Device::ScreenHeight());
    if (w <= 0 || h <= 0)
        return {0, 0, 1, 1};
    host::PixelRect s = host::Device::SafeArea();
    return {s.x / w, s.y / h, s.width / w, s.height / h};
}

// The right and top insets are what remains beyond the far edges. A safe area at y 0.05 with
// height 0.85 gives a bottom inset of 0.05 and a top inset of 1 - 0.9 = 0.1.
EdgePaddings RelativeInsets(const host::Rect& r) {
    return {r.xMin(), r.yMin(), 1 - (r.yMin() + r.height), 1 - (r.xMin() + r.width)};
}

// Assumes anchors stretched over the parent, where a size delta of 0 fills it and a negative one
// shrinks it. The position makes up for the pivot: with left 30, right 10 and pivot 0.5 the width
// delta is -40 and x is 30 - 40 * 0.5 = 10, which puts the left edge 30 in and the right edge 10
// in. With pivot 0 the same paddings give x = 30.
void SafeAreaLayoutBase::ApplyPaddings(host::RectTransform& rect, const EdgePaddings& p) {
    const host::Vector2 pivot = rect.Pivot();
    rect.SetSizeDelta({-(p.left + p.right), -(p.bottom + p.top)});
    rect.SetAnchoredPosition({p.left - (p.left + p.right) * pivot.x, p.bottom - (p.bottom + p.top) * pivot.y});
}

// Looks the rect up on first use and again whenever the stored reference is empty. The result can
// be null, which callers have to check.
host::RectTransform* SafeAreaLayoutBase::Rect() {
    if (!rect_)
        rect_ = host::Ref<host::RectTransform>(GetObject().GetComponent<host::RectTransform>());
    return rect_.Get();
}

void SafeAreaLayoutBase::OnEnable() {
    if (auto* r = Rect()) {
        // The handler holds a reference instead of a raw pointer, so it can tell when the
        // component is gone. The token is kept because OnDisable needs it to unsubscribe.
        host::Ref<SafeAreaLayoutBase> self(this);
        sizeToken_ = r->sizeChanged.Subscribe([self] {
            if (auto* s = self.Get(); s && s->IsActiveAndEnabled())
                host::LayoutRebuilder::MarkLayoutForRebuild(*s->Rect());
        });
        host::LayoutRebuilder::MarkLayoutForRebuild(*r);
    }
}

void SafeAreaLayoutBase::OnDisable() {
    if (auto* r = Rect()) {
        r->sizeChanged.Unsubscribe(sizeToken_);
        // Gives up the claim made in LayOut before the rebuild is requested, so that the rebuild
        // finds the rect no longer driven by this component.
        r->SetDriven(*this, host::DrivenProperties::None);
        host::LayoutRebuilder::MarkLayoutForRebuild(*r);
    }
}

// Handles both axes in the horizontal pass, which is why SetLayoutVertical is empty. The insets
// are fractions of the whole screen, so they are multiplied by the root canvas's size and not by
// the parent's. Without a canvas the size is zero and so are the paddings.
void SafeAreaLayoutBase::LayOut() {
    auto* r = Rect();
    if (!r || !IsActiveAndEnabled())
        return;
    r->SetDriven(*this, kClaim);
    const host::Canvas* canvas = GetObject().GetComponentInParent<host::Canvas>();
    const host::RectTransform* root = canvas ? canvas->RootCanvas().GetRectTransform() : nullptr;
    const host::Vector2 size = root ? root->Size() : host::Vector2{};
    ApplyPaddings(*r, Paddings(size.x, size.y));
}

void SafeAreaPadding::Fields(host::FieldVisitor& v) {
    v.Field("portraitOrDefaultPaddings", portraitOrDefaultPaddings);
    v.Field("influence", influence);
    v.Field("setLeftRightPaddingToZeroIfPhysicalButtom", setLeftRightPaddingToZeroIfPhysicalButtom);
}

EdgePaddings SafeAreaPadding::Evaluate(const PerEdgeEvaluationModes& modes, const EdgePaddings& in, float width,
                                       float height, float influence, bool zeroOnPhysicalButtonSide,
                                       host::ScreenOrientation orientation) {
    auto pad = [](SafeAreaEvaluationMode mode, float size, float own, float other) {
        switch (mode) {
        case SafeAreaEvaluationMode::Safe:
            return size * own;
        case SafeAreaEvaluationMode::SafeBalanced:
            return size * Balanced(own, other);
        default:
            return 0.0f;
        }
    };
    EdgePaddings p{pad(modes.left, width, in.left, in.right), pad(modes.bottom, height, in.bottom, in.top),
                   pad(modes.top, height, in.top, in.bottom), pad(modes.right, width, in.right, in.left)};
    // Only an edge in Safe mode is cleared. A SafeBalanced edge keeps its padding, since clearing
    // one side would undo the balance.
    if (zeroOnPhysicalButtonSide) {
        if (modes.left == SafeAreaEvaluationMode::Safe && orientation == host::ScreenOrientation::LandscapeRight)
            p.left = 0;
        if (modes.right == SafeAreaEvaluationMode::Safe && orientation == host::ScreenOrientation::LandscapeLeft)
            p.right = 0;
    }
    return {p.left * influence, p.bottom * influence, p.top * influence, p.right * influence};
}

EdgePaddings SafeAreaPadding::Paddings(float width, float height) const {
    return Evaluate(portraitOrDefaultPaddings, RelativeInsets(VelmoraUtility::SafeAreaRelative()), width, height,
                    influence, setLeftRightPaddingToZeroIfPhysicalButtom, host::Device::CurrentScreenOrientation());
}

void SafeAreaOverflow::Fields(host::FieldVisitor& v) {
    v.Field("portraitOrDefaultPaddings", portraitOrDefaultPaddings);
    v.Field("influence", influence);
}

// Mirrors SafeAreaPadding::Evaluate with the sign turned. With height 1000 and top and bottom
// insets of 0.05 in Overflow mode, both paddings are -50, and ApplyPaddings turns them into a
// height delta of +100.
EdgePaddings SafeAreaOverflow::Evaluate(const PerEdgeOverflowModes& modes, const EdgePaddings& in, float width,
                                        float height, float influence) {
    auto grow = [](SafeAreaOverflowMode mode, float size, float own, float other) {
        switch (mode) {
        case SafeAreaOverflowMode::Overflow:
            return -(size * own);
        case SafeAreaOverflowMode::OverflowBalanced:
            return -(size * Balanced(own, other));
        default:
            return 0.0f;
        }
    };
    return {grow(modes.left, width, in.left, in.right) * influence,
            grow(modes.bottom, height, in.bottom, in.top) * influence,
            grow(modes.top, height, in.top, in.bottom) * influence,
            grow(modes.right, width, in.right, in.left) * influence};
}

EdgePaddings SafeAreaOverflow::Paddings(float width, float height) const {
    return Evaluate(portraitOrDefaultPaddings, RelativeInsets(VelmoraUtility::SafeAreaRelative()), width, height,
                    influence);
}

} // namespace Orlind::App::UI
