#pragma once
#include <optional>

#include "engine/variations/IVariant.hpp"
#include "log/Log.hpp"
#include "objects/Component.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

// A variant of a component kind that this build cannot vary yet: its authored data is read, kept and
// written back unchanged, and applying or restoring it is skipped with a warning, as for a variant whose
// component is missing on the object.
template <class U> class UnboundVariant : public IVariant {
public:
    std::optional<U> storedData;
    VariationTarget variationTarget = VariationTarget::Default_Big_43;
    bool currentlyReplacesDefaultParameters = false;

    VariationTarget GetVariationTarget() const override { return variationTarget; }
    void SetVariationTarget(VariationTarget target) override { variationTarget = target; }
    void Reset(host::Component& host) override { Skip(host); }
    void SwapToDefault(host::Component& host) override {
        if (currentlyReplacesDefaultParameters)
            Skip(host);
    }
    void SwapToVariant(host::Component& host) override {
        if (!currentlyReplacesDefaultParameters)
            Skip(host);
    }

    void Fields(host::FieldVisitor& v) {
        v.Field("storedData", storedData);
        v.Field("variationTarget", variationTarget);
        v.Field("currentlyReplacesDefaultParameters", currentlyReplacesDefaultParameters);
    }

private:
    static void Skip(host::Component& host) { WarnVariantSkipped(host, U::VariedName); }
};

} // namespace Wendle::Engine
