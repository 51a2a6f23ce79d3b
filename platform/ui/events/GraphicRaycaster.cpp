/*
 * Hit tests one canvas by walking the whole tree of its root canvas in drawing order and adding a
 * result for each graphic under the point. Enabled instances register themselves in UiState, from
 * where EventSystem::RaycastAll calls Raycast and sorts what they add. Walking from the root,
 * rather than from its own canvas, gives the hit testers of one tree the same depth numbering, so
 * their results can be compared.
 */
#include "ui/events/GraphicRaycaster.hpp"

#include <cmath>

#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/Camera.hpp"
#include "render/Layers.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/Graphic.hpp"
#include "ui/RectTransform.hpp"
#include "ui/RectTransformUtility.hpp"
#include "ui/UiState.hpp"

namespace host {

HOST_REGISTER_COMPONENT(GraphicRaycaster, "Host.GraphicRaycaster");

namespace {
// A disabled hit tester does not count, so its canvas falls back to the one further out.
GraphicRaycaster* OwnRaycaster(const SceneObject& o) {
    for (auto* r : o.GetComponents<GraphicRaycaster>())
        if (r->IsActiveAndEnabled())
            return r;
    return nullptr;
}
} // namespace

void GraphicRaycaster::OnEnable() {
    if (auto* s = ui::UiState::Get())
        ui::AddOnce(s->raycasters, *this);
}
void GraphicRaycaster::OnDisable() {
    if (auto* s = ui::UiState::Get())
        ui::RemoveFrom(s->raycasters, *this);
}

// Null has two meanings: a screen-space canvas is tested without a camera, but a world-space
// canvas cannot be tested at all, and Raycast gives up on it.
Camera* GraphicRaycaster::EventCamera() const {
    auto* canvas = GetObject().GetComponent<Canvas>();
    if (!canvas)
        return nullptr;
    const Canvas& root = canvas->RootCanvas();
    if (root.renderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    if (auto* cam = root.worldCamera.Get())
        return cam;
    if (root.renderMode == RenderMode::WorldSpace)
        return FindFirstObjectByType<Camera>();
    return nullptr;
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    auto* canvas = GetObject().GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled())
        return;
    const Canvas& root = canvas->RootCanvas();
    Camera* cam = EventCamera();
    if (root.renderMode == RenderMode::WorldSpace && !cam)
        return;
    if (cam) {
        // The far edges are excluded: a view that starts at x = 0 and is 800 wide takes 799 but
        // not 800, so views side by side do not both claim the border.
        Vector2 p = cam->PixelPosition(), s = cam->PixelSize();
        if (screenPoint.x < p.x || screenPoint.y < p.y || screenPoint.x >= p.x + s.x || screenPoint.y >= p.y + s.y)
            return;
    }

    // Drawing order: the root canvas's subtree, parents before children, in hierarchy order.
    if (!root.GetObject().ActiveInHierarchy())
        return;
    int depth = 0;
    // An explicit stack of objects, each with the hit tester in charge of its parent. Popping from
    // the back visits a whole subtree before the next sibling.
    std::vector<std::pair<SceneObject*, const GraphicRaycaster*>> stack{{&root.GetObject(), nullptr}};
    while (!stack.empty()) {
        auto [o, owner] = stack.back();
        stack.pop_back();
        // The own flag is enough, since the root was checked in the hierarchy and children of
        // inactive objects are never pushed.
        if (!o->IsAlive() || !o->ActiveSelf())
            continue;
        if (o->GetComponent<Canvas>())
            if (auto* own = OwnRaycaster(*o))
                owner = own;
        if (!owner)
            owner = this; // graphics above any hit tester of their own count as this canvas's
        for (auto* g : o->GetComponents<Graphic>()) {
            if (!g->IsActiveAndEnabled())
                continue;
            // Numbered before any filter, so graphics that cannot be hit or belong to another hit
            // tester still use up a number. Moving this below the checks would make depths differ
            // between hit testers.
            int order = depth++;
            if (owner != this || !g->raycastTarget || o->Layer() == Layers::IgnoreRaycast)
                continue;
            auto* rect = g->GetRectTransform();
            if (!rect || !CanvasGroup::BlocksRaycasts(*o))
                continue;
            auto hitPoint = RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint, cam);
            if (!hitPoint)
                continue;
            Vector3 hit = *hitPoint;
            // Tested in the object's local space, so the rectangle check also holds for rotated or
            // scaled objects.
            Vector3 local = o->InverseTransformPoint(hit);
            Vector2 lp{local.x, local.y};
            if (!rect->GetRect().Contains(lp) || !g->IsRaycastLocationValid(lp))
                continue;
            float t = cam ? (hit - cam->GetObject().Position()).Magnitude() : 0;
            const Canvas* own = g->GetCanvas();
            RaycastResult r;
            r.gameObject = Ref<SceneObject>(o);
            r.module = Ref<GraphicRaycaster>(const_cast<GraphicRaycaster*>(this));
            r.sortingOrder = own ? own->EffectiveSortingOrder() : root.sortingOrder;
            r.depth = order;
            r.distance = t;
            r.worldPosition = hit;
            r.screenPosition = screenPoint;
            results.push_back(r);
        }
        const auto& children = o->Children();
        // Pushed in reverse so that the first child is popped first: children A and B are pushed
        // as B, A and visited as A, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, owner});
    }
}

} // namespace host
