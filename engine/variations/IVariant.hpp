#pragma once
#include <string_view>

#include "engine/variations/VariationTarget.hpp"

namespace host {
class Component;
}

namespace Wendle::Engine {

// One stored variant of a component's values. `host` is the Variations component; the varied component
// is found on its object.
class IVariant {
public:
    virtual ~IVariant() = default;
    virtual VariationTarget GetVariationTarget() const = 0;
    virtual void SetVariationTarget(VariationTarget target) = 0;
    virtual void Reset(host::Component& host) = 0;
    virtual void SwapToDefault(host::Component& host) = 0;
    virtual void SwapToVariant(host::Component& host) = 0;
};

// Logs that a variant is skipped because `host`'s object has no component of the kind it varies.
void WarnVariantSkipped(host::Component& host, std::string_view variedName);
// Logs that a variant is refused because it claims to replace the defaults but stores no values.
void WarnVariantRefused(host::Component& host, std::string_view variedName);

} // namespace Wendle::Engine
