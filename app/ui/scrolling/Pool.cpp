/*
 * Keeps the free clones of one template on a stack and counts those handed out.
 * NextAvailableObject pops a clone and grows the pool when the stack is empty; ReturnObjectToPool
 * checks the clone's marker and pushes it back. The marker's isPooled flag changes together with
 * each push and pop.
 */
#include "app/ui/scrolling/Pool.hpp"

#include <algorithm>

#include "app/ui/scrolling/PoolObject.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"

namespace Orlind::App::Scrolling {

Pool::Pool(std::string poolName, Pooling::PoolTemplate prefab, host::SceneObject& rootObj, int initialCount,
           PoolInflationType type)
    : rootObj(&rootObj), inflationType(type), poolName(std::move(poolName)), prefab(std::move(prefab)) {
    PopulatePool(initialCount);
}

void Pool::PopulatePool(int count) {
    host::SceneObject* root = rootObj.Get();
    if (!root)
        return;
    for (int i = 0; i < count; ++i) {
        // Each clone gets a marker with the pool's name, because a returned clone is matched to
        // its pool by that name alone.
        host::SceneObject* clone = prefab.Instantiate(*root->GetScene());
        if (!clone) {
            host::Log::Error("[ResourceManager] The prefab " + poolName + " cannot be cloned.");
            return;
        }
        ++created;
        auto* po = clone->GetComponent<PoolObject>();
        if (!po)
            po = &clone->AddComponent<PoolObject>();
        po->poolName = poolName;
        AddObjectToPool(*po);
    }
}

void Pool::AddObjectToPool(PoolObject& po) {
    host::SceneObject& object = po.GetObject();
    object.SetActive(false);
    object.SetName(poolName);
    object.SetParent(rootObj.Get(), false);
    po.isPooled = true;
    // The clone returned last is handed out first.
    availableObjStack.emplace_back(&po);
}

host::Ref<host::SceneObject> Pool::NextAvailableObject(bool autoActive) {
    PoolObject* po = nullptr;
    // A free clone that something destroyed is skipped for good.
    while (!po) {
        if (availableObjStack.empty()) {
            const int before = created;
            // With DOUBLE and 4 clones in use, 4 more are made; with none in use, one is made.
            PopulatePool(inflationType == PoolInflationType::INCREMENT ? 1 : std::max(1, objectsInUse));
            // An unchanged count means that no clone could be made. Returning here keeps the loop
            // from running forever.
            if (created == before)
                return {};
        }
        po = availableObjStack.back().Get();
        availableObjStack.pop_back();
    }
    ++objectsInUse;
    po->isPooled = false;
    if (autoActive)
        po->GetObject().SetActive(true);
    return host::Ref<host::SceneObject>(&po->GetObject());
}

void Pool::ReturnObjectToPool(PoolObject& po) {
    if (po.poolName != poolName) {
        host::Log::Error("Trying to add object to incorrect pool " + po.poolName + " " + poolName);
        return;
    }
    // A second return would put the clone on the stack twice and hand it to two users.
    if (po.isPooled) {
        host::Log::Warning("[ResourceManager] " + po.GetObject().Name() + " is already in its pool.");
        return;
    }
    --objectsInUse;
    AddObjectToPool(po);
}

} // namespace Orlind::App::Scrolling
