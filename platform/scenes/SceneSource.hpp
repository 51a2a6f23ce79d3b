#pragma once
#include <optional>
#include <string>
#include <vector>

namespace host {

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
    // The names of its scenes, in the order of their paths (the folder and bundle sources, which hold titles,
    // give them).
    virtual std::vector<std::string> SceneNames() const { return {}; }
};

} // namespace host
