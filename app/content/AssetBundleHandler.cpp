/*
 * Brings one bundle version into memory, from the bundle cache or over the network, and tracks
 * that work so it can be shared or cancelled. Callers enter through LoadOrDownloadAsync, which
 * starts Run or joins the one in progress. Run resolves the address, sends the request, publishes
 * it in operation_ and keeps the result only if that operation is still the current one.
 * CancelDownload works by changing this shared state, which a suspended Run compares with its own
 * copies when it resumes.
 */
#include "app/content/AssetBundleHandler.hpp"

#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/content/AsyncOperationExtensionMethods.hpp"
#include "app/content/DownloadLimits.hpp"
#include "bundles/DownloadHandlerAssetBundle.hpp"
#include "log/Log.hpp"
#include "text/Text.hpp"

namespace Orlind::App::Caching {

using host::WebRequest;

// The cache handle reads the member, not the parameter, which has been moved from by then. This
// relies on contentMetaData_ being declared before cachedBundleHandle_.
AssetBundleHandler::AssetBundleHandler(Backend::ContentDataReference reference)
    : contentMetaData_(std::move(reference)), cachedBundleHandle_{contentMetaData_.Key, contentMetaData_.Hash()} {}

bool AssetBundleHandler::ExistsInCache() const {
    return AssetBundleIsLoaded() || host::BundleCache::IsVersionCached(cachedBundleHandle_);
}

float AssetBundleHandler::DownloadProgress() const {
    if (operation_)
        return operation_->Progress();
    // While a storage address is still being resolved there is no operation yet, so a version that
    // is not cached reads 0.
    return ExistsInCache() ? 1.0f : 0.0f;
}

host::Task<std::shared_ptr<host::AssetBundle>> AssetBundleHandler::LoadOrDownloadAsync(bool) {
    // A load that runs already is joined: one request per handler, owned by the load that made it.
    if (running_.IsValid() && !running_.IsDone())
        return running_;
    // shared_from_this needs a handler that is already owned by a shared_ptr, so one built on the
    // stack cannot load. Once a load has finished, the next call starts a new Run, which returns
    // at once if the bundle is still loaded.
    running_ = Run(shared_from_this());
    return running_;
}

host::Task<std::shared_ptr<host::AssetBundle>> AssetBundleHandler::DownloadAsync() {
    return LoadOrDownloadAsync(false);
}

// The coroutine holds its own reference to the handler, so the handler outlives its removal from
// the registry while a load is suspended.
host::Task<std::shared_ptr<host::AssetBundle>> AssetBundleHandler::Run(std::shared_ptr<AssetBundleHandler> self) {
    if (self->AssetBundleIsLoaded())
        co_return self->assetBundle_;
    self->assetBundle_.reset(); // unloaded by the platform meanwhile
    const std::string key = self->contentMetaData_.Key;
    // Remembered before the first co_await. A cancellation during address resolution finds no
    // operation to abort, and the changed count is then the only trace of it.
    const uint64_t cancellations = self->cancellations_;
    std::shared_ptr<WebRequest> request;
    std::shared_ptr<host::WebRequestAsyncOperation> operation;
    try {
        Backend::Uri address = self->contentMetaData_.Path();
        std::string url = address.ToString();
        // Only a version missing from the cache needs a download address, so loading a cached one
        // makes no storage call.
        if (!self->ExistsInCache() && address.Scheme() == "gs") {
            auto& storage = FirebaseIntegration::OrlindFirebase::storage();
            url = co_await storage.GetDownloadUrlAsync(storage.GetReferenceFromUrl(address.UnescapedString()));
        }
        if (self->cancellations_ != cancellations) {
            host::Log::Info(key + " Cancellation detected");
        } else if (address.Scheme() == "file" && !self->ExistsInCache() &&
                   !FirebaseIntegration::OrlindFirebase::storage().IsStoredFileAddress(url)) {
            // A document may name a local file only inside the cloud's own storage.
            host::Log::Error(key + " refused the bundle address " + host::text::Excerpt(url) +
                             ": a file address outside the cloud's storage");
        } else if (!self->operation_) {
            host::Log::Info(key + " resolving asset bundle from URI: " + url);
            host::BundleLimits limits;
            // The limit follows the recorded size plus a quarter, or at least 1 MiB: a 2 MiB
            // record allows 3 MiB and a 100 MiB record 125 MiB, unless the platform ceiling is
            // lower.
            limits.maxArchiveBytes = DownloadLimits::BundleBytes(self->contentMetaData_.SizeBytes);
            bool download = !self->ExistsInCache();
            request = host::DownloadHandlerAssetBundle::GetAssetBundle(url, self->cachedBundleHandle_, limits);
            if (download)
                request->SetLowSpeedLimit(DownloadLimits::LowSpeedBytes, DownloadLimits::LowSpeedSeconds);
            operation = request->SendWebRequest();
            // Published before the wait, so that CancelDownload and DownloadProgress can reach the
            // transfer while this load is suspended.
            self->operation_ = operation;
            co_await AsyncOperationExtensionMethods::GetAwaiter(operation);
        }
        // Testing the operation first matters, since without one there may be no request to ask. A
        // field that no longer holds this operation means the load was cancelled, so even a
        // finished transfer is not used.
        if (!operation || self->operation_ != operation || !operation->webRequest() || !request->IsDone() ||
            request->GetResult() != WebRequest::Result::Success) {
            // Every failure of the transfer with its own reason; a cancellation is no failure.
            if (request && request->IsDone() && request->GetResult() != WebRequest::Result::Success &&
                request->Error() != "Request aborted")
                host::Log::Error(key + " " + request->Error());
            if (operation)
                host::Log::Info(key + " Cancellation detected");
        } else {
            host::Log::Info(
                key + " (Down)load operation done. Already loaded = " + host::text::Bool(self->AssetBundleIsLoaded()));
            if (!self->AssetBundleIsLoaded())
                self->assetBundle_ = request->GetDownloadHandler<host::DownloadHandlerAssetBundle>()->assetBundle();
            // Other versions are removed only once this one is loaded, so a failed transfer does
            // not cost an older cached copy.
            if (self->AssetBundleIsLoaded())
                host::BundleCache::ClearOtherCachedVersions(self->cachedBundleHandle_.name,
                                                            self->cachedBundleHandle_.hash);
        }
    } catch (const std::exception& e) {
        // The exception ends here, so the cleanup below still runs and the caller receives no
        // bundle instead of an error.
        host::Log::Exception(e, key);
    }
    // Only the load that made the request disposes of it.
    if (request)
        request->Dispose();
    // After a cancellation the field may already hold a newer load's operation, which must stay in
    // place.
    if (operation && self->operation_ == operation)
        self->operation_.reset();
    co_return self->AssetBundle();
}

void AssetBundleHandler::CancelDownload() {
    // Counted even when no request exists yet, which is how a load still resolving its address
    // learns of the cancellation.
    ++cancellations_;
    // The cancelled load ends on its own; a new call starts a new one.
    running_ = {};
    if (!operation_)
        return;
    // The field is emptied before the abort, so a load woken by it already sees that its operation
    // is no longer current.
    auto operation = std::move(operation_);
    operation_.reset();
    if (auto request = operation->webRequest()) {
        request->Abort();
        request->Dispose();
    }
}

void AssetBundleHandler::UnloadLoadedAssetBundle() {
    if (assetBundle_)
        assetBundle_->Unload(true);
    assetBundle_.reset();
}

void AssetBundleHandler::DeleteInCache() {
    // Cancelling first keeps a running transfer from storing the version again after the removal.
    // A bundle already in memory is not unloaded here, and ExistsInCache stays true while it is
    // loaded.
    CancelDownload();
    host::BundleCache::ClearAllCachedVersions(cachedBundleHandle_.name);
}

} // namespace Orlind::App::Caching
