/*
 * Connects a recycling scroll view to the shared template pools: GetObject makes the pool when
 * needed and takes an active clone, ReturnObject gives it back.
 */
#include "app/ui/scrolling/RondelScrollPrefabSource.hpp"

#include "app/ui/scrolling/IRondelScrollCell.hpp"
#include "app/ui/scrolling/ResourceManager.hpp"
#include "objects/SceneObject.hpp"

namespace Orlind::App::Scrolling {

void RondelScrollPrefabSource::Fields(host::FieldVisitor& v) {
    v.Field("prefabName", prefabName);
    v.Field("poolSize", poolSize);
}

host::Ref<host::SceneObject> RondelScrollPrefabSource::GetObject() {
    auto& manager = ResourceManager::Instance();
    // Also when the manager went with an earlier runtime: a new one starts without the pool.
    if (!inited || !manager.FindPool(prefabName)) {
        manager.InitPool(prefabName, poolSize, PoolInflationType::DOUBLE);
        inited = true;
    }
    // The 0 turns off creation on demand, as InitPool above has already tried.
    return manager.GetObjectFromPool(prefabName, true, 0);
}

void RondelScrollPrefabSource::ReturnObject(host::SceneObject& cell) {
    // The receivers hear of the return before the pool deactivates and reparents the cell.
    for (auto* receiver : cell.GetComponents<IRondelScrollCell>())
        receiver->ScrollCellReturn();
    ResourceManager::Instance().ReturnObjectToPool(&cell);
}

} // namespace Orlind::App::Scrolling
