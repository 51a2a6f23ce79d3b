/*
 * Holds the three local transform values that AbstractVariant exchanges with a scene object,
 * pulling the current ones before pushing the stored ones.
 */
#pragma once
#include "engine/variations/AbstractVariationData.hpp"
#include "engine/variations/VariationValues.hpp"
#include "objects/SceneObject.hpp"

namespace Wendle::Engine {

// The transform's local position, scale and rotation.
class TransformVariantData : public AbstractVariationData<host::SceneObject> {
public:
    // AbstractVariant reads this as U::VariedName for its warnings, so a snapshot type must
    // declare it.
    static constexpr const char* VariedName = "transform";

    host::Vector3 localPosition;
    host::Vector3 localScale;
    // Starts as four zeros, which is no valid rotation; Pull or Fields has to fill it before Push.
    Float4 localRotation;

    void Pull(const host::SceneObject& transform) override {
        localPosition = transform.LocalPosition();
        localScale = transform.LocalScale();
        localRotation = Float4::From(transform.LocalRotation());
    }
    void Push(host::SceneObject& transform) const override {
        transform.SetLocalPosition(localPosition);
        transform.SetLocalScale(localScale);
        transform.SetLocalRotation(localRotation.ToQuaternion());
    }
    void Fields(host::FieldVisitor& v) {
        v.Field("localPosition", localPosition);
        v.Field("localScale", localScale);
        v.Field("localRotation", localRotation);
    }
};

} // namespace Wendle::Engine
