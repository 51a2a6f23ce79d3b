#pragma once
#include "app/content/TextureCache.hpp"

namespace Orlind::App::Caching {

// The pictures on web servers ("http" and "https" addresses).
class HTTPTextureCache : public TextureCache {
protected:
    std::vector<std::string> SupportedSchemes() const override { return {"http", "https"}; }
    Backend::Uri ResolvePath(const Backend::Uri& uri) const override { return uri; }
};

} // namespace Orlind::App::Caching
