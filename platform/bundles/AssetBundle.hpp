#pragma once
#include <memory>
#include <string>
#include <vector>

#include "bundles/BundleAsset.hpp"
#include "bundles/BundleLimits.hpp"
#include "bundles/BundleManifest.hpp"
#include "tasks/AsyncOperation.hpp"

namespace host {

class AssetBundle;

// The operation of an asynchronous bundle load; `assetBundle` is set when it succeeded.
class AssetBundleCreateRequest : public AsyncOperation {
public:
    std::shared_ptr<AssetBundle> assetBundle;
};

// A loaded asset bundle: a zip archive with a manifest, scene files and assets. Loading checks the whole
// archive (entry paths, sizes), the manifest and every scene file before the bundle counts as loaded; a file
// already checked whole and unchanged since (see BundleCheckRecord) has only its directory and manifest
// checked, and each scene is checked whole when it loads; while
// it is loaded it is a scene source, so that its scenes load by name or by path, and its assets load by
// name. Scene paths are the bundle's name, '/', and the scene's entry path. Main thread only.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    struct Contents;
    explicit AssetBundle(std::shared_ptr<Contents> contents);
    ~AssetBundle();

    // Loads the bundle file. Throws BundleError naming the file: unreadable, damaged, beyond the limits,
    // unsafe entry paths, a manifest or a scene file that is not valid, or a bundle of the same name
    // already loaded.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, const BundleLimits& limits = {});
    // The same, completing on a later frame; a failure fails the operation with the message.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    // Checks a bundle file whole, as its first load does, without loading it or recording the check; gives
    // its manifest. Throws BundleError.
    static BundleManifest Check(const std::string& path, const BundleLimits& limits = {});

    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    const std::string& Name() const;
    const std::string& FilePath() const;
    bool IsLoaded() const { return loaded_; }
    // In the manifest's order.
    std::vector<std::string> GetAllScenePaths() const;
    // The names of its scenes, in the order of their paths.
    std::vector<std::string> GetAllSceneNames() const;
    const std::vector<std::string>& GetAllAssetNames() const;
    bool Contains(const std::string& assetName) const;
    // Throws BundleError for a name the bundle does not have, an unloaded bundle or a damaged entry.
    std::shared_ptr<BundleAsset> LoadAsset(const std::string& assetName);
    // Stops being a scene source and closes the file; with `unloadAllLoadedObjects` the assets loaded from it
    // are unloaded too. Scenes already loaded from it stay.
    void Unload(bool unloadAllLoadedObjects);

private:
    std::shared_ptr<Contents> contents_;
    std::shared_ptr<class BundleSceneSource> source_;
    std::vector<std::weak_ptr<BundleAsset>> loadedAssets_;
    bool loaded_ = true;
};

} // namespace host
