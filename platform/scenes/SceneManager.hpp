#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "objects/Scene.hpp"
#include "scenes/FolderSceneSource.hpp"
#include "scenes/SceneSource.hpp"
#include "store/RuntimeValue.hpp"
#include "tasks/AsyncOperation.hpp"

namespace host {

enum class LoadSceneMode { Single, Additive };

class SceneOperation : public AsyncOperation {
public:
    std::string request;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    Ref<Scene> scene;
    int64_t requestFrame = 0;
    // A load that takes a frame of its own: of such loads one completes a frame, the one of highest
    // `priority` (the first requested among equals); the operations requested after it do not wait for it.
    bool oneAFrame = false;
    int priority = 0;
};

// Loads and unloads scenes. Every request completes on a later frame, in request order, except that loads
// taking a frame each complete one a frame, by priority.
class SceneManager {
public:
    static std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& nameOrPath,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene* scene);
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& nameOrPath);

    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByPath(const std::string& path);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    // The loaded scenes, in load order (not the persistent one).
    static std::vector<Scene*> LoadedScenes();
    static size_t SceneCount() { return LoadedScenes().size(); }
    static bool IsLoadingOrLoaded(const std::string& nameOrPath);

    // Sources searched in order: added sources first, the app's scene folder last.
    static void SetAppSceneFolder(const std::string& folder);
    static void AddSource(std::shared_ptr<SceneSource> source);
    static void RemoveSource(const std::shared_ptr<SceneSource>& source);
    static std::optional<SceneFileData> FindScene(const std::string& nameOrPath);
    // The first of `names` that a scene of the app's scene folder has: a title may not name a scene so, for
    // the app finds its own scenes by name while a title is open.
    static std::optional<std::string> AppSceneNamedLike(const std::vector<std::string>& names);

    static inline RuntimeEvent<Scene&, LoadSceneMode> sceneLoaded;
    static inline RuntimeEvent<Scene&> sceneUnloaded;

    // Completes due requests; called by the frame loop.
    static void Process();
    static size_t PendingCount();
};

} // namespace host
