/*
 * Maps template names to pools and passes requests for clones on to them. InitPool makes a pool
 * and its root object, GetObjectFromPool can do so on demand, and a returned object finds its pool
 * through the name in its PoolObject marker.
 */
#include "app/ui/scrolling/ResourceManager.hpp"

#include <algorithm>

#include "app/ui/scrolling/PoolObject.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"

namespace Orlind::App::Scrolling {

HOST_REGISTER_COMPONENT(ResourceManager, "ResourceManager");

void ResourceManager::InitPool(const std::string& poolName, int size, PoolInflationType type) {
    // The first call for a name decides size and growth; later calls change neither.
    if (poolDict.contains(poolName))
        return;
    auto prefab = Pooling::TemplateResources::Load(poolName);
    if (!prefab) {
        host::Log::Error("[ResourceManager] Invalide prefab name for pooling :" + poolName);
        return;
    }
    if (size > MaxInitialPoolSize) {
        host::Log::Error("[ResourceManager] The pool " + poolName + " starts with " +
                         std::to_string(MaxInitialPoolSize) + " clones, not " + std::to_string(size) + ".");
        size = MaxInitialPoolSize;
    }
    host::SceneObject& manager = GetObject();
    host::SceneObject& root = host::World::Current().CreateObject(poolName + "Pool", manager.GetScene(), &manager);
    // A negative size counts as 0: the pool starts empty and makes its first clone when one is
    // asked for.
    poolDict.emplace(poolName, std::make_unique<Pool>(poolName, std::move(*prefab), root, std::max(0, size), type));
}

host::Ref<host::SceneObject> ResourceManager::GetObjectFromPool(const std::string& poolName, bool autoActive,
                                                                int autoCreate) {
    if (!poolDict.contains(poolName) && autoCreate > 0)
        InitPool(poolName, autoCreate, PoolInflationType::INCREMENT);
    // Looked up again after InitPool, which adds no pool when the template cannot be loaded.
    auto it = poolDict.find(poolName);
    if (it == poolDict.end())
        return {};
    return it->second->NextAvailableObject(autoActive);
}

void ResourceManager::ReturnObjectToPool(host::SceneObject* object) {
    if (!object)
        return;
    auto* po = object->GetComponent<PoolObject>();
    if (!po) {
        host::Log::Warning("[ResourceManager] " + object->Name() + " is not a pooled object.");
        return;
    }
    auto it = poolDict.find(po->poolName);
    if (it == poolDict.end()) {
        host::Log::Warning("[ResourceManager] No pool named " + po->poolName + ".");
        return;
    }
    it->second->ReturnObjectToPool(*po);
}

void ResourceManager::ReturnTransformToPool(host::RectTransform& transform) {
    ReturnObjectToPool(&transform.GetObject());
}

void ResourceManager::DestroyPools() {
    // The root objects are reached through the pools, so they are destroyed before the map is
    // cleared. A clone handed back afterwards finds no pool of its name and stays where it is.
    for (auto& [name, pool] : poolDict)
        host::Destroy(pool->RootObj());
    poolDict.clear();
}

const Pool* ResourceManager::FindPool(const std::string& poolName) const {
    auto it = poolDict.find(poolName);
    // The pointer stays valid until DestroyPools or the end of the manager, since nothing else
    // removes a pool.
    return it == poolDict.end() ? nullptr : it->second.get();
}

} // namespace Orlind::App::Scrolling
