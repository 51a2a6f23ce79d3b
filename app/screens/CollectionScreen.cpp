#include "app/screens/CollectionScreen.hpp"

#include "app/ui/screens/Transition.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

void CollectionScreen::OnScreenEnabled() {
    if (Transition* curtain = Transition::Find())
        curtain->FadeToTransparent(FadeOutTime, nullptr);
}

HOST_REGISTER_COMPONENT(CollectionScreen, "CollectionScreen");

} // namespace Orlind::App::Screens
