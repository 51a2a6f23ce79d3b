/*
 * Keeps one pool of cloned objects per template name and hands clones out and takes them back. A
 * request by name makes the pool on demand, takes a live clone, places and activates it, and
 * records its handle with the pool's name; a return uses that record to find the pool again. The
 * two maps must change together with the pools, since a return relies on each recorded name having
 * a pool. Changes set a dirty flag, which Update turns into a status print when logging is on.
 */
#include "app/ui/pooling/PoolManager.hpp"

#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"

using Orlind::App::Pooling::PoolTemplate;
using Orlind::App::Pooling::TemplateResources;

namespace {
std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}
} // namespace

void PoolManager::CreatePool(const std::string& prefabName, int size) {
    std::optional<PoolTemplate> prefab = TemplateResources::Load(prefabName);
    if (!prefab) {
        host::Log::Error("[PoolManager] No prefab named " + Quoted(prefabName) + " was found in Resources!");
        return;
    }
    CreatePool(*prefab, size);
}

void PoolManager::CreatePool(const host::SceneObject& prefab, int size) {
    CreatePool(PoolTemplate::FromObject(prefab), size);
}

void PoolManager::CreatePool(const PoolTemplate& prefab, int size) {
    // Names are the only identity here: two different templates with the same name share the first
    // one's pool.
    if (prefabLookup_.contains(prefab.Name())) {
        host::Log::Warning("[PoolManager] Pool for prefab " + Quoted(prefab.Name()) + " already exist!");
        return;
    }
    // The pool and its factory belong to the manager; the factory holds it by Ref, never by pointer.
    host::Ref<PoolManager> self(this);
    // The template is captured by value, so the pool can go on cloning after the caller's template
    // is gone.
    auto factory = [self, prefab]() -> host::Ref<host::SceneObject> {
        host::SceneObject& holder = self->GetObject();
        host::SceneObject* clone = prefab.Instantiate(*holder.GetScene());
        if (!clone) {
            host::Log::Error("[PoolManager] The prefab " + Quoted(prefab.Name()) + " cannot be cloned.");
            return {};
        }
        clone->SetParent(&holder, true);
        // A new clone waits inactive under the manager until GetObjectFromPool activates it.
        clone->SetActive(false);
        return host::Ref<host::SceneObject>(clone);
    };
    // The pool's constructor calls the factory `size` times right here; with a size of 0 the pool
    // starts empty and grows on the first request.
    prefabLookup_.emplace(prefab.Name(), std::make_unique<Pool>(std::move(factory), size));
    dirty_ = true;
}

host::Ref<host::SceneObject> PoolManager::GetObjectFromPool(const std::string& prefabName) {
    return GetObjectFromPool(prefabName, host::Vector3{}, host::Quaternion{});
}

host::Ref<host::SceneObject> PoolManager::GetObjectFromPool(const std::string& prefabName,
                                                            const host::Vector3& position,
                                                            const host::Quaternion& rotation) {
    if (!prefabLookup_.contains(prefabName))
        CreatePool(prefabName, 1);
    // Looked up again because CreatePool only logs when the template is missing and then adds no
    // pool.
    auto it = prefabLookup_.find(prefabName);
    if (it == prefabLookup_.end())
        return {};
    Pool& pool = *it->second;
    // A pooled clone that something destroyed keeps its slot taken for good; the next one is tried, and the
    // pool grows when none is left.
    host::Ref<host::SceneObject> clone;
    // Each failed attempt uses up one free slot, so one attempt more than there are slots is
    // enough to reach a newly made clone. With 3 slots, all free but their clones destroyed,
    // attempts 1 to 3 fail and the fourth grows the pool to 4.
    const int attempts = pool.Count() + 1;
    for (int attempt = 0; attempt < attempts && !clone; ++attempt)
        clone = pool.GetItem();
    if (!clone)
        return {};
    // The pose is set before activation, so the clone is never active at its old place.
    clone->SetPosition(position);
    clone->SetRotation(rotation);
    clone->SetActive(true);
    instanceLookup_[CloneKey::Of(clone)] = prefabName;
    dirty_ = true;
    return clone;
}

void PoolManager::ReturnObjectToPool(const host::Ref<host::SceneObject>& clone) {
    // A null or destroyed clone is not looked up and ends in the warning, as does one returned
    // twice, since the first return erased its record.
    auto it = clone ? instanceLookup_.find(CloneKey::Of(clone)) : instanceLookup_.end();
    if (it == instanceLookup_.end()) {
        host::Log::Warning("[PoolManager] No pool contains the object: " + CloneKey::Text(clone));
        return;
    }
    // The pool's name is read from the record, so the record is erased only afterwards.
    prefabLookup_.at(it->second)->ReturnItem(clone);
    instanceLookup_.erase(it);
    // The user may have moved the clone under another parent; this brings it back under the
    // manager.
    clone->SetParent(&GetObject(), true);
    clone->SetActive(false);
    dirty_ = true;
}

void PoolManager::PrintStatus() const {
    for (const auto& [name, pool] : prefabLookup_)
        host::Log::Info("[PoolManager] Object Pool for Prefab: " + name + " - In Use: " +
                        std::to_string(pool->CountUsedItems()) + " - Total " + std::to_string(pool->Count()));
}

const PoolManager::Pool* PoolManager::FindPool(const std::string& prefabName) const {
    auto it = prefabLookup_.find(prefabName);
    return it == prefabLookup_.end() ? nullptr : it->second.get();
}

void PoolManager::Update() {
    // Several changes before an Update give one print. While logging is off the flag stays set, so
    // switching it on later prints the current status once.
    if (logStatus && dirty_) {
        PrintStatus();
        dirty_ = false;
    }
}

void PoolManager::Fields(host::FieldVisitor& v) {
    v.Field("logStatus", logStatus);
}

HOST_REGISTER_COMPONENT(PoolManager, "PoolManager");
