#pragma once
#include <string>
#include <vector>

#include "app/ui/pooling/PoolTemplate.hpp"
#include "app/ui/scrolling/PoolInflationType.hpp"
#include "objects/Ref.hpp"

namespace host {
class SceneObject;
}

namespace Orlind::App::Scrolling {

class PoolObject;

// The clones of one template: free clones are inactive children of the pool's own object (`rootObj`), on a
// stack; a handed-out clone belongs to its user until it comes back.
class Pool {
public:
    // Fills the pool with `initialCount` free clones under `rootObj`.
    Pool(std::string poolName, Pooling::PoolTemplate prefab, host::SceneObject& rootObj, int initialCount,
         PoolInflationType type);

    // The top free clone, marked in use (and active when `autoActive`). When none is free the pool first grows:
    // by one clone with INCREMENT, by the number in use (at least one) with DOUBLE. None only when the
    // template cannot be cloned.
    host::Ref<host::SceneObject> NextAvailableObject(bool autoActive);
    // Takes a clone of this pool back: inactive, named after the pool, under the pool's object. A clone of
    // another pool is an error; one that is already back is warned about; neither changes anything.
    void ReturnObjectToPool(PoolObject& po);

    const std::string& PoolName() const { return poolName; }
    PoolInflationType InflationType() const { return inflationType; }
    int ObjectsInUse() const { return objectsInUse; }
    int AvailableCount() const { return static_cast<int>(availableObjStack.size()); }
    // Every clone this pool ever made.
    int CreatedCount() const { return created; }
    host::SceneObject* RootObj() const { return rootObj.Get(); }

private:
    void PopulatePool(int count);
    void AddObjectToPool(PoolObject& po);

    std::vector<host::Ref<PoolObject>> availableObjStack;
    host::Ref<host::SceneObject> rootObj;
    PoolInflationType inflationType;
    std::string poolName;
    int objectsInUse = 0;
    int created = 0;
    Pooling::PoolTemplate prefab;
};

} // namespace Orlind::App::Scrolling
