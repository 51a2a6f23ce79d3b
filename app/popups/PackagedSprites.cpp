/*
 * Loads a packaged picture by name as a shared read-only sprite, or gives null; nothing is cached
 * here, so each successful call makes its own sprite.
 */
#include "app/popups/PackagedSprites.hpp"

#include "resources/Resources.hpp"

namespace Orlind::App::Popups {

std::shared_ptr<const host::Sprite> LoadPackagedSprite(const std::string& name) {
    if (name.empty())
        return nullptr;
    auto sprite = host::Resources::LoadSprite(name);
    if (!sprite)
        return nullptr;
    return std::make_shared<const host::Sprite>(std::move(*sprite));
}

} // namespace Orlind::App::Popups
