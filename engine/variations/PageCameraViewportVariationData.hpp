#pragma once
#include "engine/variations/VariationValues.hpp"

namespace Wendle::Engine {

// The snapshot of a page camera viewport's two areas. The page camera viewport is not built yet, so
// these variants are kept as data (see UnboundVariant).
struct PageCameraViewportVariationData {
    static constexpr const char* VariedName = "page camera viewport";

    RectValue minVisibleArea;
    RectValue maxVisibleArea;

    void Fields(host::FieldVisitor& v) {
        v.Field("minVisibleArea", minVisibleArea);
        v.Field("maxVisibleArea", maxVisibleArea);
    }
};

} // namespace Wendle::Engine
