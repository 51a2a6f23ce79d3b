#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "scenes/SceneSource.hpp"

namespace host {

// A folder of scene files named "<scene name>.scene.json". The folder is listed once, at the first lookup:
// a lookup by name or by a path the listing knows costs no file-system call but the read. Only regular
// files inside the folder count; a link that leads out of it is left out.
class FolderSceneSource : public SceneSource {
public:
    explicit FolderSceneSource(std::string folder) : folder_(std::move(folder)) {}
    std::optional<SceneFileData> Find(const std::string& nameOrPath) const override;
    std::vector<std::string> ScenePaths() const override;
    std::vector<std::string> SceneNames() const override;
    const std::string& Folder() const { return folder_; }

private:
    struct Entry {
        std::string name;
        std::string listed;   // the folder's path and the file name
        std::string resolved; // with links and relative parts resolved
    };
    void Index() const;
    const Entry* ByPath(const std::string& path) const;

    std::string folder_;
    mutable bool indexed_ = false;
    mutable std::vector<Entry> entries_; // in path order
    mutable std::unordered_map<std::string, size_t> byName_;
    mutable std::unordered_map<std::string, size_t> byPath_; // listed, normalised and resolved spellings
};

} // namespace host
