/*
 * Hides the panel by deactivating its whole scene object, so everything placed under it disappears
 * as well.
 */
#include "app/popups/ParentalZoneOverlay.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Popups {

void ParentalZoneOverlay::OnBackPressed() {
    GetObject().SetActive(false);
}

HOST_REGISTER_COMPONENT(ParentalZoneOverlay, "ParentalZoneOverlay");

} // namespace Orlind::App::Popups
