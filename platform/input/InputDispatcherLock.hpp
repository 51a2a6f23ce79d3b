#pragma once
#include <functional>
#include <vector>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"

namespace host {

// Tells whether a root object marks its scene as one whose input dispatchers are wanted.
using RootTest = std::function<bool(const SceneObject& root)>;

// Every component implementing IInputDispatcher, active or not, in the loaded scenes that have a root object
// passing `rootTest`; in load and hierarchy order.
std::vector<Component*> FindInputDispatchers(const RootTest& rootTest);
// The same for scenes with a root object that carries a component of type Root.
template <class Root> std::vector<Component*> FindInputDispatchersInScenesWithRoot() {
    return FindInputDispatchers([](const SceneObject& root) { return root.GetComponent<Root>() != nullptr; });
}

// Switches off the input dispatchers of some scenes for a while. Taking the lock looks for the dispatchers
// afresh, so scenes loaded since the last time are locked too; it switches off those that are enabled and
// remembers them. Releasing it switches those back on, and only those: a dispatcher switched off by someone
// else stays off. Dispatchers destroyed in between are dropped.
class InputDispatcherLock {
public:
    void Lock(const RootTest& rootTest);
    template <class Root> void Lock() {
        Lock([](const SceneObject& root) { return root.GetComponent<Root>() != nullptr; });
    }
    void Unlock();
    bool IsLocked() const { return locked_; }
    // The dispatchers held off, destroyed ones left out.
    std::vector<Component*> Held() const;

private:
    void DropGone();
    std::vector<Ref<Component>> held_;
    bool locked_ = false;
};

} // namespace host
