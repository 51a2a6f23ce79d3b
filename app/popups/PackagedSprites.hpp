#pragma once
#include <memory>
#include <string>

#include "render/Sprite.hpp"

namespace Orlind::App::Popups {

// A picture of the app's packaged resources by name; none for an empty name (without a warning) or a name
// that names no picture (with the resources' warning).
std::shared_ptr<const host::Sprite> LoadPackagedSprite(const std::string& name);

} // namespace Orlind::App::Popups
