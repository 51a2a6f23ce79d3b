#pragma once
#include <memory>

#include "app/catalogue/records/ContentDataReference.hpp"
#include "bundles/AssetBundle.hpp"
#include "bundles/BundleCache.hpp"
#include "tasks/Task.hpp"
#include "web/WebRequest.hpp"

namespace Orlind::App::Caching {

// Downloads, caches, loads and unloads one version of one bundle (a title's content or a banner's artwork),
// named by its content reference. The platform's bundle cache keeps the version by the reference's key and
// hash. Main thread only; handlers are shared (FirebaseAssetBundleCache hands out one per key).
class AssetBundleHandler : public std::enable_shared_from_this<AssetBundleHandler> {
public:
    explicit AssetBundleHandler(Backend::ContentDataReference reference);

    const Backend::ContentDataReference& ContentMetaData() const { return contentMetaData_; }
    // The identity in the bundle cache: the reference's key and hash.
    const host::CachedAssetBundle& CachedBundleHandle() const { return cachedBundleHandle_; }
    // The loaded bundle; none once it was unloaded, here or by the platform.
    std::shared_ptr<host::AssetBundle> AssetBundle() const { return AssetBundleIsLoaded() ? assetBundle_ : nullptr; }
    const std::shared_ptr<host::WebRequestAsyncOperation>& CurrentDownloadOperation() const { return operation_; }

    bool AssetBundleIsLoaded() const { return assetBundle_ && assetBundle_->IsLoaded(); }
    // Loaded, or the version is in the bundle cache.
    bool ExistsInCache() const;
    // From the start of a load that has to download (while its address is still being resolved, too) until
    // its end, so that a second caller sees the download before its request was sent.
    bool DownloadIsInProgress() const {
        return operation_ != nullptr || (running_.IsValid() && !running_.IsDone() && !ExistsInCache());
    }
    // The running download's progress; else 1 when the version exists in the cache, else 0.
    float DownloadProgress() const;

    // The loaded bundle, loading the cached version or downloading it first; none after a cancellation or
    // a failure, which is logged (never thrown). A call while a load of this handler runs joins that load
    // and gives its result; the running request is never disturbed by it. The flag has no effect.
    host::Task<std::shared_ptr<host::AssetBundle>> LoadOrDownloadAsync(bool onlyDownload);
    // LoadOrDownloadAsync(false): a download always also loads the bundle.
    host::Task<std::shared_ptr<host::AssetBundle>> DownloadAsync();
    // Aborts and disposes of the running request; the waiting load gives none and caches nothing.
    void CancelDownload();
    // Unloads the loaded bundle with every object loaded from it.
    void UnloadLoadedAssetBundle();
    // CancelDownload, then removes every cached version of the bundle name.
    void DeleteInCache();

private:
    static host::Task<std::shared_ptr<host::AssetBundle>> Run(std::shared_ptr<AssetBundleHandler> self);

    Backend::ContentDataReference contentMetaData_;
    host::CachedAssetBundle cachedBundleHandle_;
    std::shared_ptr<host::AssetBundle> assetBundle_;
    std::shared_ptr<host::WebRequestAsyncOperation> operation_;
    host::Task<std::shared_ptr<host::AssetBundle>> running_;
    uint64_t cancellations_ = 0;
};

} // namespace Orlind::App::Caching
