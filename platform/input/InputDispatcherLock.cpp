/*
 * Finds the input dispatchers of chosen scenes and switches them off and on again as a group. Lock
 * remembers those it switched off, and Unlock enables what is left of them.
 */
#include "input/InputDispatcherLock.hpp"

#include <algorithm>

#include "input/InputDispatcher.hpp"
#include "objects/HierarchyWalk.hpp"
#include "objects/Scene.hpp"
#include "objects/World.hpp"

namespace host {

std::vector<Component*> FindInputDispatchers(const RootTest& rootTest) {
    std::vector<Component*> found;
    if (!World::Exists())
        return found;
    for (Scene* scene : World::Current().LoadedScenes()) {
        std::vector<SceneObject*> roots = scene->RootObjects();
        // One passing root is enough to bring in the whole scene, including what lies under its
        // other roots.
        if (std::none_of(roots.begin(), roots.end(), [&](SceneObject* r) { return rootTest(*r); }))
            continue;
        for (SceneObject* root : roots)
            WalkHierarchy(
                *root, WalkOrder::ParentFirst, [](const SceneObject& o) { return o.IsAlive(); },
                [&](SceneObject& o) {
                    for (IInputDispatcher* d : o.GetComponents<IInputDispatcher>())
                        if (auto* c = dynamic_cast<Component*>(d))
                            found.push_back(c);
                });
    }
    return found;
}

void InputDispatcherLock::DropGone() {
    std::erase_if(held_, [](const Ref<Component>& c) { return !c; });
}

void InputDispatcherLock::Lock(const RootTest& rootTest) {
    DropGone();
    locked_ = true;
    for (Component* c : FindInputDispatchers(rootTest)) {
        // Also keeps a repeated Lock from listing a dispatcher twice, as those already held are
        // disabled by then.
        if (!c->Enabled())
            continue;
        held_.emplace_back(c);
        c->SetEnabled(false);
    }
}

void InputDispatcherLock::Unlock() {
    DropGone();
    locked_ = false;
    // The list is emptied before anything is enabled, so code that runs on enabling and takes the
    // lock again starts with a fresh one.
    auto held = std::move(held_);
    held_.clear();
    for (auto& c : held)
        if (Component* component = c.Get())
            component->SetEnabled(true);
}

std::vector<Component*> InputDispatcherLock::Held() const {
    std::vector<Component*> out;
    for (auto& c : held_)
        if (Component* component = c.Get())
            out.push_back(component);
    return out;
}

} // namespace host
