#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "objects/Scene.hpp"
#include "tasks/AsyncOperation.hpp"

namespace host {

enum class LoadSceneMode { Single, Additive };

// A scene file found by a source: its scene name, its path and its text.
struct SceneFileData {
    std::string name;
    std::string path;
    std::string text;
};

// Where scenes come from: the app's scene folder, a title's folder, a loaded bundle.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // By scene name or by path; nothing when this source has no such scene.
    virtual std::optional<SceneFileData> Find(const std::string& nameOrPath) const = 0;
    // The scene paths of this source, in order.
    virtual std::vector<std::string> ScenePaths() const = 0;
};

// A folder of scene files named "<scene name>.scene.json".
class FolderSceneSource : public SceneSource {
public:
    explicit FolderSceneSource(std::string folder) : folder_(std::move(folder)) {}
    std::optional<SceneFileData> Find(const std::string& nameOrPath) const override;
    std::vector<std::string> ScenePaths() const override;
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

class SceneOperation : public AsyncOperation {
public:
    std::string request;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    Ref<Scene> scene;
    int64_t requestFrame = 0;
};

// Loads and unloads scenes. Every request completes on a later frame, in request order.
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

    static inline Event<Scene&, LoadSceneMode> sceneLoaded;
    static inline Event<Scene&> sceneUnloaded;

    // Completes due requests; called by the frame loop.
    static void Process();
    static size_t PendingCount();
    static void Reset();
};

} // namespace host
