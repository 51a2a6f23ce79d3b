/*
 * Merges what the layout elements on one object report into a single minimum, preferred and
 * flexible size. There are two routes, a pass per property and a pass that gathers all three, and
 * both skip dead or disabled components and pick winners by the same priority rule. A change to
 * that rule has to be made in both, or the two routes will disagree.
 */
#include "ui/layout/LayoutUtility.hpp"

#include <algorithm>

#include "objects/SceneObject.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {
namespace {
template <class Get> float Property(const RectTransform& rect, Get get) {
    float value = 0;
    // Starts far below ordinary priorities, so an element with a negative priority can still win
    // when it is the only one with an opinion.
    int best = -1 << 30;
    for (auto& c : rect.GetObject().ComponentList()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->IsAlive() || !c->IsActiveAndEnabled())
            continue;
        float v = get(*e);
        // Negated so that NaN is rejected along with negative values, which mean no opinion. A
        // rejected value leaves the priority alone: with -1 at priority 5 and 30 at priority 0,
        // the result is 30.
        if (!(v >= 0))
            continue;
        int priority = e->LayoutPriority();
        if (priority > best) {
            best = priority;
            value = v;
        } else if (priority == best && v > value) {
            value = v;
        }
    }
    return value;
}
// Running winner for one property. Each property needs its own, since an element may win one and
// have no opinion on another.
struct Best {
    float value = 0;
    int priority = -1 << 30;
    void Offer(float v, int p) {
        if (!(v >= 0))
            return;
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
};
} // namespace

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
    Best min, preferred, flexible;
    for (auto& c : rect.GetObject().ComponentList()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->IsAlive() || !c->IsActiveAndEnabled())
            continue;
        int p = e->LayoutPriority();
        if (axis == 0) {
            min.Offer(e->MinWidth(), p);
            preferred.Offer(e->PreferredWidth(), p);
            flexible.Offer(e->FlexibleWidth(), p);
        } else {
            min.Offer(e->MinHeight(), p);
            preferred.Offer(e->PreferredHeight(), p);
            flexible.Offer(e->FlexibleHeight(), p);
        }
    }
    // Raised after the merge because the two values may come from different elements: a minimum of
    // 50 and a preferred size of 30 give 50.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](ILayoutElement& e) { return e.MinWidth(); })
                     : Property(rect, [](ILayoutElement& e) { return e.MinHeight(); });
}
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float pref = axis == 0 ? Property(rect, [](ILayoutElement& e) { return e.PreferredWidth(); })
                           : Property(rect, [](ILayoutElement& e) { return e.PreferredHeight(); });
    return std::max(GetMinSize(rect, axis), pref);
}
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](ILayoutElement& e) { return e.FlexibleWidth(); })
                     : Property(rect, [](ILayoutElement& e) { return e.FlexibleHeight(); });
}

} // namespace host
