/*
 * Maps a bundle name and a version hash to one path below the app data folder, and looks up, lists
 * and removes what lies there. The path helpers build on one another, and an empty string from
 * them means that no path may be used, so callers test for it before they touch the disk. Nothing
 * is indexed in memory: each query reads the file system anew. A version counts only as a regular
 * file, and clearing hands anything else found in its place to a separate step that spares folders
 * holding other bundles' versions.
 */
#include "bundles/BundleCache.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "device/Device.hpp"
#include "files/CacheKey.hpp"
#include "log/Log.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace fs = std::filesystem;

namespace host {
namespace {

// The name must pass the key rule before it is joined, because joining an absolute path with '/'
// drops the root altogether. With an accepted name "a/b" the result is the root followed by "a/b".
std::string FolderOf(const std::string& name) {
    std::string root = BundleCache::Root();
    if (root.empty() || !files::IsSafeCacheKey(name))
        return {};
    return (fs::path(root) / name).string();
}

// Looks at the entry itself and does not follow a link, so a link to a regular file is not plain.
// A missing entry or a failed query gives false too.
bool IsPlainFile(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

// Removing what is already gone sets no error, so it counts as success.
bool Remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec)
        Log::Error("BundleCache could not remove '" + path.string() + "': " + ec.message());
    return !ec;
}

// Whether a cached version (a plain file named by a hash) lies anywhere under `folder`.
bool HoldsVersions(const fs::path& folder) {
    // The iteration does not descend into linked folders, so only versions really lying below
    // `folder` are found.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        Hash128 hash;
        if (Hash128::TryParse(it->path().filename().string(), hash) && IsPlainFile(it->path()))
            return true;
    }
    return false;
}

} // namespace

std::string BundleCache::Root() {
    std::string appData = Device::AppDataFolder();
    return appData.empty() ? std::string() : (fs::path(appData) / FolderName).string();
}

// Builds the path from the name and hash alone; the file need not exist.
std::string BundleCache::VersionPath(const CachedAssetBundle& bundle) {
    std::string folder = FolderOf(bundle.name);
    return folder.empty() ? std::string() : (fs::path(folder) / bundle.hash.ToString()).string();
}

bool BundleCache::IsVersionCached(const CachedAssetBundle& bundle) {
    std::string file = VersionPath(bundle);
    return !file.empty() && IsPlainFile(file);
}

std::vector<Hash128> BundleCache::GetCachedVersions(const std::string& name) {
    std::vector<Hash128> versions;
    std::string folder = FolderOf(name);
    if (folder.empty())
        return versions;
    // A folder that does not exist sets the error at once, the loop does not run and the list
    // stays empty.
    std::error_code ec;
    // Only plain files named by a hash: folders of longer names, links and unfinished downloads do not count.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        Hash128 hash;
        if (Hash128::TryParse(it->path().filename().string(), hash) && IsPlainFile(it->path()))
            versions.push_back(hash);
    }
    // Directory iteration has no fixed order; sorting makes the result the same from call to call.
    std::sort(versions.begin(), versions.end());
    return versions;
}

std::string BundleCache::CheckRecordPath(const std::string& versionPath) {
    std::string root = Root();
    fs::path version(versionPath);
    Hash128 hash;
    if (root.empty() || !Hash128::TryParse(version.filename().string(), hash))
        return {};
    // Works on the text of the paths without reading the disk. With the root "/data/bundle-cache",
    // the path "/data/bundle-cache/a/../../x/<hash>" normalizes to "/data/x/<hash>", which is
    // "../x/<hash>" relative to the root and is refused; "/data/bundle-cache/a/<hash>" leaves the
    // name "a" to be tested.
    fs::path relative = version.lexically_normal().lexically_relative(fs::path(root).lexically_normal());
    if (relative.empty() || *relative.begin() == ".." || !files::IsSafeCacheKey(relative.parent_path().string()))
        return {};
    return versionPath + CheckRecordSuffix;
}

// The result speaks of the version alone: a record that could not be removed does not change it. A
// version that is already missing counts as cleared.
bool BundleCache::ClearCachedVersion(const std::string& name, const Hash128& hash) {
    std::string file = VersionPath({name, hash});
    if (file.empty())
        return false;
    // A record left behind would only be found not to match; it goes with its version all the same.
    std::error_code ignored;
    if (IsPlainFile(file + CheckRecordSuffix))
        fs::remove(file + CheckRecordSuffix, ignored);
    return IsPlainFile(file) ? Remove(file) : ClearStrayEntry({name, hash});
}

bool BundleCache::ClearOtherCachedVersions(const std::string& name, const Hash128& hash) {
    if (FolderOf(name).empty())
        return false;
    // Below, the clear stands before `&& all`, so one failure is remembered without skipping the
    // versions after it. If `hash` is not cached, all the listed versions go.
    bool all = true;
    for (auto& version : GetCachedVersions(name))
        if (version != hash)
            all = ClearCachedVersion(name, version) && all;
    return all;
}

bool BundleCache::ClearAllCachedVersions(const std::string& name) {
    // Tells a refused name, which gives false, from a name without versions, which gives true.
    // Only files are removed, so the name's folder stays behind.
    if (FolderOf(name).empty())
        return false;
    bool all = true;
    for (auto& version : GetCachedVersions(name))
        all = ClearCachedVersion(name, version) && all;
    return all;
}

bool BundleCache::ClearStrayEntry(const CachedAssetBundle& bundle) {
    std::string file = VersionPath(bundle);
    if (file.empty())
        return false;
    std::error_code ec;
    // The link's own type is needed here: following it would make a link to a regular file look
    // like a stored version and leave it in place.
    auto type = fs::symlink_status(file, ec).type();
    if (ec || type == fs::file_type::not_found || type == fs::file_type::regular)
        return true;
    if (type == fs::file_type::directory && HoldsVersions(file)) {
        // The folder of a longer bundle name ("name/<hash>/..."): its versions are not this one's to clear.
        Log::Error("BundleCache found the folder of another bundle's versions at '" + file +
                   "'; the version cannot be stored there.");
        return false;
    }
    // remove_all removes a link itself, never what it points to.
    fs::remove_all(file, ec);
    if (ec) {
        Log::Error("BundleCache could not clear '" + file + "', which is not a file: " + ec.message());
        return false;
    }
    Log::Warning("BundleCache found no file but another entry at '" + file +
                 "'; it was cleared and the version is downloaded again.");
    return true;
}

namespace {
// A test's wish that the next clears fail, for the lifetime of the runtime.
struct ClearFault {
    bool fails = false;
    EventToken keep;
    static void Install(Runtime& runtime, const std::shared_ptr<ClearFault>& state) {
        // The hook does nothing when it runs; its capture holds a share of the state for as long
        // as the hook exists.
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};
} // namespace

void BundleCache::SetClearCacheFails(bool fails) {
    if (auto* fault = RuntimeLocal<ClearFault>::Get())
        fault->fails = fails;
}

bool BundleCache::ClearCache() {
    std::string root = Root();
    if (root.empty())
        return false;
    if (auto* fault = RuntimeLocal<ClearFault>::Get(); fault && fault->fails) {
        Log::Error("BundleCache could not clear '" + root + "': the clear was made to fail.");
        return false;
    }
    // A cache folder that does not exist is no error, so clearing it gives true. A failure partway
    // can leave some versions removed and others in place.
    std::error_code ec;
    // The cache's own folder only; a link in its place is removed, never followed.
    fs::remove_all(root, ec);
    if (ec)
        Log::Error("BundleCache could not clear '" + root + "': " + ec.message());
    return !ec;
}

} // namespace host
