#include "objects/RunningList.hpp"

#include <algorithm>

#include "objects/HierarchyWalk.hpp"
#include "objects/World.hpp"

namespace host {
// A component's place: components with an execution order first (lower orders first), then scene and
// hierarchy order: its scene's load order, the sibling indices from its root down to its object, and its
// index on the object. An ancestor's path is a prefix of its descendants' paths, so its components come first.
struct RunningList::Place {
    bool unordered = true;
    int order = 0;
    uint64_t scene = 0;
    std::vector<uint32_t> path;
    uint32_t component = 0;
};

bool RunningList::Before(const Place& a, const Place& b) {
    if (a.unordered != b.unordered)
        return b.unordered;
    if (a.order != b.order)
        return a.order < b.order;
    if (a.scene != b.scene)
        return a.scene < b.scene;
    auto cmp = std::lexicographical_compare_three_way(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
    if (cmp != 0)
        return cmp < 0;
    return a.component < b.component;
}

// The index of `o` among its siblings (or its scene's roots). Each object remembers its last index; when the
// list changed since, the whole list is numbered again, once for every lookup that follows.
uint32_t RunningList::IndexOf(const SceneObject& o) {
    const std::vector<SceneObject*>* list =
        o.parent_ ? &o.parent_->children_ : (o.scene_ ? &o.scene_->roots_ : nullptr);
    if (!list)
        return 0;
    auto valid = [&] { return o.siblingIndex_ < list->size() && (*list)[o.siblingIndex_] == &o; };
    if (valid())
        return o.siblingIndex_;
    for (size_t i = 0; i < list->size(); ++i)
        (*list)[i]->siblingIndex_ = static_cast<uint32_t>(i);
    return valid() ? o.siblingIndex_ : kNone;
}

void RunningList::PlaceOf(const Component& c, Place& place) {
    const SceneObject* o = c.owner_;
    const Scene* scene = o->scene_;
    auto order = c.ExecutionOrder();
    place.unordered = !order.has_value();
    place.order = order.value_or(0);
    place.scene = !scene || scene->persistent_ ? UINT64_MAX : scene->order_;
    place.path.clear();
    for (const SceneObject* at = o; at; at = at->parent_)
        place.path.push_back(IndexOf(*at));
    std::reverse(place.path.begin(), place.path.end());
    place.component = 0;
    while (place.component < o->components_.size() && o->components_[place.component].get() != &c)
        ++place.component;
}

// Running, in a live scene, on an object active in the hierarchy with no ancestor being destroyed.
bool RunningList::Runs(const Component& c) {
    if (!c.running_ || c.destroying_ || !Lifecycle::IsLive(*c.owner_))
        return false;
    for (const SceneObject* o = c.owner_; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroying_)
            return false;
    return true;
}

void RunningList::Add(Component& c) {
    if (c.pendingSlot_ != kNone || (c.listSlot_ != kNone && !c.moved_))
        return;
    c.pendingSlot_ = static_cast<uint32_t>(pending_.size());
    pending_.push_back(&c);
}

void RunningList::Stopped(Component& c) {
    if (c.listSlot_ != kNone)
        ++stale_;
}

void RunningList::Moved(SceneObject& top) {
    WalkHierarchy(top, WalkOrder::ParentFirst, EveryObject{}, [this](SceneObject& o) {
        for (auto& c : o.components_) {
            if (c->listSlot_ != kNone)
                c->moved_ = true;
            if (c->listSlot_ != kNone || c->running_)
                Add(*c);
        }
    });
}

void RunningList::Forget(Component& c) {
    if (c.listSlot_ != kNone) {
        list_[c.listSlot_] = nullptr;
        c.listSlot_ = kNone;
        ++holes_;
    }
    if (c.pendingSlot_ != kNone) {
        pending_[c.pendingSlot_] = nullptr;
        c.pendingSlot_ = kNone;
    }
    c.moved_ = false;
}

void RunningList::Clear() {
    for (auto* c : list_)
        if (c) {
            c->listSlot_ = kNone;
            c->moved_ = false;
        }
    for (auto* c : pending_)
        if (c)
            c->pendingSlot_ = kNone;
    list_.clear();
    pending_.clear();
    holes_ = stale_ = 0;
}

void RunningList::Prepare(const World& world) {
    if (pending_.empty() && (holes_ + stale_) * 2 <= list_.size())
        return;
    std::vector<Component*> added;
    for (auto* c : pending_) {
        if (!c)
            continue;
        c->pendingSlot_ = kNone;
        if (c->listSlot_ != kNone) {
            if (!c->moved_)
                continue; // started again where it was
            list_[c->listSlot_] = nullptr;
            c->listSlot_ = kNone;
            ++holes_;
        }
        c->moved_ = false;
        if (Runs(*c))
            added.push_back(c);
    }
    pending_.clear();
    // Many new places at once (a scene went live): one walk of the hierarchy costs less than finding each.
    if (!added.empty() && added.size() * 4 >= list_.size() - holes_) {
        Rebuild(world);
        return;
    }
    if ((holes_ + stale_) * 2 > list_.size())
        Compact();
    if (!added.empty())
        Insert(added);
}

void RunningList::Rebuild(const World& world) {
    Clear();
    auto add = [this](const Scene& scene) {
        for (auto* root : scene.roots_)
            WalkHierarchy(
                *root, WalkOrder::ParentFirst, [](const SceneObject& o) { return !o.destroying_ && o.activeSelf_; },
                [this](SceneObject& o) {
                    for (auto& c : o.components_)
                        if (c->running_ && !c->destroying_) {
                            c->listSlot_ = static_cast<uint32_t>(list_.size());
                            list_.push_back(c.get());
                        }
                });
    };
    for (auto& scene : world.scenes_)
        if (scene->state_ == SceneState::Loaded || scene->state_ == SceneState::Unloading)
            add(*scene);
    if (world.persistent_)
        add(*world.persistent_);
    if (SortByExecutionOrder(list_))
        for (size_t i = 0; i < list_.size(); ++i)
            list_[i]->listSlot_ = static_cast<uint32_t>(i);
}

bool SortByExecutionOrder(std::vector<Component*>& components) {
    std::vector<std::pair<std::optional<int>, Component*>> keyed;
    keyed.reserve(components.size());
    bool any = false;
    for (auto* c : components) {
        keyed.emplace_back(c->ExecutionOrder(), c);
        any = any || keyed.back().first.has_value();
    }
    if (!any)
        return false;
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.has_value() != b.first.has_value())
            return a.first.has_value();
        return a.first.value_or(0) < b.first.value_or(0);
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        components[i] = keyed[i].second;
    return true;
}

void RunningList::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < list_.size(); ++i) {
        Component* c = list_[i];
        if (!c)
            continue;
        if (!c->running_ || c->destroying_) {
            c->listSlot_ = kNone;
            continue;
        }
        if (kept != i) {
            list_[kept] = c;
            c->listSlot_ = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    list_.resize(kept);
    holes_ = stale_ = 0;
}

// Finds each new component's place by comparing hierarchy positions (a binary search over the list's
// entries; empty ones have no place and are stepped over), then moves the later entries up in one pass
// from the end. A component placed after every entry (a new object at the end) moves none.
void RunningList::Insert(std::vector<Component*>& added) {
    std::vector<std::pair<Place, Component*>> placed(added.size());
    for (size_t i = 0; i < added.size(); ++i) {
        PlaceOf(*added[i], placed[i].first);
        placed[i].second = added[i];
    }
    std::sort(placed.begin(), placed.end(), [](auto& a, auto& b) { return Before(a.first, b.first); });
    std::vector<size_t> at(placed.size());
    Place probe;
    size_t lo = 0;
    for (size_t k = 0; k < placed.size(); ++k) {
        size_t hi = list_.size();
        while (lo < hi) {
            size_t mid = lo + (hi - lo) / 2;
            size_t entry = mid;
            while (entry < hi && !list_[entry])
                ++entry;
            if (entry == hi) {
                hi = mid; // only empty entries from the middle on
                continue;
            }
            PlaceOf(*list_[entry], probe);
            if (Before(placed[k].first, probe))
                hi = mid;
            else
                lo = entry + 1;
        }
        at[k] = lo;
    }
    size_t old = list_.size();
    list_.resize(old + placed.size());
    size_t write = list_.size();
    size_t read = old;
    for (size_t k = placed.size(); k-- > 0;) {
        while (read > at[k]) {
            Component* c = list_[--read];
            list_[--write] = c;
            if (c)
                c->listSlot_ = static_cast<uint32_t>(write);
        }
        Component* c = placed[k].second;
        list_[--write] = c;
        c->listSlot_ = static_cast<uint32_t>(write);
    }
}

} // namespace host
