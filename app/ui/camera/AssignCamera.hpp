#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "render/Camera.hpp"
#include "tasks/FrameTask.hpp"

namespace Orlind::App {

// On a canvas: from its first frame it waits for the app camera and makes it the canvas's render camera.
class AssignCamera : public host::Component {
public:
    host::Ref<host::Camera> cam;

protected:
    void Start() override;

private:
    host::FrameTask Assign();
};

} // namespace Orlind::App
