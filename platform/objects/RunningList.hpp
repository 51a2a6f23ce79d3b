#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class Component;
class SceneObject;
class World;

// The running components of the live scenes in execution order, then scene and hierarchy order, kept up to date as
// components start and stop running and as objects move, so that a frame step walks a flat list instead of the
// hierarchy. Changes wait until the next Prepare, which runs before each step's pass and never during
// one: a pass sees the list as it was when it began, like a snapshot, without copying it.
//
// An entry may be empty (its component was freed) or stale (its component stopped running); a pass
// skips both. A stopped component keeps its place until the list is compacted, so one that starts
// again before then runs in the same place.
class RunningList {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // The component started running, or may have: it gets its place at the next Prepare.
    void Add(Component& c);
    // The component stopped running.
    void Stopped(Component& c);
    // The subtree of `top` moved in the hierarchy: its components get their places again.
    void Moved(SceneObject& top);
    // The component is being freed: its entries go now.
    void Forget(Component& c);

    // Applies the changes since the last call.
    void Prepare(const World& world);
    const std::vector<Component*>& Entries() const { return list_; }
    void Clear();

private:
    struct Place;
    static bool Before(const Place& a, const Place& b);
    static uint32_t IndexOf(const SceneObject& o);
    static void PlaceOf(const Component& c, Place& place);
    static bool Runs(const Component& c);
    void Rebuild(const World& world);
    void Compact();
    void Insert(std::vector<Component*>& added);

    std::vector<Component*> list_;
    std::vector<Component*> pending_;
    size_t holes_ = 0; // empty entries
    size_t stale_ = 0; // entries whose component stopped running (an estimate: it may have started again)
};

// Puts the components with an execution order first, lower orders first, keeping the given order among
// equals. False when none has an order (nothing moved).
bool SortByExecutionOrder(std::vector<Component*>& components);

} // namespace host
