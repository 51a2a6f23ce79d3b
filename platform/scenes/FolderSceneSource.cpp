/*
 * Serves the scene files of one folder by scene name or by path. Find, ScenePaths and SceneNames
 * first call Index, which lists the folder once and fills the entries and two lookup maps that
 * later calls share. Find tries the name map, then ByPath, and reads the file through its resolved
 * path. The maps hold positions in entries_, so entries_ must keep its order once they are filled.
 */
#include "scenes/FolderSceneSource.hpp"

#include <algorithm>
#include <filesystem>

#include "files/StoredFile.hpp"
#include "log/Log.hpp"
#include "text/Text.hpp"
#include "json/JsonLimits.hpp"

namespace fs = std::filesystem;

namespace host {
namespace {
constexpr std::string_view kSuffix = ".scene.json";
}

void FolderSceneSource::Index() const {
    if (indexed_)
        return;
    // Set before the listing, so a missing or unreadable folder leaves the source empty for good
    // instead of being tried again at each lookup.
    indexed_ = true;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(folder_, ec);
    if (ec || folder_.empty())
        return;
    fs::directory_iterator it(folder_, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string file = it->path().filename().string();
        // The suffix has 11 characters: "cave.scene.json" (15) gives the name "cave", while a file
        // called just ".scene.json" has no name left and is skipped.
        if (file.size() <= kSuffix.size() || !text::EndsWith(file, kSuffix))
            continue;
        std::error_code fileError;
        fs::path resolved = fs::weakly_canonical(it->path(), fileError);
        if (fileError)
            continue;
        // Only files inside this folder are scenes of this source: a link may point anywhere.
        fs::path rel = resolved.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..")
            continue;
        if (!fs::is_regular_file(resolved, fileError))
            continue;
        entries_.push_back(Entry{file.substr(0, file.size() - kSuffix.size()), it->path().string(), resolved.string()});
    }
    // A directory iterator promises no order. The sort makes results repeatable and must come
    // before the maps store positions.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.listed < b.listed; });
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        byName_.emplace(e.name, i);
        byPath_.emplace(e.listed, i);
        byPath_.emplace(fs::path(e.listed).lexically_normal().string(), i);
    }
    // A resolved path may be reached through links too: it stands for the file itself.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        bool itself = fs::path(e.resolved).filename() == fs::path(e.listed).filename();
        // In a folder given by a relative path, a link "a" to "b" may claim b's resolved path
        // first; b's own entry then takes it over.
        if (auto [it, added] = byPath_.emplace(e.resolved, i); !added && itself)
            it->second = i;
    }
}

const FolderSceneSource::Entry* FolderSceneSource::ByPath(const std::string& path) const {
    // Turns away unknown plain names before any file-system call.
    if (!text::EndsWith(path, kSuffix))
        return nullptr;
    if (auto it = byPath_.find(path); it != byPath_.end())
        return &entries_[it->second];
    // Another spelling (relative, through a link, with ".." parts): resolved, it must be one of the listed
    // files, so it never reaches outside the folder.
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec)
        return nullptr;
    if (auto it = byPath_.find(resolved.string()); it != byPath_.end())
        return &entries_[it->second];
    return nullptr;
}

std::optional<SceneFileData> FolderSceneSource::Find(const std::string& nameOrPath) const {
    Index();
    const Entry* entry = nullptr;
    if (auto it = byName_.find(nameOrPath); it != byName_.end())
        entry = &entries_[it->second];
    else
        entry = ByPath(nameOrPath);
    if (!entry)
        return std::nullopt;
    auto stored = files::ReadStored(entry->resolved, json_limits::SceneFile.maxBytes);
    if (!stored) {
        // A file removed since the listing is treated like an unknown name, without a message.
        if (stored.status != files::StoredFile::Status::Missing)
            Log::Error("The scene file '" + entry->resolved + "' " + stored.reason + "; it is not loaded.");
        return std::nullopt;
    }
    return SceneFileData{entry->name, entry->resolved, std::move(stored.content)};
}

std::vector<std::string> FolderSceneSource::ScenePaths() const {
    Index();
    std::vector<std::string> out;
    for (auto& e : entries_)
        out.push_back(e.listed);
    return out;
}

std::vector<std::string> FolderSceneSource::SceneNames() const {
    Index();
    std::vector<std::string> out;
    for (auto& e : entries_)
        out.push_back(e.name);
    return out;
}

} // namespace host
