#pragma once
#include <memory>
#include <string>

#include "bundles/AssetBundle.hpp"
#include "bundles/BundleCache.hpp"
#include "bundles/BundleLimits.hpp"
#include "web/DownloadHandler.hpp"
#include "web/DownloadHandlerFile.hpp"

namespace host {

class WebRequest;

// Receives a bundle into the bundle cache and loads it. The body goes to a temporary file beside the
// version's file and is renamed onto it only after a complete transfer with a success status; then the
// bundle is loaded from there. A version that does not load as a bundle (damaged, not a bundle) is removed
// again and the request ends as a data-processing error with the reason, so the cache never keeps it. A
// handler made for a version that is cached already reads nothing new and loads the cached file.
class DownloadHandlerAssetBundle : public DownloadHandler {
public:
    DownloadHandlerAssetBundle(CachedAssetBundle identity, bool fromCache, BundleLimits limits = {});

    // The loaded bundle after a successful request; none otherwise.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    const CachedAssetBundle& Identity() const { return identity_; }

    bool Begin(long status, int64_t expectedLength) override;
    bool Receive(std::string_view bytes) override;
    bool Finish(bool complete) override;

    // A GET request for the bundle at `url` as the cache's version `identity`: a cached version is read from
    // the cache (without the network), any other is downloaded from `url` into the cache, cut (keeping
    // nothing) beyond `limits.maxArchiveBytes`. A cache entry that is not a regular file (a folder, a link)
    // is cleared first and the version downloaded again.
    static std::shared_ptr<WebRequest> GetAssetBundle(const std::string& url, const CachedAssetBundle& identity,
                                                      const BundleLimits& limits = {});

private:
    CachedAssetBundle identity_;
    bool fromCache_;
    BundleLimits limits_;
    std::string path_;
    std::unique_ptr<DownloadHandlerFile> file_;
    uint64_t received_ = 0;
    std::shared_ptr<AssetBundle> bundle_;
};

} // namespace host
