#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/ui/pooling/ObjectPool.hpp"
#include "app/ui/pooling/PoolTemplate.hpp"
#include "app/ui/pooling/Singleton.hpp"
#include "math/Math.hpp"
#include "objects/SceneObject.hpp"

// Named pools of clones of interface templates. A pooled clone is inactive and a child of the manager's
// object; a handed-out clone is active and placed by its user, who returns it when done.
class PoolManager : public Orlind::App::Pooling::Singleton<PoolManager> {
public:
    using Pool = Orlind::App::Pooling::ObjectPool<host::Ref<host::SceneObject>>;

    // Print the pools' status after changes (scene data).
    bool logStatus = false;

    // A pool of `size` clones of the packaged template of that name; an error when there is no such template.
    void CreatePool(const std::string& prefabName, int size);
    // A pool of `size` clones of the template under its name; a warning (and the first pool kept) when a pool
    // of that name exists.
    void CreatePool(const Orlind::App::Pooling::PoolTemplate& prefab, int size);
    void CreatePool(const host::SceneObject& prefab, int size);

    // An active clone at the world origin, or at the given pose, from the pool of that name (made with one
    // clone from the packaged template when there is none). None when the template does not exist; callers
    // check.
    host::Ref<host::SceneObject> GetObjectFromPool(const std::string& prefabName);
    host::Ref<host::SceneObject> GetObjectFromPool(const std::string& prefabName, const host::Vector3& position,
                                                   const host::Quaternion& rotation);
    // Takes a handed-out clone back; any other object is warned about and changes nothing.
    void ReturnObjectToPool(const host::Ref<host::SceneObject>& clone);

    // One line per pool: its name, the clones handed out and all clones.
    void PrintStatus() const;

    // The pool of that name, or null.
    const Pool* FindPool(const std::string& prefabName) const;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    using CloneKey = Orlind::App::Pooling::PoolItemKey<host::Ref<host::SceneObject>>;

    std::map<std::string, std::unique_ptr<Pool>> prefabLookup_;
    std::map<CloneKey::Key, std::string> instanceLookup_; // handed-out clone -> its pool's name
    bool dirty_ = false;
};
