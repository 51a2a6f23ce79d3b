/*
 * Keeps content files on disk in one folder per content key, with one file per hash, and decides
 * which version can be used. Lookups build their paths from the key and the hash and ask the file
 * system each time, so no index in memory can go stale. A download first waits for a running one
 * of the same key, then fetches the exact version if it is still absent and deletes the versions
 * listed before the transfer. Success is judged by the version file being there afterwards, not by
 * the outcome of the request.
 */
#include "app/content/FirebaseFileCache.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/config/RemoteConfigValues.hpp"
#include "app/content/AsyncOperationExtensionMethods.hpp"
#include "app/content/CacheErrors.hpp"
#include "device/Device.hpp"
#include "http/LoopbackServer.hpp"
#include "log/Log.hpp"
#include "store/RuntimeValue.hpp"
#include "web/DownloadHandlerFile.hpp"
#include "web/Network.hpp"
#include "web/WebRequest.hpp"

namespace fs = std::filesystem;
using Orlind::App::Backend::ContentDataReference;
using Orlind::App::Backend::Uri;

namespace Orlind::App::Caching {
namespace {

// The optional tells "not looked up yet" from "looked up, and there is no folder", which is stored
// as an empty string. The lookup and its log lines therefore do not repeat.
host::RuntimeValue<std::optional<std::string>> g_localCachePath;

std::string Describe(const std::string& key, const std::string& file, const std::string& address) {
    return key + " => " + file + " from " + address;
}

// The status is taken without following links, so a link to a regular file does not count. A
// missing file or a failed query gives another type and so false, without an exception.
bool IsPlainFile(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

} // namespace

// Holds content keys, not hashes: two references with one key and different hashes download one
// after the other, because both work on the same folder.
std::set<std::string>& FirebaseFileCache::downloadsInProgress() {
    static host::RuntimeValue<std::set<std::string>> keys;
    return keys.Value();
}

const std::string& FirebaseFileCache::LocalCachePath() {
    if (!g_localCachePath) {
        std::string appData = host::Device::AppDataFolder();
        g_localCachePath = appData.empty() ? std::string() : (fs::path(appData) / FolderName).string();
        host::Log::Info("FirebaseFileCache initalized on mainthread");
        if (appData.empty())
            host::Log::Error("FirebaseFileCache has no app data folder: nothing is cached");
    }
    return *g_localCachePath;
}

int FirebaseFileCache::SmallResourceTimeoutSeconds() {
    // The current record's value, read for every download: each catalogue load replaces the record. A value
    // of no seconds would fail or hold every download: the built-in value stands in for it.
    const int builtIn = Backend::RemoteConfigValues{}.WebTimeoutSmallResources;
    // Without a source the 0 takes the same way as a zero or negative answer: 0 or -5 gives the
    // built-in value, 12 gives 12.
    const int seconds = timeoutSource_ ? timeoutSource_() : 0;
    return seconds > 0 ? seconds : builtIn;
}

bool FirebaseFileCache::IsVersionFileName(const std::string& name) {
    host::Hash128 hash;
    return host::Hash128::TryParse(name, hash);
}

std::string FirebaseFileCache::GetCacheFolder(const ContentDataReference& reference) {
    const std::string& root = LocalCachePath();
    // The key is checked before a path is built from it: appending an absolute part would replace
    // the root, and ".." would climb out of it.
    if (root.empty() || !ContentDataReference::IsSafeKey(reference.Key))
        return {};
    fs::path folder(root);
    size_t start = 0;
    const std::string& key = reference.Key;
    // Each round appends one part of the key. For "covers/a12" the first part ends at 6 and the
    // next starts at 7; then no slash is found, `min` turns that into the size 10, and start
    // becomes 11, which ends the loop.
    while (start <= key.size()) {
        size_t end = std::min(key.find('/', start), key.size());
        folder /= key.substr(start, end - start);
        start = end + 1;
    }
    return folder.string();
}

std::string FirebaseFileCache::StorageRefLocalCacheLocation(const ContentDataReference& reference) {
    std::string folder = GetCacheFolder(reference);
    // The empty folder is passed on as an empty path. Joined with the hash it would become a
    // relative path in the working directory.
    return folder.empty() ? std::string() : (fs::path(folder) / reference.Hash().ToString()).string();
}

std::string FirebaseFileCache::ExactLocalCacheLocation(const ContentDataReference& reference) {
    return StorageRefLocalCacheLocation(reference);
}

bool FirebaseFileCache::ExistsInLocalCache(const ContentDataReference& reference) {
    std::string file = StorageRefLocalCacheLocation(reference);
    return !file.empty() && IsPlainFile(file);
}

bool FirebaseFileCache::ExactVersionExistsInCache(const ContentDataReference& reference) {
    return ExistsInLocalCache(reference);
}

std::vector<std::string> FirebaseFileCache::GetAllCachedVersions(const ContentDataReference& reference) {
    std::vector<std::string> versions;
    std::string folder = GetCacheFolder(reference);
    if (folder.empty())
        return versions;
    // With an error code a missing folder does not throw: the loop is skipped and the list is
    // empty. An error midway ends the loop and keeps what was found so far.
    std::error_code ec;
    // Only plain files named by a hash count: folders of longer keys, links and unfinished downloads do not.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsVersionFileName(it->path().filename().string()) && IsPlainFile(it->path()))
            versions.push_back(it->path().string());
    std::string hash = reference.Hash().ToString();
    // The exact version gets rank 0 and the others rank 1, so [a, b, exact] becomes [exact, a, b].
    // The others stay in directory order, which says nothing about their age.
    std::stable_sort(versions.begin(), versions.end(), [&](const std::string& a, const std::string& b) {
        return (a.ends_with(hash) ? 0 : 1) < (b.ends_with(hash) ? 0 : 1);
    });
    return versions;
}

bool FirebaseFileCache::AnyVersionExistsInCache(const ContentDataReference& reference) {
    return !GetAllCachedVersions(reference).empty();
}

std::string FirebaseFileCache::BestExistingVersionLocation(const ContentDataReference& reference) {
    if (ExactVersionExistsInCache(reference))
        return ExactLocalCacheLocation(reference);
    auto versions = GetAllCachedVersions(reference);
    return versions.empty() ? std::string() : versions.front();
}

Uri FirebaseFileCache::BestExistingVersionLocalCacheUri(const ContentDataReference& reference) {
    // Names a file only when some version is cached, so callers ask AnyVersionExistsInCache first.
    return Uri("file://" + host::http::LoopbackServer::EncodePath(BestExistingVersionLocation(reference)));
}

bool FirebaseFileCache::RemoveVersion(const std::string& path) {
    const std::string& root = LocalCachePath();
    // The slash after the root matters: without it a sibling folder whose name merely begins with
    // the root's name would match too.
    if (root.empty() || path.empty() || !IsVersionFileName(fs::path(path).filename().string()) ||
        !path.starts_with(root + "/"))
        return false;
    std::error_code ec;
    fs::remove(path, ec);
    // A file that is already gone counts as removed, since fs::remove reports no error for it.
    return !ec;
}

host::Task<void> FirebaseFileCache::DownloadToCacheAsync(ContentDataReference reference, uint64_t maxBytes,
                                                         HeadCheck headCheck) {
    const std::string key = reference.Key;
    auto& inProgress = downloadsInProgress();
    if (LocalCachePath().empty())
        co_return; // no app data folder: logged once when the cache was first used
    if (GetCacheFolder(reference).empty()) {
        host::Log::Error("FirebaseFileCache refused the key '" + key +
                         "': a key is a relative path of named folders; nothing was downloaded");
        co_return;
    }
    if (inProgress.count(key)) {
        host::Log::Info("Waiting for download " + key);
        // A waiter looks again each frame and then goes through the checks below: it returns if
        // the other download brought its version, and otherwise makes its own attempt. Nothing
        // suspends between leaving this loop and inserting the key, so of two waiters resumed in
        // turn on one thread only the first starts.
        while (inProgress.count(key))
            co_await host::NextFrame();
    }
    if (ExactVersionExistsInCache(reference))
        co_return;
    std::vector<std::string> others = GetAllCachedVersions(reference);
    // Offline, an older version is good enough. With none the transfer is tried anyway, and its
    // failure is logged.
    if (!host::Network::IsReachable() && !others.empty())
        co_return;

    Uri address = reference.Path();
    // Thrown before the key is inserted, so no key is left behind. A cached exact version returns
    // earlier, without its address being looked at.
    if (!address.IsValid())
        throw UriFormatError("Invalid URI: '" + reference.path + "' is not an absolute address.");
    const std::string exact = ExactLocalCacheLocation(reference);
    // Starts as the plain address so that the log lines below have one even when the lookup of the
    // download address fails.
    std::string resolved = address.ToString();
    std::shared_ptr<host::WebRequest> request;
    // A key left in the set would keep later calls for it waiting without end. The catch below
    // therefore does not return or rethrow, and both paths reach the erase.
    inProgress.insert(key);
    try {
        if (address.Scheme() == "gs") {
            auto& storage = FirebaseIntegration::OrlindFirebase::storage();
            auto storageReference = storage.GetReferenceFromUrl(address.UnescapedString());
            resolved = co_await storage.GetDownloadUrlAsync(storageReference);
        }
        request = host::WebRequest::Get(resolved);
        request->SetTimeout(SmallResourceTimeoutSeconds());
        host::Log::Info("Downloading " + Describe(key, exact, resolved));
        // The handler writes a temporary file and renames it to the version file only after a complete
        // transfer with a success status: an error page or a cut transfer never becomes a version.
        auto handler = std::make_unique<host::DownloadHandlerFile>(exact, maxBytes);
        if (headCheck.accept)
            handler->RequireHead(headCheck.accept, headCheck.refusal ? headCheck.refusal : "is refused");
        request->SetDownloadHandler(std::move(handler));
        co_await AsyncOperationExtensionMethods::GetAwaiter(request->SendWebRequest());
        if (ExactVersionExistsInCache(reference)) {
            host::Log::Info("Finished " + Describe(key, exact, resolved));
            // Older versions go only once the new file is in place, so a failed download leaves
            // them for use. One that cannot be deleted does no harm to lookups, which prefer the
            // exact version.
            for (auto& old : others) {
                std::error_code ec;
                if (old != exact)
                    fs::remove(old, ec);
            }
        } else {
            std::string why = request->Error().empty() ? std::string("no file arrived") : request->Error();
            host::Log::Info("Failed " + Describe(key, exact, resolved) + ": " + why);
        }
    } catch (const std::exception& e) {
        host::Log::Error("Threw Exception " + Describe(key, exact, resolved));
        host::Log::Exception(e, "FirebaseFileCache");
    }
    // The request is still null when the download address could not be obtained.
    if (request)
        request->Dispose();
    inProgress.erase(key);
}

} // namespace Orlind::App::Caching
