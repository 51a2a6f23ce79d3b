#include "ui/layout/LayoutRebuilder.hpp"

#include <algorithm>
#include <vector>

#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiState.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {
namespace {

template <class I> bool HasEnabled(const SceneObject& o) {
    for (auto& c : o.ComponentList())
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            return true;
    return false;
}

const RectTransform* LayoutRoot(const RectTransform& rect) {
    const RectTransform* root = &rect;
    while (true) {
        SceneObject* p = root->GetObject().Parent();
        if (!p || !p->GetComponent<RectTransform>() || !HasEnabled<ILayoutGroup>(*p))
            break;
        root = p->GetComponent<RectTransform>();
    }
    if (root == &rect && !HasEnabled<ILayoutController>(rect.GetObject()))
        return nullptr;
    return root;
}

bool Within(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p == &ancestor)
            return true;
    return false;
}

// The active objects with a rect in the subtree, parents before children, in hierarchy order.
std::vector<Ref<SceneObject>> Subtree(const RectTransform& root) {
    std::vector<Ref<SceneObject>> out;
    if (!root.GetObject().ActiveInHierarchy())
        return out;
    std::vector<SceneObject*> stack{&root.GetObject()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->IsAlive() || !o->ActiveSelf() || !o->GetComponent<RectTransform>())
            continue;
        out.emplace_back(o);
        const auto& children = o->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

template <class I, class F> void ForEach(SceneObject& o, const char* step, F&& call) {
    std::vector<Component*> list;
    for (auto& c : o.ComponentList())
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            list.push_back(c.get());
    for (auto* c : list)
        if (c->IsAlive())
            World::Guard(*c, step, [&] { call(*dynamic_cast<I*>(c)); });
}

void Controllers(SceneObject& o, bool horizontal) {
    const char* step = horizontal ? "SetLayoutHorizontal" : "SetLayoutVertical";
    auto run = [&](ILayoutController& c) { horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical(); };
    // Self controllers first, then the others (groups).
    std::vector<Component*> self, other;
    for (auto& c : o.ComponentList()) {
        if (!c->IsAlive() || !c->IsActiveAndEnabled() || !dynamic_cast<ILayoutController*>(c.get()))
            continue;
        (dynamic_cast<ILayoutSelfController*>(c.get()) ? self : other).push_back(c.get());
    }
    for (auto* list : {&self, &other})
        for (auto* c : *list)
            if (c->IsAlive())
                World::Guard(*c, step, [&] { run(*dynamic_cast<ILayoutController*>(c)); });
}

void Rebuild(const RectTransform& root) {
    auto objects = Subtree(root);
    for (int axis = 0; axis < 2; ++axis) {
        bool horizontal = axis == 0;
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (auto* o = it->Get())
                ForEach<ILayoutElement>(
                    *o, horizontal ? "CalculateLayoutInputHorizontal" : "CalculateLayoutInputVertical",
                    [&](ILayoutElement& e) {
                        horizontal ? e.CalculateLayoutInputHorizontal() : e.CalculateLayoutInputVertical();
                    });
        for (auto& ref : objects)
            if (auto* o = ref.Get())
                Controllers(*o, horizontal);
    }
}

void RebuildGuarded(ui::UiState* s, const RectTransform& root) {
    if (s)
        s->rebuilding.push_back(&root);
    Rebuild(root);
    if (s)
        std::erase(s->rebuilding, &root);
}

} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(const RectTransform& rect) {
    auto* s = ui::UiState::Get();
    if (!s || !rect.IsAlive())
        return;
    const RectTransform* root = LayoutRoot(rect);
    if (!root)
        return;
    for (auto* r : s->rebuilding)
        if (Within(root->GetObject(), r->GetObject()))
            return;
    ui::AddOnce(s->pending, const_cast<RectTransform&>(*root));
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(const RectTransform& rect) {
    RebuildGuarded(ui::UiState::Get(), rect);
}

bool LayoutRebuilder::IsRebuilding() {
    auto* s = ui::UiState::Get();
    return s && !s->rebuilding.empty();
}

void LayoutRebuilder::RunPendingRebuilds() {
    auto* s = ui::UiState::Get();
    if (!s || s->inPass)
        return;
    auto roots = std::move(s->pending);
    s->pending.clear();
    // Outer roots first, so that an inner root rebuilds within its final parent size.
    std::vector<std::pair<int, Ref<RectTransform>>> ordered;
    for (auto& r : roots) {
        if (!r)
            continue;
        int depth = 0;
        for (SceneObject* p = r->GetObject().Parent(); p; p = p->Parent())
            ++depth;
        ordered.emplace_back(depth, r);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first < b.first; });
    s->inPass = true;
    for (auto& [depth, r] : ordered)
        if (auto* live = r.Get())
            RebuildGuarded(s, *live);
    s->inPass = false;
}

} // namespace host
