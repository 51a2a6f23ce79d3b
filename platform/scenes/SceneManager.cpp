/*
 * Queues scene loads and unloads and carries them out on a frame after the one that asked. A
 * request becomes a SceneOperation in one pending queue; Process takes out those that are due and
 * hands each to CompleteLoad or CompleteUnload, which change the World, raise the events and
 * complete or fail the operation. Scene text is looked up only at that point, so a source has to
 * be registered when a load is carried out, not when it is requested.
 */
#include "scenes/SceneManager.hpp"

#include <algorithm>
#include <deque>

#include "log/Log.hpp"
#include "objects/World.hpp"
#include "scenes/SceneFile.hpp"
#include "store/RuntimeValue.hpp"
#include "time/Clock.hpp"

namespace host {
namespace {
struct ManagerState {
    std::deque<std::shared_ptr<SceneOperation>> pending;
    std::vector<std::shared_ptr<SceneSource>> sources;
    std::shared_ptr<SceneSource> appFolder;
};
// The current runtime's loads, scene sources and app scene folder.
RuntimeValue<ManagerState> g_state;
ManagerState& M() {
    return g_state.Value();
}

bool Matches(const Scene& s, const std::string& nameOrPath) {
    return s.Name() == nameOrPath || (!s.Path().empty() && s.Path() == nameOrPath);
}

} // namespace

void SceneManager::SetAppSceneFolder(const std::string& folder) {
    M().appFolder = folder.empty() ? nullptr : std::make_shared<FolderSceneSource>(folder);
}
void SceneManager::AddSource(std::shared_ptr<SceneSource> source) {
    M().sources.push_back(std::move(source));
}
// Every entry holding this pointer goes, so a source added twice is gone after one call. Loads
// still pending no longer find its scenes.
void SceneManager::RemoveSource(const std::shared_ptr<SceneSource>& source) {
    std::erase(M().sources, source);
}

std::optional<SceneFileData> SceneManager::FindScene(const std::string& nameOrPath) {
    for (auto& s : M().sources)
        if (auto found = s->Find(nameOrPath))
            return found;
    if (M().appFolder)
        return M().appFolder->Find(nameOrPath);
    return std::nullopt;
}

std::optional<std::string> SceneManager::AppSceneNamedLike(const std::vector<std::string>& names) {
    if (!M().appFolder)
        return std::nullopt;
    auto appNames = M().appFolder->SceneNames();
    // The names come in path order, while binary_search needs them sorted by name. The answer
    // follows the order of `names`: with app scenes A and B and `names` {B, A}, B is returned.
    std::sort(appNames.begin(), appNames.end());
    for (auto& name : names)
        if (std::binary_search(appNames.begin(), appNames.end(), name))
            return name;
    return std::nullopt;
}

bool SceneManager::IsLoadingOrLoaded(const std::string& nameOrPath) {
    for (auto* s : LoadedScenes())
        if (Matches(*s, nameOrPath))
            return true;
    // A pending load has no scene to match yet, so the text it was requested with is compared;
    // pending unloads do not count.
    for (auto& op : M().pending)
        if (!op->unload && op->request == nameOrPath)
            return true;
    return false;
}

// The queue and the caller share the operation. A caller that wants the load to take a frame of
// its own sets oneAFrame and priority on the result before the next Process, which reads them
// there.
std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode) {
    if (IsLoadingOrLoaded(nameOrPath))
        Log::Warning("Scene '" + nameOrPath + "' is already loaded or loading; a second copy is loaded.");
    auto op = std::make_shared<SceneOperation>();
    op->request = nameOrPath;
    op->mode = mode;
    op->requestFrame = Clock::FrameCount();
    M().pending.push_back(op);
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<SceneOperation>();
    op->unload = true;
    op->requestFrame = Clock::FrameCount();
    if (scene && World::Exists() && (scene->IsLoaded() || scene->State() == SceneState::Loading)) {
        op->request = scene->Name();
        op->scene = scene;
        World::Current().BeginUnload(*scene);
    } else if (scene && scene->State() == SceneState::Unloading) {
        // Already going: this request ends with the first one, and never falls back to a search by name.
        op->request = scene->Name();
        op->scene = scene;
    } else {
        op->request = scene ? scene->Name() : std::string();
    }
    M().pending.push_back(op);
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const std::string& nameOrPath) {
    Scene* found = nullptr;
    for (auto* s : LoadedScenes())
        if (Matches(*s, nameOrPath)) {
            found = s;
            break;
        }
    if (found)
        return UnloadSceneAsync(found);
    // Nothing loaded matches yet, so only the text is kept and CompleteUnload searches again. A
    // plain load and then an unload of the same name, both asked in frame 5, run in that order in
    // frame 6.
    auto op = std::make_shared<SceneOperation>();
    op->unload = true;
    op->request = nameOrPath;
    op->requestFrame = Clock::FrameCount();
    M().pending.push_back(op);
    return op;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto* s : LoadedScenes())
        if (s->Name() == name)
            return s;
    return nullptr;
}
Scene* SceneManager::GetSceneByPath(const std::string& path) {
    for (auto* s : LoadedScenes())
        if (s->Path() == path)
            return s;
    return nullptr;
}
Scene* SceneManager::GetActiveScene() {
    return World::Exists() ? World::Current().ActiveScene() : nullptr;
}
bool SceneManager::SetActiveScene(Scene* scene) {
    return World::Exists() && World::Current().SetActiveScene(scene);
}
std::vector<Scene*> SceneManager::LoadedScenes() {
    return World::Exists() ? World::Current().LoadedScenes() : std::vector<Scene*>{};
}
size_t SceneManager::PendingCount() {
    return M().pending.size();
}

namespace {
void CompleteUnload(SceneOperation& op) {
    World& world = World::Current();
    // Null here means either that no scene was ever assigned or that the assigned one is gone;
    // IsAssigned() tells the two apart.
    Scene* scene = op.scene.Get();
    if (!scene && op.scene.IsAssigned()) {
        // The scene this request named went meanwhile (a single-mode load replaced it): nothing left to do,
        // and another scene of the same name is not this one.
        op.Complete();
        return;
    }
    if (!scene) {
        // Requested by name before the scene had loaded: look again now.
        for (auto* s : world.LoadedScenes())
            if (Matches(*s, op.request)) {
                scene = s;
                break;
            }
    }
    if (!scene) {
        std::string error = "Scene '" + op.request + "' is not loaded and cannot be unloaded.";
        Log::Warning(error);
        op.Fail(error);
        return;
    }
    // Held to the end of the function because the event still passes `*scene` to its listeners
    // after the world has let go of it.
    auto removed = world.RemoveScene(*scene);
    SceneManager::sceneUnloaded.Raise(*scene);
    op.Complete();
}

void CompleteLoad(SceneOperation& op) {
    World& world = World::Current();
    auto file = SceneManager::FindScene(op.request);
    if (!file) {
        std::string error = "Scene '" + op.request + "' couldn't be loaded: it is not among the app's scenes or " +
                            "those of a loaded source.";
        Log::Error(error);
        op.Fail(error);
        return;
    }
    auto records = SceneFile::Read(file->text, file->path);
    if (!records) {
        op.Fail(records.error);
        return;
    }
    // The new scene is built before the old ones are removed, so a file that cannot be read or
    // instantiated leaves the loaded scenes as they were.
    Scene& scene = world.CreateScene(records->name.value_or(file->name), file->path);
    if (!SceneFile::Instantiate(*records, scene, file->path)) {
        world.RemoveScene(scene);
        op.Fail("Scene file '" + file->path + "' is malformed.");
        return;
    }
    if (op.mode == LoadSceneMode::Single) {
        // Gathered first because RemoveScene would alter the world's scenes while they are being
        // walked. Scenes still loading or unloading are taken too.
        std::vector<Scene*> others;
        for (auto& s : world.Scenes())
            if (s.get() != &scene && s->State() != SceneState::Unloaded)
                others.push_back(s.get());
        for (auto* s : others) {
            auto removed = world.RemoveScene(*s);
            SceneManager::sceneUnloaded.Raise(*s);
        }
    }
    op.scene = &scene;
    world.GoLive(scene);
    if (op.mode == LoadSceneMode::Single || !world.ActiveScene() || world.ActiveScene() == &scene)
        world.SetActiveScene(&scene);
    SceneManager::sceneLoaded.Raise(scene, op.mode);
    op.Complete();
}
} // namespace

void SceneManager::Process() {
    auto& m = M();
    int64_t frame = Clock::FrameCount();
    // Of the loads that take a frame each, the one of highest priority (the first requested among equals) is
    // built this frame; the others wait. Every other operation completes in request order, as before.
    std::shared_ptr<SceneOperation> chosen;
    for (auto& op : m.pending)
        if (op->requestFrame < frame && op->oneAFrame && !op->unload && (!chosen || op->priority > chosen->priority))
            chosen = op;
    std::vector<std::shared_ptr<SceneOperation>> due;
    std::deque<std::shared_ptr<SceneOperation>> waiting;
    for (auto& op : m.pending) {
        // Example in frame 8, all requested in frame 7: load A (own frame, priority 0), unload B,
        // load C (own frame, priority 5). C is chosen, B and C are due in that order, and A waits.
        bool waits = op->requestFrame >= frame || (op->oneAFrame && !op->unload && op != chosen);
        (waits ? waiting.emplace_back(op) : due.emplace_back(op));
    }
    // The queue is replaced before anything runs, so requests made by event listeners join the new
    // queue and wait for a later frame instead of disturbing the loop below.
    m.pending = std::move(waiting);
    for (auto& op : due) {
        if (!World::Exists()) {
            op->Fail("There is no world.");
            continue;
        }
        // One operation's exception fails that operation alone; the rest of the due ones still
        // run.
        try {
            if (op->unload)
                CompleteUnload(*op);
            else
                CompleteLoad(*op);
        } catch (const std::exception& e) {
            Log::Exception(e, "scene operation '" + op->request + "'");
            op->Fail(e.what());
        }
    }
}

} // namespace host
