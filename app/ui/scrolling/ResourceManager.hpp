#pragma once
#include <map>
#include <memory>
#include <string>

#include "app/ui/pooling/Singleton.hpp"
#include "app/ui/scrolling/Pool.hpp"
#include "app/ui/scrolling/PoolInflationType.hpp"
#include "objects/Ref.hpp"

namespace host {
class RectTransform;
class SceneObject;
} // namespace host

namespace Orlind::App::Scrolling {

// Pools of clones of the app's packaged templates, by template name. Made on first use as an object named
// "ResourceManager" that survives scene loads; each pool keeps its free clones under a child object named
// after the template plus "Pool".
class ResourceManager : public Pooling::Singleton<ResourceManager> {
public:
    // Most clones a pool starts with; a larger scene value is taken down to it (logged).
    static constexpr int MaxInitialPoolSize = 1024;

    // A pool of `size` inactive clones of the packaged template `poolName`; nothing when the pool exists; the
    // error "[ResourceManager] Invalide prefab name for pooling :" and the name when there is no such template.
    void InitPool(const std::string& poolName, int size, PoolInflationType type);
    // A clone from the pool (made first, growing by one clone, with `autoCreate` clones when it is missing and
    // `autoCreate` > 0), active when `autoActive`. None without a pool.
    host::Ref<host::SceneObject> GetObjectFromPool(const std::string& poolName, bool autoActive, int autoCreate);
    // Takes a clone back into its pool. An object that is not a pooled clone, or whose pool is gone, is warned
    // about and left as it is.
    void ReturnObjectToPool(host::SceneObject* object);
    void ReturnTransformToPool(host::RectTransform& transform);
    // Destroys every pool with its free clones; handed-out clones stay with their users.
    void DestroyPools();

    // The pool of that name, or null.
    const Pool* FindPool(const std::string& poolName) const;

private:
    std::map<std::string, std::unique_ptr<Pool>> poolDict;
};

} // namespace Orlind::App::Scrolling
