#include "ui/layout/LayoutRebuilder.hpp"

#include <algorithm>
#include <vector>

#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "ui/LayoutRebuildHooks.hpp"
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

uint64_t Key(const Object& o) {
    return (static_cast<uint64_t>(o.GetHandle().slot) << 32) | o.GetHandle().generation;
}

// The topmost rect of the chain of layout groups above `rect`. Roots found since the last layout pass
// are remembered, so that marking every rect of a deep chain costs no more than its length. A group
// enabled above a remembered root marks itself; one disabled leaves a larger root, which still
// rebuilds everything below.
const RectTransform* LayoutRoot(const RectTransform& rect, ui::UiState& s) {
    const RectTransform* root = &rect;
    std::vector<const RectTransform*> walked;
    while (true) {
        auto memo = s.rootMemo.find(Key(*root));
        if (memo != s.rootMemo.end() && memo->second && root != &rect) {
            root = memo->second.Get();
            break;
        }
        const RectTransform* p = root->ParentRect();
        if (!p || !HasEnabled<ILayoutGroup>(p->GetObject()))
            break;
        walked.push_back(root);
        root = p;
    }
    if (root == &rect && !HasEnabled<ILayoutController>(rect.GetObject()))
        return nullptr;
    Ref<RectTransform> r(const_cast<RectTransform*>(root));
    s.rootMemo[Key(rect)] = r;
    for (auto* w : walked)
        s.rootMemo[Key(*w)] = r;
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

// The layout components of one object, found once per rebuild.
struct Node {
    Ref<SceneObject> object;
    std::vector<Ref<Component>> elements, selfControllers, controllers;
};

std::vector<Node> Collect(const RectTransform& root) {
    std::vector<Node> nodes;
    for (auto& ref : Subtree(root)) {
        // Parents come first, so each rect needs only its own refresh.
        ref->GetComponent<RectTransform>()->RefreshSelf();
        Node n{ref, {}, {}, {}};
        for (auto& c : ref->ComponentList()) {
            if (!c->IsAlive() || !c->IsActiveAndEnabled())
                continue;
            if (dynamic_cast<ILayoutElement*>(c.get()))
                n.elements.emplace_back(c.get());
            if (dynamic_cast<ILayoutController*>(c.get()))
                (dynamic_cast<ILayoutSelfController*>(c.get()) ? n.selfControllers : n.controllers)
                    .emplace_back(c.get());
        }
        if (!n.elements.empty() || !n.selfControllers.empty() || !n.controllers.empty())
            nodes.push_back(std::move(n));
    }
    return nodes;
}

// Runs a step on components that are still enabled when their turn comes.
template <class I, class F> void Run(const std::vector<Ref<Component>>& list, const char* step, F&& call) {
    for (auto& r : list)
        if (auto* c = r.Get(); c && c->IsActiveAndEnabled())
            World::Guard(*c, step, [&] { call(*dynamic_cast<I*>(c)); });
}

void Rebuild(const RectTransform& root) {
    root.Refresh();
    RectTransform::ShallowRefreshScope shallow;
    auto nodes = Collect(root);
    for (int axis = 0; axis < 2; ++axis) {
        bool h = axis == 0;
        // Input: children before parents.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            Run<ILayoutElement>(
                it->elements, h ? "CalculateLayoutInputHorizontal" : "CalculateLayoutInputVertical",
                [h](ILayoutElement& e) { h ? e.CalculateLayoutInputHorizontal() : e.CalculateLayoutInputVertical(); });
        // Layout: parents first, self controllers before the others on one object.
        auto set = [h](ILayoutController& c) { h ? c.SetLayoutHorizontal() : c.SetLayoutVertical(); };
        const char* step = h ? "SetLayoutHorizontal" : "SetLayoutVertical";
        for (auto& n : nodes) {
            Run<ILayoutController>(n.selfControllers, step, set);
            Run<ILayoutController>(n.controllers, step, set);
        }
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
    const RectTransform* root = LayoutRoot(rect, *s);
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
    s->rootMemo.clear();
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

namespace {
// Rects mark, and the layout phase runs, through the interface's core.
const bool g_hooksInstalled =
    LayoutRebuildHooks::Install(&LayoutRebuilder::MarkLayoutForRebuild, &LayoutRebuilder::RunPendingRebuilds);
} // namespace

} // namespace host
