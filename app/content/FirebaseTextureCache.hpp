#pragma once
#include "app/content/TextureCache.hpp"

namespace Orlind::App::Caching {

// The pictures stored in the cloud file store ("gs" addresses).
class FirebaseTextureCache : public TextureCache {
protected:
    std::vector<std::string> SupportedSchemes() const override { return {"gs"}; }
    Backend::Uri ResolvePath(const Backend::Uri& uri) const override { return uri; }
};

} // namespace Orlind::App::Caching
