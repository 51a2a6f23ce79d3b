#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "render/Camera.hpp"

namespace Wendle::Engine {

// Keeps the orthographic size of the camera on its object in step with the object's scale, so that scaling
// the camera's object zooms it.
class CameraScaleProjectionWithScale : public host::Component {
public:
    float normalScaleSize = 1;
    host::Ref<host::Camera> cam;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    bool started_ = false;
};

} // namespace Wendle::Engine
