#pragma once
#include <string>

#include "objects/SceneObject.hpp"

namespace Orlind::App {

// A copy of a packaged interface template under `parent` (in its scene): on a tablet its tablet variant,
// "<name>.tablet", when there is one, else the template itself. Null (logged) when neither can be built.
host::SceneObject* InstantiateDeviceTemplate(const std::string& name, host::SceneObject& parent);

} // namespace Orlind::App
