#include "objects/World.hpp"

#include <algorithm>
#include <unordered_set>

#include "log/Log.hpp"
#include "time/Clock.hpp"

namespace host {
namespace {
World* g_world = nullptr;

// Depth-first, parent first, over live objects. A list of its own, not the call stack: any depth is safe.
template <class F> void Walk(SceneObject* top, F&& f) {
    std::vector<SceneObject*> stack{top};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->IsAlive())
            continue;
        f(*o);
        const auto& children = o->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}
} // namespace

int64_t CurrentFrame() { return Clock::FrameCount(); }

World::World() { g_world = this; }

World::~World() {
    // Tear down every scene in reverse load order, then the persistent one.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        for (auto* r : (*it)->RootObjects())
            Destroy(*r);
    if (persistent_)
        for (auto* r : persistent_->RootObjects())
            Destroy(*r);
    ProcessDestroyQueue();
    objects_.clear();
    scenes_.clear();
    persistent_.reset();
    if (g_world == this)
        g_world = nullptr;
}

World& World::Current() {
    if (!g_world)
        throw MissingReferenceError("There is no world: create a host::Runtime first.");
    return *g_world;
}
bool World::Exists() { return g_world != nullptr; }

Scene& World::CreateScene(std::string name, std::string path) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), std::move(path))));
    return *scenes_.back();
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->IsLoaded())
            out.push_back(s.get());
    return out;
}

Scene& World::PersistentScene() {
    if (!persistent_) {
        persistent_.reset(new Scene("DontDestroyOnLoad", {}));
        persistent_->state_ = SceneState::Loaded;
        persistent_->persistent_ = true;
    }
    return *persistent_;
}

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

SceneObject& World::CreateObject(std::string name, Scene* scene, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject& o = *owned;
    objects_.emplace(&o, std::move(owned));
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

void World::MoveToPersistentScene(SceneObject& object) {
    SceneObject* root = object.Root();
    Scene& target = PersistentScene();
    if (root->scene_ == &target)
        return;
    if (root->scene_)
        std::erase(root->scene_->roots_, root);
    target.roots_.push_back(root);
    Walk(root, [&](SceneObject& o) { o.scene_ = &target; });
}

void World::GoLive(Scene& scene) {
    if (scene.state_ != SceneState::Loading)
        return;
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

void World::Destroy(SceneObject& object) {
    if (object.destroying_)
        return;
    Walk(&object, [&](SceneObject& o) {
        o.destroying_ = true;
        for (auto& c : o.components_) {
            c->destroying_ = true;
            ObjectTable::MarkDestroyed(c->GetHandle());
        }
        ObjectTable::MarkDestroyed(o.GetHandle());
    });
    destroyObjects_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroying_)
        return;
    component.destroying_ = true;
    ObjectTable::MarkDestroyed(component.GetHandle());
    destroyComponents_.push_back(&component);
}

void World::Guard(Component& c, const char* step, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e, c.DebugName() + " (" + step + ")");
    } catch (...) {
        Log::ExceptionText(c.DebugName() + " (" + step + "): unknown exception");
    }
}

void World::ProcessDestroyQueue() {
    for (int round = 0; round < 1000 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto* c : components) {
            Lifecycle::DisableComponent(*c);
            c->StopAllTasks();
            if (c->awoken_ && !c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            auto& list = c->owner_->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                if (c->owner_->destroying_) {
                    // The object goes too; leave the component to be freed with it.
                } else {
                    list.erase(it);
                }
            }
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        std::unordered_set<SceneObject*> queued(objects.begin(), objects.end());
        for (auto* root : objects) {
            if (!objects_.count(root))
                continue;
            // An object whose ancestor is queued too goes with that ancestor.
            bool ancestorQueued = false;
            for (auto* p = root->parent_; p && !ancestorQueued; p = p->parent_)
                ancestorQueued = queued.count(p) > 0;
            if (ancestorQueued)
                continue;
            // Disable and destruction steps in reverse: children before parents, last component first.
            // Lists are copied first: a step may add components or move objects.
            std::vector<SceneObject*> all;
            std::vector<SceneObject*> stack{root};
            while (!stack.empty()) {
                auto* o = stack.back();
                stack.pop_back();
                all.push_back(o);
                for (auto* ch : o->children_)
                    stack.push_back(ch);
            }
            std::reverse(all.begin(), all.end());
            for (auto* o : all) {
                std::vector<Component*> components;
                for (auto& c : o->components_)
                    components.push_back(c.get());
                for (auto it = components.rbegin(); it != components.rend(); ++it) {
                    Component* c = *it;
                    if (c->running_) {
                        c->running_ = false;
                        Guard(*c, "OnDisable", [c] { c->OnDisable(); });
                    }
                    c->StopAllTasks();
                    if (c->awoken_ && !c->destroyedCalled_) {
                        c->destroyedCalled_ = true;
                        Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
                    }
                }
            }
            FreeObject(*root);
        }
    }
}

void World::FreeObject(SceneObject& root) {
    if (root.parent_)
        std::erase(root.parent_->children_, &root);
    else if (root.scene_)
        std::erase(root.scene_->roots_, &root);
    std::vector<SceneObject*> all;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto* ch : o->children_)
            stack.push_back(ch);
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        objects_.erase(*it);
}

void World::ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const {
    bool go = true;
    std::vector<SceneObject*> stack;
    auto walk = [&](SceneObject* top) {
        stack.assign(1, top);
        while (go && !stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->IsAlive() || (!includeInactive && !o->ActiveSelf()))
                continue;
            if (!visit(*o)) {
                go = false;
                return;
            }
            const auto& children = o->Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(*it);
        }
    };
    for (auto& s : scenes_) {
        if (!s->IsLoaded())
            continue;
        for (auto* r : s->roots_)
            walk(r);
    }
    if (persistent_)
        for (auto* r : persistent_->roots_)
            walk(r);
}

SceneObject* World::FindObject(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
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

void World::CollectRunning(std::vector<Component*>& out) const {
    auto add = [&](SceneObject* root) {
        std::vector<SceneObject*> stack{root};
        while (!stack.empty()) {
            auto* o = stack.back();
            stack.pop_back();
            if (o->destroying_ || !o->activeSelf_)
                continue;
            for (auto& c : o->components_)
                if (c->running_ && !c->destroying_)
                    out.push_back(c.get());
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                stack.push_back(*it);
        }
    };
    for (auto& s : scenes_)
        if (s->state_ == SceneState::Loaded || s->state_ == SceneState::Unloading)
            for (auto* r : s->roots_)
                add(r);
    if (persistent_)
        for (auto* r : persistent_->roots_)
            add(r);
}

// The first-frame step comes before every other per-frame step, the fixed one included. False when the
// component stopped running meanwhile.
bool World::StartIfDue(Component& c) {
    if (!c.running_ || c.destroying_)
        return false;
    if (!c.started_) {
        c.started_ = true;
        Guard(c, "Start", [&c] { c.Start(); });
    }
    return c.running_ && !c.destroying_;
}

void World::RunUpdate() {
    std::vector<Component*> list;
    CollectRunning(list);
    for (auto* c : list)
        if (StartIfDue(*c))
            Guard(*c, "Update", [c] { c->Update(); });
}

void World::RunLateUpdate() {
    std::vector<Component*> list;
    CollectRunning(list);
    for (auto* c : list)
        if (c->running_ && !c->destroying_ && c->started_)
            Guard(*c, "LateUpdate", [c] { c->LateUpdate(); });
}

void World::RunFixedUpdate() {
    std::vector<Component*> list;
    CollectRunning(list);
    for (auto* c : list)
        if (StartIfDue(*c))
            Guard(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
}

void World::RegisterTaskOwner(Component& c) {
    if (c.taskOwner_)
        return;
    c.taskOwner_ = true;
    taskOwners_.push_back(Ref<Component>(&c));
}

void World::RunFrameTasks(int64_t frame) {
    auto owners = taskOwners_;
    for (auto& r : owners)
        if (auto* c = r.Get())
            c->ResumeTasks(frame);
    std::erase_if(taskOwners_, [](const Ref<Component>& r) {
        Component* c = r.Get();
        if (c && c->RunningTaskCount() > 0)
            return false;
        if (c)
            c->taskOwner_ = false;
        return true;
    });
}

// Lifecycle passes.

bool Lifecycle::IsLive(const SceneObject& o) {
    return o.scene_ && (o.scene_->state_ == SceneState::Loaded || o.scene_->state_ == SceneState::Unloading);
}

void Lifecycle::Activate(const std::vector<SceneObject*>& roots) {
    std::vector<Component*> toAwake;
    for (auto* root : roots) {
        if (!root->ActiveInHierarchy() || !IsLive(*root))
            continue;
        std::vector<SceneObject*> stack{root};
        while (!stack.empty()) {
            auto* o = stack.back();
            stack.pop_back();
            if (o->destroying_ || !o->activeSelf_)
                continue;
            for (auto& c : o->components_)
                if (!c->awoken_ && !c->destroying_)
                    toAwake.push_back(c.get());
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                stack.push_back(*it);
        }
    }
    // Every creation step first, even when one of them deactivates another object.
    for (auto* c : toAwake) {
        if (c->awoken_ || c->destroying_)
            continue;
        c->awoken_ = true;
        World::Guard(*c, "Awake", [c] { c->Awake(); });
    }
    for (auto* root : roots) {
        if (!root->IsAlive() || !root->ActiveInHierarchy() || !IsLive(*root))
            continue;
        std::vector<Component*> toEnable;
        std::vector<SceneObject*> stack{root};
        while (!stack.empty()) {
            auto* o = stack.back();
            stack.pop_back();
            if (o->destroying_ || !o->activeSelf_)
                continue;
            for (auto& c : o->components_)
                toEnable.push_back(c.get());
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                stack.push_back(*it);
        }
        for (auto* c : toEnable) {
            if (!c->awoken_ || c->running_ || !c->enabled_ || c->destroying_ || !c->owner_->ActiveInHierarchy())
                continue;
            c->running_ = true;
            World::Guard(*c, "OnEnable", [c] { c->OnEnable(); });
        }
    }
}

void Lifecycle::Deactivate(SceneObject& root) {
    std::vector<Component*> list;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_)
            list.push_back(c.get());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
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
        if (!c.enabled_ || c.running_ || !c.owner_->ActiveInHierarchy())
            return;
    }
    c.running_ = true;
    World::Guard(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Lifecycle::DisableComponent(Component& c) {
    if (!c.running_)
        return;
    c.running_ = false;
    World::Guard(c, "OnDisable", [&c] { c.OnDisable(); });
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
void DontDestroyOnLoad(SceneObject& object) { World::Current().MoveToPersistentScene(object); }

} // namespace host
