/*
 * Looks for the app camera once a frame until there is one, then gives it to the canvas and ends,
 * so the two may appear in either order.
 */
#include "app/ui/camera/AssignCamera.hpp"

#include "app/ui/camera/AppCamera.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/Canvas.hpp"

namespace Orlind::App {

void AssignCamera::Start() {
    StartTask(Assign());
}

host::FrameTask AssignCamera::Assign() {
    while (true) {
        cam = host::Ref<host::Camera>(AppCamera::Instance());
        if (cam) {
            // Without a canvas the task still ends, with cam set.
            if (auto* canvas = GetComponent<host::Canvas>())
                canvas->worldCamera = cam;
            co_return;
        }
        co_await host::NextFrameWait{};
    }
}

HOST_REGISTER_COMPONENT(AssignCamera, "Orlind.App.AssignCamera");

} // namespace Orlind::App
