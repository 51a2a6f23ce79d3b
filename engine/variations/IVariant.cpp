#include "engine/variations/IVariant.hpp"

#include <string>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"

namespace Wendle::Engine {

void WarnVariantSkipped(host::Component& host, std::string_view variedName) {
    std::string message = "Variations on ";
    message += host.GetObject().Name();
    message += ": there is no ";
    message += variedName;
    message += " to vary; the variant is skipped.";
    host::Log::Warning(message);
}

} // namespace Wendle::Engine
