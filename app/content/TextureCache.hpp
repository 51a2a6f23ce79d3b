#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/ContentDataReference.hpp"
#include "app/catalogue/records/Uri.hpp"
#include "event/Event.hpp"
#include "tasks/Task.hpp"
#include "textures/Texture2D.hpp"

namespace Orlind::App::Caching {

// Pictures of content references as textures in memory: from memory when held, else from the file cache
// (which downloads first when needed), decoded and held until released. Each concrete cache serves the
// address schemes it names and holds its own textures, one per content key; callers use the static
// operations. A released texture is destroyed: views that still hold it see an invalid texture.
class TextureCache : public std::enable_shared_from_this<TextureCache> {
public:
    using TexturePtr = std::shared_ptr<host::Texture2D>;
    virtual ~TextureCache() = default;

    // The texture of the reference's picture; empty when no version of the file could be obtained. Fails
    // for a scheme no cache serves, an address that is not a URI, and a file that cannot be read or is no
    // picture.
    static host::Task<TexturePtr> ReadFromCacheOrDownloadAsync(Backend::ContentDataReference reference);
    static void UnloadTextureByKey(const std::string& key);
    static void UnloadAllTextures();

    // The caches in the order of lookup, created on first use.
    static const std::vector<std::shared_ptr<TextureCache>>& RegisteredCaches();

    host::Task<TexturePtr> ReadFromCacheOrDownloadAsyncInternal(Backend::ContentDataReference reference);
    host::Task<TexturePtr> DownloadToCacheAsync(Backend::ContentDataReference reference);
    void UnloadTextureByKeyInternal(const std::string& key);
    void UnloadAllTexturesInternal();

    const std::map<std::string, TexturePtr>& LoadedTextures() const { return loadedTextures; }
    bool Serves(const std::string& scheme) const;

protected:
    virtual std::vector<std::string> SupportedSchemes() const = 0;
    virtual Backend::Uri ResolvePath(const Backend::Uri& uri) const = 0;

private:
    std::map<std::string, TexturePtr> loadedTextures;
    std::map<std::string, host::Task<TexturePtr>> loadsInProgress;
    host::Event<const std::string&, TexturePtr> onTextureLoaded;
    host::Event<const std::string&> onTextureLoadFailed;
};

} // namespace Orlind::App::Caching
