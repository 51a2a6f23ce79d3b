#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/records/ContentDataReference.hpp"
#include "app/catalogue/records/Uri.hpp"
#include "app/content/DownloadLimits.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App::Caching {

// The versioned cache of content files (covers, screenshots, flags). Every content key has a folder
// under the cache root; every downloaded version of it is one file there, named by the reference's hash.
// The newest version wins once complete; an older one serves while the device is offline.
//
// The root is a folder of its own inside the app data folder, and a key must be a relative path of named
// folders (ContentDataReference::IsSafeKey): a refused key has no cached version, and its download logs
// the refusal and changes no file, so no key reaches a file or folder outside the cache.
class FirebaseFileCache {
public:
    // The folder of the cache inside the app data folder.
    static constexpr const char* FolderName = "content-cache";

    // The cache root, fixed when the class is first used; empty when there is no app data folder.
    static const std::string& LocalCachePath();

    // The folder of the reference's versions; empty for a refused key.
    static std::string GetCacheFolder(const Backend::ContentDataReference& reference);
    // The path of the version file of the reference's current hash; empty for a refused key.
    static std::string StorageRefLocalCacheLocation(const Backend::ContentDataReference& reference);
    static std::string ExactLocalCacheLocation(const Backend::ContentDataReference& reference);
    static bool ExistsInLocalCache(const Backend::ContentDataReference& reference);
    static bool ExactVersionExistsInCache(const Backend::ContentDataReference& reference);
    static bool AnyVersionExistsInCache(const Backend::ContentDataReference& reference);
    // Every version file of the key's folder, the exact version first.
    static std::vector<std::string> GetAllCachedVersions(const Backend::ContentDataReference& reference);
    // The exact version's path when cached, else another version's, else empty.
    static std::string BestExistingVersionLocation(const Backend::ContentDataReference& reference);
    static Backend::Uri BestExistingVersionLocalCacheUri(const Backend::ContentDataReference& reference);

    // Makes the exact version present when it can; one download per key at a time. Fails only for a
    // reference whose address is not a URI; every other failure is logged with its reason and leaves the
    // cache as it was. A download beyond `maxBytes` is cut and keeps nothing; one that trickles ends at the
    // small-resource time-out, which bounds the whole transfer. With a head check, a file whose first bytes
    // it refuses keeps nothing either (for a file that nothing reads, and so checks, before it is kept).
    // Plain pointers: the coroutine keeps its parameters by copy.
    struct HeadCheck {
        bool (*accept)(std::string_view head);
        const char* refusal; // the end of the failure's sentence: "is no PNG or JPEG picture"
    };
    static host::Task<void> DownloadToCacheAsync(Backend::ContentDataReference reference,
                                                 uint64_t maxBytes = DownloadLimits::ContentFileBytes,
                                                 HeadCheck headCheck = {});
    // Removes the version file at `path` (a version that proved unusable); false when it stays.
    static bool RemoveVersion(const std::string& path);

    // The web time-out of small downloads, in seconds: the remote configuration's value, as the catalogue
    // session gives it (installed once at start-up, so that the cache needs nothing of the session; without
    // a source, or when it gives no seconds, the built-in value).
    static int SmallResourceTimeoutSeconds();
    using TimeoutSource = int (*)();
    static bool SetSmallResourceTimeoutSource(TimeoutSource source) {
        timeoutSource_ = source;
        return true;
    }

private:
    static std::set<std::string>& downloadsInProgress();
    static inline TimeoutSource timeoutSource_ = nullptr;
    static bool IsVersionFileName(const std::string& name);
};

} // namespace Orlind::App::Caching
