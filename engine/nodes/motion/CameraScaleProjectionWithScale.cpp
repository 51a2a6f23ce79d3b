/*
 * Sets the camera's orthographic size on each update from the object's overall scale.
 */
#include "engine/nodes/motion/CameraScaleProjectionWithScale.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(CameraScaleProjectionWithScale, "Wendle.Engine.CameraScaleProjectionWithScale");

void CameraScaleProjectionWithScale::Fields(host::FieldVisitor& v) {
    v.Field("normalScaleSize", normalScaleSize);
}

void CameraScaleProjectionWithScale::Update() {
    // The camera is looked up once, on the first update; one added later is not picked up.
    if (!started_) {
        cam = GetComponent<host::Camera>();
        started_ = true;
    }
    // With normalScaleSize 5 and a world x scale of 2 the size becomes 10.
    if (auto* camera = cam.Get())
        camera->orthographicSize = normalScaleSize * GetObject().LossyScale().x;
}

} // namespace Wendle::Engine
