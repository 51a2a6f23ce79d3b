#pragma once
#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/cameras/RectValue.hpp"

namespace Wendle::Engine {

// The snapshot of a page camera viewport's two areas. Applying it replaces both areas and refits the camera.
struct PageCameraViewportVariationData {
    static constexpr const char* VariedName = "page camera viewport";

    RectValue minVisibleArea;
    RectValue maxVisibleArea;

    void Pull(const PageCameraViewport& viewport) {
        minVisibleArea = viewport.minVisibleArea;
        maxVisibleArea = viewport.maxVisibleArea;
    }
    void Push(PageCameraViewport& viewport) const {
        if (viewport.SetAreas(minVisibleArea, maxVisibleArea))
            viewport.UpdateCamera();
    }

    void Fields(host::FieldVisitor& v) {
        v.Field("minVisibleArea", minVisibleArea);
        v.Field("maxVisibleArea", maxVisibleArea);
    }
};

} // namespace Wendle::Engine
