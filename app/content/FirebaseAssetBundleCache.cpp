/*
 * Keeps one shared bundle handler per content key and replaces it when the content hash changes.
 * The title and banner lookups first pick the reference for the current platform, then both go
 * through the private lookup by reference, the only place that adds handlers. The bulk operations
 * act on registered handlers alone, so a replaced handler that a caller still holds is out of
 * their reach.
 */
#include "app/content/FirebaseAssetBundleCache.hpp"

#include <stdexcept>

#include "app/catalogue/records/OrlindFirebase.hpp"
#include "log/Log.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App::Caching {

std::map<std::string, std::shared_ptr<AssetBundleHandler>>& FirebaseAssetBundleCache::CachedAbHandlers() {
    static host::RuntimeValue<std::map<std::string, std::shared_ptr<AssetBundleHandler>>> handlers;
    return handlers.Value();
}

void FirebaseAssetBundleCache::Reset() {
    CachedAbHandlers().clear();
}

std::shared_ptr<AssetBundleHandler>
FirebaseAssetBundleCache::GetAssetBundleHandler(const Backend::ContentDataReference& reference) {
    auto& handlers = CachedAbHandlers();
    auto it = handlers.find(reference.Key);
    if (it != handlers.end()) {
        // The same key and hash give back the same handler, so callers share its running load and
        // its loaded bundle.
        if (it->second->ContentMetaData().Hash() == reference.Hash())
            return it->second;
        host::Log::Info("Creating new AB handler due to changes: " + reference.Key);
        // The old version's download stops here: finishing later, it would remove the new version from the
        // cache as an "other" version and load a second bundle of the same name.
        it->second->CancelDownload();
        // Unloading also affects anyone still using the old version, because the bundle goes
        // together with the objects loaded from it.
        it->second->UnloadLoadedAssetBundle();
        // Removed before the insertion below, since emplace does not overwrite an existing key and
        // would leave the old handler registered.
        handlers.erase(it);
    }
    auto handler = std::make_shared<AssetBundleHandler>(reference);
    handlers.emplace(reference.Key, handler);
    return handler;
}

std::shared_ptr<AssetBundleHandler> FirebaseAssetBundleCache::GetAssetBundleHandler(const Backend::TitleData& title) {
    // The reference is optional and is dereferenced below, so a title without one has to stop
    // here.
    if (!title.RuntimeContentMetaData)
        throw std::invalid_argument("The title " + title.Id + " has no bundle for this platform.");
    return GetAssetBundleHandler(*title.RuntimeContentMetaData);
}

std::shared_ptr<AssetBundleHandler>
FirebaseAssetBundleCache::GetAssetBundleHandler(const Backend::TopBannerMetadata& banner) {
    const std::string platform = FirebaseIntegration::OrlindFirebase::PlatformKey();
    // Both a banner without a platform map and a map without this platform fall through to the
    // warning and a null result, which callers must check for.
    if (banner.PerPlatformRefs) {
        auto it = banner.PerPlatformRefs->find(platform);
        if (it != banner.PerPlatformRefs->end())
            return GetAssetBundleHandler(it->second);
    }
    host::Log::Warning("The top banner " + banner.Id + " has no bundle for the platform " + platform + ".");
    return nullptr;
}

std::vector<std::shared_ptr<AssetBundleHandler>> FirebaseAssetBundleCache::ActiveDownloads() {
    std::vector<std::shared_ptr<AssetBundleHandler>> out;
    for (auto& [key, handler] : CachedAbHandlers())
        if (handler->DownloadIsInProgress())
            out.push_back(handler);
    return out;
}

void FirebaseAssetBundleCache::UnloadAll(const std::shared_ptr<AssetBundleHandler>& except) {
    // Loops over a copy of the map, which keeps the iteration valid and each handler alive even if
    // the registry changes meanwhile. With the default null exception no handler is spared, as
    // registered handlers are never null.
    auto handlers = CachedAbHandlers();
    for (auto& [key, handler] : handlers)
        if (handler != except)
            handler->UnloadLoadedAssetBundle();
}

void FirebaseAssetBundleCache::CancelAllDownloads(const std::shared_ptr<AssetBundleHandler>& except) {
    // A copy here too, because aborting a request may wake waiting code that asks the registry for
    // handlers. The handlers stay registered and can load again afterwards.
    auto handlers = CachedAbHandlers();
    for (auto& [key, handler] : handlers)
        if (handler != except)
            handler->CancelDownload();
}

} // namespace Orlind::App::Caching
