#pragma once
#include <memory>
#include <string>
#include <vector>

#include "objects/Component.hpp"
#include "objects/HierarchyWalk.hpp"
#include "objects/RunningList.hpp"
#include "objects/Scene.hpp"
#include "objects/SceneObject.hpp"

namespace host {

// Owns every scene, object and component, runs their lifecycle and deletes destroyed ones at the end
// of the frame. One world per Runtime.
class World {
public:
    World();
    ~World();
    static World& Current();
    static bool Exists();

    // Scenes, in load order.
    Scene& CreateScene(std::string name, std::string path = {});
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    std::vector<Scene*> LoadedScenes() const;
    Scene& PersistentScene();
    Scene* ActiveScene() const;
    bool SetActiveScene(Scene* scene);

    // Objects. Created in a scene that is still loading, they get no lifecycle steps until it goes live.
    SceneObject& CreateObject(std::string name, Scene* scene = nullptr, SceneObject* parent = nullptr);
    void MoveToPersistentScene(SceneObject& root);

    // Marks the scene loaded and runs creation steps, then enable steps, for its active objects.
    void GoLive(Scene& scene);
    // Marks the scene as unloading: it no longer counts as loaded.
    void BeginUnload(Scene& scene);
    // Destroys the scene's objects now and removes the scene; the caller holds it until it has notified.
    std::unique_ptr<Scene> RemoveScene(Scene& scene);

    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Runs disable and destruction steps of queued objects (children first) and frees them.
    void ProcessDestroyQueue();

    // Frame steps, over the running components in scene and hierarchy order as they were when the step began.
    void RunUpdate();
    void RunLateUpdate();
    void RunFixedUpdate();
    void RunFrameTasks(int64_t frame);

    // Every live object of the loaded scenes (and the persistent scene), in load and hierarchy order, until
    // `visit` returns false.
    template <class Visit> void ForEachObject(Visit&& visit, bool includeInactive) const {
        auto enter = [includeInactive](const SceneObject& o) {
            return o.IsAlive() && (includeInactive || o.ActiveSelf());
        };
        auto scene = [&](const Scene& s) {
            for (auto* root : s.roots_)
                if (!WalkHierarchy(*root, WalkOrder::ParentFirst, enter, visit))
                    return false;
            return true;
        };
        for (auto& s : scenes_)
            if (s->IsLoaded() && !scene(*s))
                return;
        if (persistent_)
            scene(*persistent_);
    }
    template <class T> T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(
            [&](SceneObject& o) {
                found = o.GetComponent<T>();
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(
            [&](SceneObject& o) {
                for (auto* t : o.GetComponents<T>())
                    out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    // An active object by name, or by a path of names from a root ("Root/Child").
    SceneObject* FindObject(std::string_view nameOrPath) const;

    // Called by components that own frame tasks.
    void RegisterTaskOwner(Component& c);
    size_t ObjectCount() const { return objects_.size(); }

    // Wraps a host callback: an exception is logged with the component's name and the loop goes on.
    template <class Call> static void Guard(Component& c, const char* step, Call&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            Failed(c, step, &e);
        } catch (...) {
            Failed(c, step, nullptr);
        }
    }

    // The most rounds of destruction steps in one pass of the destroy queue; a step that destroys more
    // objects starts another round.
    static constexpr int kDestroyRounds = 1000;

private:
    friend class SceneObject;
    friend class Component;
    friend class Lifecycle;
    friend class RunningList;
    static void Failed(Component& c, const char* step, const std::exception* e);
    static bool StartIfDue(Component& c);
    template <class Step> void RunPass(Step&& step);
    void FreeObjects(const std::vector<SceneObject*>& roots);
    bool Owns(const SceneObject& o) const { return o.worldIndex_ < objects_.size() && objects_[o.worldIndex_] == &o; }
    void Free(SceneObject* o);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Ref<Scene> active_;
    // Every object the world owns, each knowing its place: adding and freeing one is a step on a flat
    // table, with no allocation of its own. Not in any order.
    std::vector<SceneObject*> objects_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<Ref<Component>> taskOwners_;
    RunningList running_;
    int passDepth_ = 0;
    uint64_t nextSceneOrder_ = 0;
};

// Creation, enable and disable passes over a subtree.
class Lifecycle {
public:
    static void Activate(const std::vector<SceneObject*>& roots);
    static void Deactivate(SceneObject& root);
    static void EnableComponent(Component& c);
    static void DisableComponent(Component& c);
    static bool IsLive(const SceneObject& o);
};

// Shorthands over the current world.
void Destroy(SceneObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(SceneObject& object);
template <class T> T* FindFirstObjectByType(bool includeInactive = false) {
    return World::Current().FindFirst<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsByType(bool includeInactive = false) {
    return World::Current().FindAll<T>(includeInactive);
}

} // namespace host
