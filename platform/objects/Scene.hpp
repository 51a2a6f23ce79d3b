#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "objects/Object.hpp"

namespace host {

class SceneObject;

enum class SceneState { Loading, Loaded, Unloading, Unloaded };

// A loaded scene: its name, the path it came from, and its root objects in order.
class Scene final : public Object {
public:
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    SceneState State() const { return state_; }
    // Loaded and not being unloaded.
    bool IsLoaded() const { return state_ == SceneState::Loaded; }
    bool IsPersistent() const { return persistent_; }
    // Root objects in order, without destroyed ones.
    std::vector<SceneObject*> RootObjects() const;
    std::string DebugName() const override { return name_; }

private:
    friend class World;
    friend class SceneObject;
    friend class Lifecycle;
    friend class SceneFile;
    friend class RunningList;
    Scene(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

    std::string name_;
    std::string path_;
    SceneState state_ = SceneState::Loading;
    bool persistent_ = false;
    uint64_t order_ = 0; // load order among the world's scenes
    std::vector<SceneObject*> roots_;
};

} // namespace host
