/*
 * Turns content references into textures held in memory. The static entry picks the cache that
 * serves the address's scheme; that cache returns a held texture, joins a running load of the same
 * key or starts one. A load lets FirebaseFileCache bring the file to disk, then reads and decodes
 * it through a second request on its local address. Textures and running loads are kept by content
 * key without the hash, so a new version of a held picture appears only after the old texture is
 * unloaded.
 */
#include "app/content/TextureCache.hpp"

#include <algorithm>

#include "app/content/AsyncOperationExtensionMethods.hpp"
#include "app/content/CacheErrors.hpp"
#include "app/content/FirebaseFileCache.hpp"
#include "app/content/FirebaseTextureCache.hpp"
#include "app/content/HTTPTextureCache.hpp"
#include "log/Log.hpp"
#include "store/RuntimeValue.hpp"
#include "web/DownloadHandlerTexture.hpp"
#include "web/WebRequest.hpp"

using Orlind::App::Backend::ContentDataReference;

namespace Orlind::App::Caching {
namespace {

std::vector<std::shared_ptr<TextureCache>>& Caches() {
    static host::RuntimeValue<std::vector<std::shared_ptr<TextureCache>>> caches;
    return caches.Value();
}

// Bounds only the read of the local file; the download before it has its own time-out in
// FirebaseFileCache.
constexpr double kLocalReadTimeoutSeconds = 20;

// Disposes of a request however the coroutine that holds it ends.
struct DisposeAtEnd {
    std::shared_ptr<host::WebRequest> request;
    ~DisposeAtEnd() {
        if (request)
            request->Dispose();
    }
};

} // namespace

const std::vector<std::shared_ptr<TextureCache>>& TextureCache::RegisteredCaches() {
    auto& caches = Caches();
    if (caches.empty()) {
        // The schemes of these two caches do not overlap, so their order does not affect which one
        // is chosen.
        caches.push_back(std::make_shared<FirebaseTextureCache>());
        caches.push_back(std::make_shared<HTTPTextureCache>());
    }
    return caches;
}

bool TextureCache::Serves(const std::string& scheme) const {
    auto schemes = SupportedSchemes();
    return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

host::Task<TextureCache::TexturePtr> TextureCache::ReadFromCacheOrDownloadAsync(ContentDataReference reference) {
    std::exception_ptr error;
    try {
        Backend::Uri address = reference.Path();
        if (!address.IsValid())
            throw UriFormatError("Invalid URI: '" + reference.path + "' is not an absolute address.");
        std::shared_ptr<TextureCache> cache;
        for (auto& c : RegisteredCaches())
            if (!cache && c->Serves(address.Scheme()))
                cache = c;
        if (!cache)
            throw InvalidOperationError("scheme " + address.Scheme() + " is unsupported");
        co_return co_await cache->ReadFromCacheOrDownloadAsyncInternal(reference);
    } catch (const std::exception& e) {
        host::Log::Error(reference.Key + " threw exception for URL " + reference.path);
        host::Log::Exception(e, "TextureCache");
        error = std::current_exception();
    }
    // Reached only after the catch, since success returns inside the try block. The caller
    // receives the same exception that was logged.
    std::rethrow_exception(error);
}

host::Task<TextureCache::TexturePtr>
TextureCache::ReadFromCacheOrDownloadAsyncInternal(ContentDataReference reference) {
    // Keeps this cache alive while the coroutine is suspended, because its maps are used again
    // afterwards.
    auto self = shared_from_this();
    const std::string key = reference.Key;
    // Only real textures are stored, so a read that ended with none is tried again next time.
    if (auto held = loadedTextures.find(key); held != loadedTextures.end())
        co_return held->second;
    host::Task<TexturePtr> load;
    // Callers that ask for one key during a load await the same task: three of them cause one
    // download and one decode, and share one texture.
    if (auto running = loadsInProgress.find(key); running != loadsInProgress.end()) {
        load = running->second;
    } else {
        load = DownloadToCacheAsync(reference);
        loadsInProgress[key] = load;
    }
    // The exception is held back until the entry is removed. Left in the map, a failed load would
    // be handed to later readers of the key.
    std::exception_ptr error;
    TexturePtr texture;
    try {
        texture = co_await load;
    } catch (...) {
        error = std::current_exception();
    }
    // Each caller that awaited the load comes here, and the first removes the entry. The
    // comparison is for the later ones, which may find a newer load under the same key and must
    // leave it.
    if (auto entry = loadsInProgress.find(key);
        entry != loadsInProgress.end() && entry->second.GetState() == load.GetState())
        loadsInProgress.erase(entry);
    if (error)
        std::rethrow_exception(error);
    co_return texture;
}

host::Task<TextureCache::TexturePtr> TextureCache::DownloadToCacheAsync(ContentDataReference reference) {
    auto self = shared_from_this();
    const std::string key = reference.Key;
    co_await FirebaseFileCache::DownloadToCacheAsync(reference, DownloadLimits::PictureBytes);
    // A failed download is not an error here: an older version is used if there is one, and
    // without one the result is empty.
    if (!FirebaseFileCache::AnyVersionExistsInCache(reference))
        co_return nullptr;
    // The path is kept so that the file removed after a failed decode is the one that was read.
    // Nothing suspends before the address is built, so both name the same version.
    const std::string file = FirebaseFileCache::BestExistingVersionLocation(reference);
    Backend::Uri uri = ResolvePath(FirebaseFileCache::BestExistingVersionLocalCacheUri(reference));
    DisposeAtEnd guard{host::WebRequest::Get(uri.ToString())};
    auto& request = guard.request;
    request->SetDownloadHandler(std::make_unique<host::DownloadHandlerTexture>());
    request->SetTimeout(kLocalReadTimeoutSeconds);
    co_await AsyncOperationExtensionMethods::GetAwaiter(request->SendWebRequest());
    // A failed read says nothing about the file's content, so the file stays in the cache.
    if (request->GetResult() == host::WebRequest::Result::ConnectionError) {
        onTextureLoadFailed.Raise(key);
        throw OperationCanceledError("could not fetch url " + uri.ToString());
    }
    auto* handler = request->GetDownloadHandler<host::DownloadHandlerTexture>();
    TexturePtr texture = handler ? handler->Texture() : nullptr;
    if (!texture) {
        // A file that is no usable picture is not kept: the next read downloads it again.
        std::string why = handler && !handler->DecodeError().empty() ? handler->DecodeError() : request->Error();
        if (FirebaseFileCache::RemoveVersion(file))
            host::Log::Warning(key + " is no usable picture (" + why + "); it was removed from the content cache");
        onTextureLoadFailed.Raise(key);
        throw OperationCanceledError("url " + uri.ToString() + " does not point to a valid texture");
    }
    // Stored before the event is raised, so a listener that looks the key up already finds it.
    loadedTextures[key] = texture;
    onTextureLoaded.Raise(key, texture);
    co_return texture;
}

// Touches held textures only. A load still running for the key continues and stores its texture
// when it ends.
void TextureCache::UnloadTextureByKeyInternal(const std::string& key) {
    auto it = loadedTextures.find(key);
    if (it == loadedTextures.end())
        return;
    if (it->second)
        it->second->Destroy();
    loadedTextures.erase(it);
}

void TextureCache::UnloadAllTexturesInternal() {
    for (auto& [key, texture] : loadedTextures)
        if (texture)
            texture->Destroy();
    loadedTextures.clear();
}

// The key does not tell which scheme its picture came from, so each cache is asked; those without
// it do nothing.
void TextureCache::UnloadTextureByKey(const std::string& key) {
    for (auto& cache : RegisteredCaches())
        cache->UnloadTextureByKeyInternal(key);
}

void TextureCache::UnloadAllTextures() {
    for (auto& cache : RegisteredCaches())
        cache->UnloadAllTexturesInternal();
}

} // namespace Orlind::App::Caching
