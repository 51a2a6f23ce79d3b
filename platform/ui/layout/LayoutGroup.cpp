/*
 * Gathers the children a group arranges, keeps the group's totals per axis (0 is x, 1 is y) and
 * gives subclasses the arithmetic for placing rects. CalculateLayoutInputHorizontal fills the
 * child list, which stays in use for the later passes until it is collected again, replaced or
 * cleared on disable.
 */
#include "ui/layout/LayoutGroup.hpp"

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace host {

void LayoutGroup::Fields(FieldVisitor& v) {
    v.Field("padding", padding_);
    v.Field("childAlignment", childAlignment_);
}

RectTransform& LayoutGroup::OwnRect() const {
    auto* r = GetObject().GetComponent<RectTransform>();
    if (!r)
        throw MissingReferenceError("The layout group on '" + GetObject().Name() + "' needs a RectTransform.");
    return *r;
}

void LayoutGroup::CheckPadding() {
    for (int v : {padding_.left, padding_.right, padding_.top, padding_.bottom})
        if (!ui::ValidNumber(static_cast<float>(v))) {
            Log::Error("Layout group on '" + GetObject().Name() +
                       "': 'padding' must be within 1E+09 on each side; no padding is used.");
            // One side out of range resets all four, and the return keeps it to one log entry.
            padding_ = {};
            return;
        }
}

void LayoutGroup::SetDirty() {
    if (!IsActiveAndEnabled())
        return;
    if (auto* r = GetObject().GetComponent<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*r);
}

void LayoutGroup::OnEnable() {
    if (auto* r = GetObject().GetComponent<RectTransform>()) {
        // The callback holds a Ref instead of a raw pointer, and does nothing if the group can no
        // longer be reached through it.
        Ref<LayoutGroup> self(this);
        sizeToken_ = r->sizeChanged.Subscribe([self] {
            if (auto* g = self.Get())
                g->SetDirty();
        });
    }
    SetDirty();
}

void LayoutGroup::OnDisable() {
    if (auto* r = GetObject().GetComponent<RectTransform>()) {
        r->sizeChanged.Unsubscribe(sizeToken_);
        // Marks the rect directly, since SetDirty returns early for a group that is not active and
        // enabled.
        LayoutRebuilder::MarkLayoutForRebuild(*r);
    }
    rectChildren_.clear();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    // The group runs on an active object, so a child is active in the hierarchy when it is active itself.
    for (SceneObject* c : GetObject().Children()) {
        if (!c->IsAlive() || !c->ActiveSelf())
            continue;
        auto* r = c->GetComponent<RectTransform>();
        if (!r)
            continue;
        // One enabled ignorer that says yes is enough to leave the child out, whatever the others
        // answer.
        bool ignored = false;
        for (auto& comp : c->ComponentList())
            if (auto* ig = dynamic_cast<ILayoutIgnorer*>(comp.get()))
                if (comp->IsAlive() && comp->IsActiveAndEnabled() && ig->IgnoreLayout())
                    ignored = true;
        if (!ignored)
            rectChildren_.emplace_back(r);
    }
}

void LayoutGroup::SetRectChildren(const std::vector<RectTransform*>& children) {
    rectChildren_.clear();
    for (auto* c : children)
        rectChildren_.emplace_back(c);
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    out.reserve(rectChildren_.size());
    for (auto& r : rectChildren_)
        if (auto* live = r.Get())
            out.push_back(live);
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Relies on TextAnchor listing three columns per row, so reordering it would break this.
// MiddleRight is 5: 5 % 3 = 2 gives 1 on x, and 5 / 3 = 1 gives 0.5 on y.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// With width 200, left padding 10, right padding 20 and content 50, the surplus is 120, so
// centring starts at 10 + 60 = 70. Content that is too large gives a negative surplus, and
// centring then lets it overrun on both sides.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float available = vec::Axis(OwnRect().Size(), axis);
    float surplus = available - required;
    return (axis == 0 ? static_cast<float>(padding_.left) : static_cast<float>(padding_.top)) +
           surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
    // The size stays unscaled, so the pivot is moved to make the scaled rect begin at pos. With
    // pos 10, size 100, pivot 0.5 and scale 0.5, x becomes 10 + 25 = 35. On y the values are
    // negative because pos counts down from the top, and 1 - p is the pivot's share from there.
    if (scale != 1) {
        Vector2 ap = child.AnchoredPosition();
        float p = vec::Axis(child.Pivot(), axis);
        vec::SetAxis(ap, axis, axis == 0 ? pos + size * p * scale : -pos - size * (1 - p) * scale);
        child.SetAnchoredPosition(ap);
    }
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale) {
    // The child keeps the size it has.
    SetChildAlongAxis(child, axis, pos, vec::Axis(child.Size(), axis), scale);
}

} // namespace host
