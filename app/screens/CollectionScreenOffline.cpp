#include "app/screens/CollectionScreenOffline.hpp"

#include "app/ui/screens/Transition.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

void CollectionScreenOffline::OnScreenEnabled() {
    if (Transition* curtain = Transition::Find())
        curtain->FadeToTransparent(FadeOutTime, nullptr);
}

HOST_REGISTER_COMPONENT(CollectionScreenOffline, "CollectionScreenOffline");

} // namespace Orlind::App::Screens
