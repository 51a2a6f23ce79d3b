/*
 * Publishes the camera on the same object through a shared static on waking, for Instance() to
 * return.
 */
#include "app/ui/camera/AppCamera.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

void AppCamera::Awake() {
    instance = host::Ref<host::Camera>(GetComponent<host::Camera>());
}

HOST_REGISTER_COMPONENT(AppCamera, "Orlind.App.AppCamera");

} // namespace Orlind::App
