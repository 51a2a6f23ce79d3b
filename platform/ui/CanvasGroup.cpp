/*
 * Holds a group's own alpha and flags, and combines those of the groups that apply to an object.
 * The three static queries share one upward walk and start from 1 or true, which is also the
 * answer when no group applies.
 */
#include "ui/CanvasGroup.hpp"

#include <algorithm>
#include <cmath>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(CanvasGroup, "Host.CanvasGroup");

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Field("alpha", alpha_);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) {
    // Clamping would let NaN through, as its comparisons are all false.
    if (std::isnan(alpha))
        return;
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {
// Calls visit for each enabled group from the object upwards, until one ignores its parents.
template <class F> void Groups(const SceneObject& o, F&& visit) {
    for (const SceneObject* p = &o; p; p = p->Parent()) {
        bool stop = false;
        for (auto* g : p->GetComponents<CanvasGroup>()) {
            // A disabled group neither contributes nor ends the walk.
            if (!g->Enabled())
                continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        // Checked only after the whole object is done, so other groups beside the ignoring one
        // still count.
        if (stop)
            return;
    }
}
} // namespace

float CanvasGroup::AlphaOf(const SceneObject& o) {
    float a = 1;
    // An alpha of 0.5 inside a parent group of 0.5 gives 0.25.
    Groups(o, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}
bool CanvasGroup::AllowsInteraction(const SceneObject& o) {
    bool ok = true;
    Groups(o, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}
bool CanvasGroup::BlocksRaycasts(const SceneObject& o) {
    bool ok = true;
    Groups(o, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace host
