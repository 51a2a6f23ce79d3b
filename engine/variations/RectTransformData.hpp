#pragma once
#include "engine/variations/VariationValues.hpp"

namespace Wendle::Engine {

// The snapshot of a rect transform. The host has no rect transform yet, so these variants are kept as
// data (see UnboundVariant) and skipped when applied.
struct RectTransformData {
    static constexpr const char* VariedName = "rect transform";

    host::Vector3 LocalPosition;
    host::Vector2 AnchoredPosition;
    host::Vector2 SizeDelta;
    host::Vector2 AnchorMin;
    host::Vector2 AnchorMax;
    host::Vector2 Pivot;
    host::Vector3 Scale;
    Float4 Rotation;

    void Fields(host::FieldVisitor& v) {
        v.Field("LocalPosition", LocalPosition);
        v.Field("AnchoredPosition", AnchoredPosition);
        v.Field("SizeDelta", SizeDelta);
        v.Field("AnchorMin", AnchorMin);
        v.Field("AnchorMax", AnchorMax);
        v.Field("Pivot", Pivot);
        v.Field("Scale", Scale);
        v.Field("Rotation", Rotation);
    }
};

} // namespace Wendle::Engine
