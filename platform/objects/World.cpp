/*
 * Keeps the table of objects and the list of scenes, and drives components through Awake,
 * OnEnable, Start, the frame steps, OnDisable and OnDestroy. CreateObject files an object in the
 * table and in its parent's or scene's list; Lifecycle then makes components running and RunPass
 * steps through those. Destroy only marks and queues: the callbacks and the freeing happen in
 * ProcessDestroyQueue, so pointers collected by a pass outlive a Destroy call made inside it. The
 * component flags (awoken_, started_, running_, destroyedCalled_) are set before their callback
 * runs, so a nested call does not run the same step twice.
 */
#include "objects/World.hpp"

#include <algorithm>
#include <unordered_set>

#include "log/Log.hpp"
#include "time/Clock.hpp"

namespace host {
namespace {
// The newest world is the current one. The free Destroy functions test this pointer, so calls made
// when no world exists do nothing.
World* g_world = nullptr;

bool Live(const SceneObject& o) {
    return o.IsAlive();
}

// The subtree of `top`, children before their parent, children in order; collected before any step runs,
// since a step may add objects or move them.
std::vector<SceneObject*> ChildrenFirst(SceneObject& top) {
    std::vector<SceneObject*> all;
    WalkHierarchy(top, WalkOrder::ChildrenFirst, EveryObject{}, [&all](SceneObject& o) { all.push_back(&o); });
    return all;
}
} // namespace

int64_t CurrentFrame() {
    return Clock::FrameCount();
}

World::World() {
    g_world = this;
}

// Destroy only queues, so the roots are marked first and one ProcessDestroyQueue call then runs
// their steps, while the scenes and g_world are still there for callbacks to use.
World::~World() {
    // Tear down every scene in reverse load order, then the persistent one.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        for (auto* r : (*it)->RootObjects())
            Destroy(*r);
    if (persistent_)
        for (auto* r : persistent_->RootObjects())
            Destroy(*r);
    ProcessDestroyQueue();
    // Whatever the queue did not free, such as objects created by the last destruction steps, is
    // deleted here without callbacks. The table is emptied first, so it holds no pointers to
    // objects being deleted.
    auto remaining = std::move(objects_);
    objects_.clear();
    for (auto* o : remaining)
        delete o;
    running_.Clear();
    scenes_.clear();
    persistent_.reset();
    // A world constructed later may have taken over the pointer; it must then stay as it is.
    if (g_world == this)
        g_world = nullptr;
}

World& World::Current() {
    if (!g_world)
        throw MissingReferenceError("There is no world: create a host::Runtime first.");
    return *g_world;
}
bool World::Exists() {
    return g_world != nullptr;
}

Scene& World::CreateScene(std::string name, std::string path) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), std::move(path))));
    // The counter only grows, so a scene created after another was removed still gets an order of
    // its own. The reference returned below survives growth of scenes_, because the vector holds
    // pointers.
    scenes_.back()->order_ = nextSceneOrder_++;
    return *scenes_.back();
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->IsLoaded())
            out.push_back(s.get());
    return out;
}

// Made on first use and marked loaded directly, since an empty scene has nothing to activate. It
// is kept outside scenes_, so LoadedScenes and ActiveScene do not report it.
Scene& World::PersistentScene() {
    if (!persistent_) {
        persistent_.reset(new Scene("DontDestroyOnLoad", {}));
        persistent_->state_ = SceneState::Loaded;
        persistent_->persistent_ = true;
    }
    return *persistent_;
}

// Falls back to the first loaded scene in load order when the chosen one is gone or not loaded.
// The fallback is not stored, so the answer can change as scenes load and unload.
Scene* World::ActiveScene() const {
    if (auto* s = active_.Get(); s && s->IsLoaded())
        return s;
    for (auto& s : scenes_)
        if (s->IsLoaded())
            return s.get();
    return nullptr;
}

bool World::SetActiveScene(Scene* scene) {
    if (!scene || !scene->IsLoaded())
        return false;
    active_ = scene;
    return true;
}

// A given parent decides the scene and `scene` is then ignored. Without one, the object becomes
// the last root of `scene`, or of the active scene when `scene` is null.
SceneObject& World::CreateObject(std::string name, Scene* scene, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject& o = *owned;
    // Taken before the push, so it equals the slot the object is about to get; Owns and Free
    // depend on that match.
    o.worldIndex_ = static_cast<uint32_t>(objects_.size());
    // The unique_ptr keeps ownership until the push has succeeded: if growing the table throws,
    // the object is still freed.
    objects_.push_back(owned.get());
    owned.release();
    if (parent) {
        o.scene_ = parent->scene_;
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else {
        if (!scene)
            scene = ActiveScene();
        if (!scene) {
            // Objects made in code with no scene loaded live in a scene of their own, which is live at once.
            scene = &CreateScene("Untitled");
            scene->state_ = SceneState::Loaded;
            active_ = scene;
        }
        o.scene_ = scene;
        scene->roots_.push_back(&o);
    }
    return o;
}

// Moves the whole tree, even when `object` is deep inside it, because only roots are listed by a
// scene.
void World::MoveToPersistentScene(SceneObject& object) {
    SceneObject* root = object.Root();
    Scene& target = PersistentScene();
    if (root->scene_ == &target)
        return;
    if (root->scene_)
        std::erase(root->scene_->roots_, root);
    target.roots_.push_back(root);
    // Each object stores its own scene pointer, so moving the root alone would leave its
    // descendants pointing at the old scene.
    WalkHierarchy(*root, WalkOrder::ParentFirst, Live, [&target](SceneObject& o) { o.scene_ = &target; });
    running_.Moved(*root);
}

void World::GoLive(Scene& scene) {
    if (scene.state_ != SceneState::Loading)
        return;
    // Must precede Activate, which skips objects whose scene is still loading. The check above
    // makes a second call do nothing.
    scene.state_ = SceneState::Loaded;
    Clock::MarkLevelLoad();
    Lifecycle::Activate(scene.RootObjects());
}

void World::BeginUnload(Scene& scene) {
    if (scene.state_ == SceneState::Loaded || scene.state_ == SceneState::Loading)
        scene.state_ = SceneState::Unloading;
    if (active_.Get() == &scene)
        active_.Reset();
}

// Processes the world's entire destroy queue, so objects of other scenes that were already waiting
// are freed here too. The result is null for a scene not held in scenes_, such as the persistent
// one.
std::unique_ptr<Scene> World::RemoveScene(Scene& scene) {
    BeginUnload(scene);
    for (auto* r : scene.RootObjects())
        Destroy(*r);
    ProcessDestroyQueue();
    scene.state_ = SceneState::Unloaded;
    ObjectTable::MarkDestroyed(scene.GetHandle());
    std::unique_ptr<Scene> removed;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        removed = std::move(*it);
        scenes_.erase(it);
    }
    return removed;
}

// Marks the whole subtree at once, so frame passes skip its components from now on, but queues
// just the top object. A repeated call returns early, which keeps an object from being queued
// twice.
void World::Destroy(SceneObject& object) {
    if (object.destroying_)
        return;
    WalkHierarchy(object, WalkOrder::ParentFirst, Live, [](SceneObject& o) {
        o.destroying_ = true;
        for (auto& c : o.components_) {
            c->destroying_ = true;
            ObjectTable::MarkDestroyed(c->GetHandle());
        }
        ObjectTable::MarkDestroyed(o.GetHandle());
    });
    destroyObjects_.push_back(&object);
}

// A component of a destroyed object already carries the flag, so it is not queued separately.
// OnDisable is still to come: running_ stays set until the queue is processed.
void World::Destroy(Component& component) {
    if (component.destroying_)
        return;
    component.destroying_ = true;
    ObjectTable::MarkDestroyed(component.GetHandle());
    destroyComponents_.push_back(&component);
}

void World::Failed(Component& c, const char* step, const std::exception* e) {
    if (e)
        Log::Exception(*e, c.DebugName() + " (" + step + ")");
    else
        Log::ExceptionText(c.DebugName() + " (" + step + "): unknown exception");
}

void World::ProcessDestroyQueue() {
    int round = 0;
    for (; round < kDestroyRounds && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // Each round works on the queues as they stand. If an OnDestroy destroys another object,
        // that one lands in the emptied member queue and is handled in the next round. Components
        // go before objects because their owner, read below, may be freed in the same round.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto* c : components) {
            Lifecycle::DisableComponent(*c);
            c->StopAllTasks();
            // OnDestroy is paired with Awake: a component that never awoke gets neither. The
            // second flag stops the object pass below from calling it again when the owner is
            // queued as well.
            if (c->awoken_ && !c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            auto& list = c->owner_->components_;
            // Looked up after the callbacks, since these may add components and shift the entries.
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            // On an object that goes too, the component is freed with it.
            if (it != list.end() && !c->owner_->destroying_)
                list.erase(it);
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        std::unordered_set<SceneObject*> queued(objects.begin(), objects.end());
        std::vector<SceneObject*> freed;
        std::vector<Component*> list; // one object's components at a time
        for (auto* root : objects) {
            if (!Owns(*root))
                continue;
            // An object whose ancestor is queued too goes with that ancestor.
            bool ancestorQueued = false;
            // With a parent and its child both queued, only the parent is kept, since its subtree
            // includes the child. The kept roots therefore never overlap, and no object is freed
            // twice.
            for (auto* p = root->parent_; p && !ancestorQueued; p = p->parent_)
                ancestorQueued = queued.count(p) > 0;
            if (ancestorQueued)
                continue;
            // Disable and destruction steps in reverse: children before parents, last component first.
            // Lists are copied first: a step may add components or move objects.
            for (auto* o : ChildrenFirst(*root)) {
                list.clear();
                for (auto& c : o->components_)
                    list.push_back(c.get());
                for (auto it = list.rbegin(); it != list.rend(); ++it) {
                    Component* c = *it;
                    if (c->running_) {
                        c->running_ = false;
                        running_.Stopped(*c);
                        Guard(*c, "OnDisable", [c] { c->OnDisable(); });
                    }
                    c->StopAllTasks();
                    if (c->awoken_ && !c->destroyedCalled_) {
                        c->destroyedCalled_ = true;
                        Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
                    }
                }
            }
            freed.push_back(root);
        }
        // Freed only after the steps of every root have run, so a callback in one tree can still
        // reach objects of another tree in this round.
        FreeObjects(freed);
    }
    // True only when the round limit ended the loop; otherwise both queues are empty here.
    if (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto count = [](size_t n, const char* one, const char* many) {
            return std::to_string(n) + (n == 1 ? one : many);
        };
        Log::Error("Destruction steps kept destroying more objects for " + std::to_string(round) + " rounds; " +
                   count(destroyObjects_.size(), " object", " objects") + " and " +
                   count(destroyComponents_.size(), " component", " components") +
                   " wait in the destroy queue for its next pass.");
    }
}

// Takes the roots out of their parents' and scenes' lists, one pass over each list however many of its
// entries go, then frees each subtree, children first.
void World::FreeObjects(const std::vector<SceneObject*>& roots) {
    if (roots.empty())
        return;
    std::unordered_set<SceneObject*> going(roots.begin(), roots.end());
    std::vector<std::vector<SceneObject*>*> lists;
    std::unordered_set<std::vector<SceneObject*>*> seen;
    for (auto* root : roots) {
        // Children are listed by their parent, roots by their scene; an object with neither is in
        // no list.
        auto* list = root->parent_ ? &root->parent_->children_ : root->scene_ ? &root->scene_->roots_ : nullptr;
        // `second` is true only on the first insertion, so 500 siblings give one list and one
        // sweep instead of 500 searches.
        if (list && seen.insert(list).second)
            lists.push_back(list);
    }
    for (auto* list : lists)
        std::erase_if(*list, [&going](SceneObject* o) { return going.count(o) > 0; });
    // Runs after the sweep, so no surviving list points at freed memory. ChildrenFirst collects
    // the subtree before the first Free, so the walk does not touch freed objects.
    for (auto* root : roots)
        for (auto* o : ChildrenFirst(*root))
            Free(o);
}

// Frees the object; the last in the table takes its place.
void World::Free(SceneObject* o) {
    if (!Owns(*o))
        return;
    // With five objects, freeing index 1 moves the object at 4 into slot 1, sets its index to 1
    // and shrinks the table to four. When `o` is itself the last, the two assignments change
    // nothing and the pop removes it.
    SceneObject* last = objects_.back();
    objects_[o->worldIndex_] = last;
    last->worldIndex_ = o->worldIndex_;
    objects_.pop_back();
    delete o;
}

SceneObject* World::FindObject(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    // For "Root/Child/Leaf", `first` is "Root" and that root's Find receives "Child/Leaf". If the
    // rest is not found there, the search goes on to later roots of the same name.
    std::string_view first = nameOrPath.substr(0, slash);
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            if (slash == std::string_view::npos) {
                if (o.Name() == nameOrPath)
                    found = &o;
            } else if (!o.Parent() && o.Name() == first) {
                found = o.Find(nameOrPath.substr(slash + 1));
                if (found && !found->ActiveInHierarchy())
                    found = nullptr; // like the search by name: active objects only
            }
            return found == nullptr;
        },
        false);
    return found;
}

// The first-frame step comes before every other per-frame step, the fixed one included. False when the
// component stopped running meanwhile.
bool World::StartIfDue(Component& c) {
    if (!c.started_) {
        // Set before the call, so a Start that throws is logged once and not retried.
        c.started_ = true;
        Guard(c, "Start", [&c] { c.Start(); });
    }
    // Start may have disabled or destroyed its own component, and the step that follows must then
    // be left out.
    return c.running_ && !c.destroying_;
}

// One step over the running list as it stands when the pass begins. Components that start running during
// the pass wait for the next one; those that stop are skipped; the list's entries stay where they are
// until the next pass begins.
template <class Step> void World::RunPass(Step&& step) {
    // Only the outermost pass may rearrange the list: a step that begins another pass would
    // otherwise shift entries under the loop that called it.
    if (passDepth_ == 0)
        running_.Prepare(*this);
    ++passDepth_;
    const auto& list = running_.Entries();
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && c->running_ && !c->destroying_)
            step(*c);
    }
    // Reached even when a callback throws, because the steps given to RunPass call components
    // through Guard.
    --passDepth_;
}

void World::RunUpdate() {
    RunPass([](Component& c) {
        if (StartIfDue(c))
            Guard(c, "Update", [&c] { c.Update(); });
    });
}

void World::RunLateUpdate() {
    RunPass([](Component& c) {
        // Does not run Start itself. A component enabled during the Update pass gets its first
        // LateUpdate only after a later Update or FixedUpdate pass has started it.
        if (c.started_)
            Guard(c, "LateUpdate", [&c] { c.LateUpdate(); });
    });
}

void World::RunFixedUpdate() {
    RunPass([](Component& c) {
        if (StartIfDue(c))
            Guard(c, "FixedUpdate", [&c] { c.FixedUpdate(); });
    });
}

void World::RegisterTaskOwner(Component& c) {
    // The flag keeps a component in the list once, however often it registers.
    if (c.taskOwner_)
        return;
    c.taskOwner_ = true;
    taskOwners_.push_back(Ref<Component>(&c));
}

void World::RunFrameTasks(int64_t frame) {
    // A resumed task may register new owners and grow the member list, so the loop runs over a
    // copy; those owners are first resumed on the next call.
    auto owners = taskOwners_;
    for (auto& r : owners)
        if (auto* c = r.Get())
            c->ResumeTasks(frame);
    std::erase_if(taskOwners_, [](const Ref<Component>& r) {
        Component* c = r.Get();
        if (c && c->RunningTaskCount() > 0)
            return false;
        // Clearing the flag lets a component that ran out of tasks register again later.
        if (c)
            c->taskOwner_ = false;
        return true;
    });
}

// Lifecycle passes.

bool Lifecycle::IsLive(const SceneObject& o) {
    // An unloading scene still counts as live, so components can be enabled during its last steps;
    // one that is still loading does not.
    return o.scene_ && (o.scene_->state_ == SceneState::Loaded || o.scene_->state_ == SceneState::Unloading);
}

// Works in two phases, so that every Awake of the batch has run before the first OnEnable. The
// root test covers inactive ancestors, and the walk's filter covers what lies below.
void Lifecycle::Activate(const std::vector<SceneObject*>& roots) {
    auto Enters = [](const SceneObject& o) { return !o.destroying_ && o.activeSelf_; };
    std::vector<Component*> toAwake;
    for (auto* root : roots) {
        if (!root->ActiveInHierarchy() || !IsLive(*root))
            continue;
        WalkHierarchy(*root, WalkOrder::ParentFirst, Enters, [&toAwake](SceneObject& o) {
            for (auto& c : o.components_)
                if (!c->awoken_ && !c->destroying_)
                    toAwake.push_back(c.get());
        });
    }
    // Every creation step first, even when one of them deactivates another object.
    SortByExecutionOrder(toAwake);
    for (auto* c : toAwake) {
        // Checked again because an earlier Awake may have destroyed this component or awoken it
        // through EnableComponent.
        if (c->awoken_ || c->destroying_)
            continue;
        c->awoken_ = true;
        World::Guard(*c, "Awake", [c] { c->Awake(); });
    }
    World& world = World::Current();
    // Collected afresh rather than reused: Awake may have added components, moved objects or
    // deactivated them.
    std::vector<Component*> toEnable;
    for (auto* root : roots) {
        if (!root->IsAlive() || !root->ActiveInHierarchy() || !IsLive(*root))
            continue;
        WalkHierarchy(*root, WalkOrder::ParentFirst, Enters, [&toEnable](SceneObject& o) {
            for (auto& c : o.components_)
                toEnable.push_back(c.get());
        });
    }
    SortByExecutionOrder(toEnable);
    for (auto* c : toEnable) {
        if (c->running_ && !c->destroying_) {
            // Already running (it came from a scene that was not live): make sure the list has it.
            world.running_.Add(*c);
            continue;
        }
        // A component added too late for the first phase is passed over unless it has awoken, so
        // OnEnable does not come before Awake. The owner is tested again since an earlier OnEnable
        // may have deactivated it.
        if (!c->awoken_ || !c->enabled_ || c->destroying_ || !c->owner_->ActiveInHierarchy())
            continue;
        // Set before OnEnable, so a component that disables itself there is seen as running and
        // gets its OnDisable.
        c->running_ = true;
        world.running_.Add(*c);
        World::Guard(*c, "OnEnable", [c] { c->OnEnable(); });
    }
}

// Expects the active flag to be cleared already: components whose owner is still active in the
// hierarchy are skipped. That test also covers an OnDisable that switches part of the subtree back
// on.
void Lifecycle::Deactivate(SceneObject& root) {
    std::vector<Component*> list;
    WalkHierarchy(root, WalkOrder::ParentFirst, EveryObject{}, [&list](SceneObject& o) {
        for (auto& c : o.components_)
            list.push_back(c.get());
    });
    for (auto* c : list) {
        if (c->owner_->ActiveInHierarchy())
            continue;
        if (c->running_)
            DisableComponent(*c);
        else if (!c->KeepsTasksWhenDisabled())
            c->StopAllTasks();
    }
}

void Lifecycle::EnableComponent(Component& c) {
    if (c.running_ || !c.enabled_ || c.destroying_ || !IsLive(*c.owner_) || !c.owner_->ActiveInHierarchy())
        return;
    if (!c.awoken_) {
        c.awoken_ = true;
        World::Guard(c, "Awake", [&c] { c.Awake(); });
        // Awake may have disabled the component, deactivated its owner, or already set it running
        // through a nested call; the enable step is then not due here.
        if (!c.enabled_ || c.running_ || !c.owner_->ActiveInHierarchy())
            return;
    }
    c.running_ = true;
    World::Current().running_.Add(c);
    World::Guard(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Lifecycle::DisableComponent(Component& c) {
    // Returning early keeps OnDisable paired with an earlier move to running.
    if (!c.running_)
        return;
    c.running_ = false;
    World::Current().running_.Stopped(c);
    World::Guard(c, "OnDisable", [&c] { c.OnDisable(); });
    // Destruction overrides the wish to keep tasks, since the component is about to be freed.
    if (!c.KeepsTasksWhenDisabled() || c.destroying_)
        c.StopAllTasks();
}

void Destroy(SceneObject* object) {
    if (object && World::Exists())
        World::Current().Destroy(*object);
}
void Destroy(Component* component) {
    if (component && World::Exists())
        World::Current().Destroy(*component);
}
// Unlike the two Destroy functions, this needs a world: Current throws when there is none.
void DontDestroyOnLoad(SceneObject& object) {
    World::Current().MoveToPersistentScene(object);
}

} // namespace host
