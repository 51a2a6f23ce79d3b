#pragma once
#include <optional>
#include <string>

#include "engine/variations/IVariant.hpp"
#include "log/Log.hpp"
#include "objects/Component.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

// How a variant finds the component it varies on the Variations component's object: by type; the
// transform is the object itself.
template <class T> struct VariedComponent {
    static T* Find(host::SceneObject& object) { return object.GetComponent<T>(); }
};
template <> struct VariedComponent<host::SceneObject> {
    static host::SceneObject* Find(host::SceneObject& object) { return &object; }
};

// A variant of a component of type T with its snapshot type U. Applying it swaps the component's values
// with the stored snapshot, so the same swap both applies the variant and restores the default.
template <class T, class U> class AbstractVariant : public IVariant {
public:
    // While not applied, the variant's values; while applied, the default values it replaced.
    std::optional<U> storedData;
    VariationTarget variationTarget = VariationTarget::Default_Big_43;
    bool currentlyReplacesDefaultParameters = false;

    VariationTarget GetVariationTarget() const override { return variationTarget; }
    void SetVariationTarget(VariationTarget target) override { variationTarget = target; }

    void Reset(host::Component& host) override {
        T* component = Find(host);
        if (!component)
            return;
        if (currentlyReplacesDefaultParameters)
            SwapToDefault(host);
        U snapshot;
        snapshot.Pull(*component);
        storedData = snapshot;
        currentlyReplacesDefaultParameters = false;
    }
    void SwapToVariant(host::Component& host) override {
        if (!currentlyReplacesDefaultParameters)
            Swap(host);
    }
    void SwapToDefault(host::Component& host) override {
        if (currentlyReplacesDefaultParameters)
            Swap(host);
    }

    void Fields(host::FieldVisitor& v) {
        v.Field("storedData", storedData);
        v.Field("variationTarget", variationTarget);
        v.Field("currentlyReplacesDefaultParameters", currentlyReplacesDefaultParameters);
    }

private:
    // A variant whose component is missing on the object is skipped with a warning.
    T* Find(host::Component& host) {
        T* component = VariedComponent<T>::Find(host.GetObject());
        if (!component)
            WarnVariantSkipped(host, U::VariedName);
        return component;
    }
    void Swap(host::Component& host) {
        T* component = Find(host);
        if (!component)
            return;
        if (!storedData) {
            // Claiming to hold the replaced defaults while holding nothing cannot be undone: the
            // component's values are kept as the defaults and the variant is refused.
            if (currentlyReplacesDefaultParameters) {
                WarnVariantRefused(host, U::VariedName);
                currentlyReplacesDefaultParameters = false;
                return;
            }
            Reset(host);
        }
        U current;
        current.Pull(*component);
        storedData->Push(*component);
        storedData = current;
        currentlyReplacesDefaultParameters = !currentlyReplacesDefaultParameters;
    }
};

} // namespace Wendle::Engine
