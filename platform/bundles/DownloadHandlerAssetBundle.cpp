/*
 * Downloads a bundle into the cache, or takes the cached copy, and loads it when the transfer
 * ends. GetAssetBundle decides between the two and gives the handler the same answer as the
 * request's address. Begin, Receive and Finish then run in that order: a download passes its bytes
 * to file_, while a cached read just counts them. Both ways meet in Finish, which loads the bundle
 * from path_.
 */
#include "bundles/DownloadHandlerAssetBundle.hpp"

#include <filesystem>

#include "bundles/BundleErrors.hpp"
#include "http/LoopbackServer.hpp"
#include "log/Log.hpp"
#include "web/WebRequest.hpp"

namespace host {

// path_ is computed from the member identity_, since the parameter has been moved from; identity_
// must stay declared before path_.
DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(CachedAssetBundle identity, bool fromCache, BundleLimits limits)
    : identity_(std::move(identity)), fromCache_(fromCache), limits_(limits),
      path_(BundleCache::VersionPath(identity_)) {}

bool DownloadHandlerAssetBundle::Begin(long status, int64_t expectedLength) {
    if (path_.empty())
        return Refuse("The bundle name '" + identity_.name +
                      "' is not a relative path of named folders, or there is no app data folder.");
    // The sign is tested before the cast, because -1 would become a huge unsigned number. A length
    // of zero or less passes here and is left to the count in Receive.
    if (expectedLength > 0 && static_cast<uint64_t>(expectedLength) > limits_.maxArchiveBytes)
        return Refuse("The bundle '" + identity_.name + "' is " + std::to_string(expectedLength) +
                      " bytes, more than the limit of " + std::to_string(limits_.maxArchiveBytes) + ".");
    received_ = 0;
    if (fromCache_)
        return true;
    file_ = std::make_unique<DownloadHandlerFile>(path_);
    if (!file_->Begin(status, expectedLength))
        return Refuse(file_->Error());
    return true;
}

bool DownloadHandlerAssetBundle::Receive(std::string_view bytes) {
    received_ += bytes.size();
    if (received_ > limits_.maxArchiveBytes)
        return Refuse("The bundle '" + identity_.name + "' is more than the limit of " +
                      std::to_string(limits_.maxArchiveBytes) + " bytes.");
    if (fromCache_ || !file_)
        return true;
    if (!file_->Receive(bytes))
        return Refuse(file_->Error());
    return true;
}

bool DownloadHandlerAssetBundle::Finish(bool complete) {
    MarkDone();
    // The file must be finished before the load below, which opens it under its final path.
    if (file_ && !file_->Finish(complete))
        return Refuse(file_->Error());
    file_.reset();
    if (!complete || path_.empty())
        return true;
    try {
        bundle_ = AssetBundle::LoadFromFile(path_, limits_);
    } catch (const BundleInUseError& e) {
        // A bundle in use is refused without removing its file, unlike one that fails to load.
        return Refuse(e.what());
    } catch (const BundleError& e) {
        // Not a bundle that loads: it must not stay as a cached version.
        std::error_code ec;
        // This also covers a version that was cached before this request, so a later request can
        // download it again.
        std::filesystem::remove(path_, ec);
        Log::Error(std::string(e.what()) + " The version was removed from the bundle cache.");
        return Refuse(e.what());
    }
    return true;
}

std::shared_ptr<WebRequest> DownloadHandlerAssetBundle::GetAssetBundle(const std::string& url,
                                                                       const CachedAssetBundle& identity,
                                                                       const BundleLimits& limits) {
    bool cached = BundleCache::IsVersionCached(identity);
    if (!cached)
        BundleCache::ClearStrayEntry(identity);
    auto request = WebRequest::Get(
        cached ? "file://" + http::LoopbackServer::EncodePath(BundleCache::VersionPath(identity)) : url);
    request->SetDownloadHandler(std::make_unique<DownloadHandlerAssetBundle>(identity, cached, limits));
    return request;
}

} // namespace host
