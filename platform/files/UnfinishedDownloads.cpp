/*
 * Clears temporary download files out of a folder tree by matching names against the suffix
 * pattern. The walk goes on past an entry that cannot be examined or removed, logging failed
 * removals, and ends early if the iteration itself fails.
 */
#include "files/UnfinishedDownloads.hpp"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "log/Log.hpp"

namespace fs = std::filesystem;

namespace host {
namespace {

bool IsUnfinishedDownloadName(const std::string& name) {
    const size_t suffix = std::strlen(UnfinishedDownloadSuffix);
    // The 7 is six trailing characters plus at least one of the file's own name: "a.part-Ab12Cd"
    // has 13 characters, so the suffix is looked for at 13 - 6 - 6 = 1.
    if (name.size() < suffix + 7)
        return false;
    const size_t at = name.size() - 6 - suffix;
    if (name.compare(at, suffix, UnfinishedDownloadSuffix) != 0)
        return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

size_t RemoveUnfinishedDownloads(const std::string& folder) {
    size_t removed = 0;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, ec)))
        return 0;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, which ends the loop, so one bad entry does not stop the walk.
        std::error_code entryError;
        auto type = it->symlink_status(entryError).type();
        if (entryError || (type != fs::file_type::regular && type != fs::file_type::symlink) ||
            !IsUnfinishedDownloadName(it->path().filename().string()))
            continue;
        // An entry that has already gone gives false without an error, so it is neither counted
        // nor warned about.
        if (fs::remove(it->path(), entryError))
            ++removed;
        else if (entryError)
            Log::Warning("An unfinished download '" + it->path().string() +
                         "' cannot be removed: " + entryError.message() + ".");
    }
    if (removed)
        Log::Info("Removed " + std::to_string(removed) + " unfinished download" + (removed == 1 ? "" : "s") +
                  " of an earlier run from '" + folder + "'.");
    return removed;
}

} // namespace host
