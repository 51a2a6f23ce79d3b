/*
 * Builds the two warnings a variant logs when it cannot be applied, naming the scene object and
 * the component kind. Neither function changes any variant, so the caller must keep its own state
 * right.
 */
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

// AbstractVariant clears its flag after this call, so no later restore is tried.
void WarnVariantRefused(host::Component& host, std::string_view variedName) {
    std::string message = "Variations on ";
    message += host.GetObject().Name();
    message += ": a ";
    message += variedName;
    message += " variant claims to replace the defaults but stores no values; it is refused and the defaults are kept.";
    host::Log::Warning(message);
}

} // namespace Wendle::Engine
