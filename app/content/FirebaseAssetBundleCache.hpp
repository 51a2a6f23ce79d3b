#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"
#include "app/catalogue/records/TopBannerMetadata.hpp"
#include "app/content/AssetBundleHandler.hpp"

namespace Orlind::App::Caching {

// The registry of bundle handlers: exactly one per content key, always of the key's latest known hash.
// Main thread only.
class FirebaseAssetBundleCache {
public:
    // The handler of the title's bundle for this platform. Throws std::invalid_argument for a title without
    // one (such titles are not in the playable catalogue).
    static std::shared_ptr<AssetBundleHandler> GetAssetBundleHandler(const Backend::TitleData& title);
    // The handler of the banner's bundle for this platform; none (logged) when the banner has no entry for
    // it, and callers skip the banner.
    static std::shared_ptr<AssetBundleHandler> GetAssetBundleHandler(const Backend::TopBannerMetadata& banner);

    // The handlers whose download is running.
    static std::vector<std::shared_ptr<AssetBundleHandler>> ActiveDownloads();
    // UnloadLoadedAssetBundle on every handler but `except`.
    static void UnloadAll(const std::shared_ptr<AssetBundleHandler>& except = nullptr);
    // CancelDownload on every handler but `except`.
    static void CancelAllDownloads(const std::shared_ptr<AssetBundleHandler>& except = nullptr);

    // Forgets every handler (tests; a new app data folder).
    static void Reset();

private:
    static std::shared_ptr<AssetBundleHandler> GetAssetBundleHandler(const Backend::ContentDataReference& reference);
    static std::map<std::string, std::shared_ptr<AssetBundleHandler>>& CachedAbHandlers();
};

} // namespace Orlind::App::Caching
