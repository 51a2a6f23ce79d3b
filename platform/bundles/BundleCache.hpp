#pragma once
#include <string>
#include <vector>

#include "hash/Hash128.hpp"

namespace host {

// A bundle's identity in the bundle cache: its name and the 128-bit hash of its version.
struct CachedAssetBundle {
    std::string name;
    Hash128 hash;
};

// The versions of bundles kept on the device, in the folder "bundle-cache" of the app data folder. Every
// name has a folder (its '/'-separated segments); every cached version is one file there, named by the
// hash's text. Names pass the cache-key rule: a refused name has no version, and nothing outside the
// cache's folder is ever read or removed. Versions enter the cache only whole (see DownloadHandlerAssetBundle).
class BundleCache {
public:
    static constexpr const char* FolderName = "bundle-cache";
    // Ends the name of the record of a version's check, kept beside the version; never a version itself.
    static constexpr const char* CheckRecordSuffix = ".checked";

    // The cache's folder; empty when there is no app data folder.
    static std::string Root();
    // The file of a version; empty for a refused name or without an app data folder.
    static std::string VersionPath(const CachedAssetBundle& bundle);
    static bool IsVersionCached(const CachedAssetBundle& bundle);
    // The file of the record of a version's check, for the path of a version in the cache; empty for any
    // other path. Clearing a version clears its record.
    static std::string CheckRecordPath(const std::string& versionPath);
    // The cached versions of a name, in the order of their hash texts.
    static std::vector<Hash128> GetCachedVersions(const std::string& name);
    // Each gives false when a file that should go could not be removed (or the name is refused).
    static bool ClearCachedVersion(const std::string& name, const Hash128& hash);
    static bool ClearOtherCachedVersions(const std::string& name, const Hash128& hash);
    static bool ClearAllCachedVersions(const std::string& name);
    // Removes every cached version of every name. False when something could not be removed, or while a test
    // makes it fail (SetClearCacheFails), when nothing is removed.
    static bool ClearCache();
    static void SetClearCacheFails(bool fails);
    // Removes what stands where the version's file belongs when it is not a regular file (a folder with all
    // it holds, a link, a pipe), so that the version can be stored there again. False when it could not.
    static bool ClearStrayEntry(const CachedAssetBundle& bundle);
};

} // namespace host
