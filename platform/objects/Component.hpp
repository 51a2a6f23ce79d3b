#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objects/Object.hpp"
#include "objects/Ref.hpp"
#include "tasks/FrameTask.hpp"

namespace host {

class SceneObject;
class FieldVisitor;

// A component on one scene object. The host calls the lifecycle steps; nothing else should.
// The per-frame steps run only while the component is enabled and its object is active in the hierarchy.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetObject() const { return *owner_; }
    const std::string& Name() const;
    std::string DebugName() const override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its enable step has run.
    bool IsActiveAndEnabled() const { return running_; }

    // The serialised fields, named as in the scene files. The registry, scene loader and clones use it.
    virtual void Fields(FieldVisitor&) {}
    // The registered type name, or the C++ type's name when the type is not registered.
    std::string TypeName() const;
    // Components with an execution order run each lifecycle and frame step before those without one,
    // lower orders first; components of equal order keep scene and hierarchy order.
    virtual std::optional<int> ExecutionOrder() const { return std::nullopt; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Frame tasks owned by this component. Starting one runs it to its first wait; on an object that is
    // inactive in the hierarchy it is refused with a logged error (an empty id).
    FrameTaskId StartTask(FrameTask task);
    void StopTask(FrameTaskId id);
    void StopAllTasks();
    size_t RunningTaskCount() const;

protected:
    Component() = default;

    // Lifecycle steps.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A component whose frame tasks keep running while it is disabled returns true.
    virtual bool KeepsTasksWhenDisabled() const { return false; }

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class World;
    friend class SceneFile;
    friend class RunningList;

    struct TaskEntry {
        uint64_t id;
        std::coroutine_handle<FrameTask::promise_type> handle;
        bool running = false;
        bool stopped = false;
    };
    void ResumeTasks(int64_t frame);
    void ResumeEntry(const std::shared_ptr<TaskEntry>& entry);
    void DestroyEntry(TaskEntry& entry);

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool destroyedCalled_ = false;
    bool taskOwner_ = false;            // in the world's list of components with frame tasks
    bool moved_ = false;                // its object moved: its place in the running list is found again
    uint32_t listSlot_ = UINT32_MAX;    // its entry in the world's running list
    uint32_t pendingSlot_ = UINT32_MAX; // its entry among the running list's changes
    std::vector<std::shared_ptr<TaskEntry>> tasks_;
    uint64_t nextTaskId_ = 0;
};

} // namespace host
