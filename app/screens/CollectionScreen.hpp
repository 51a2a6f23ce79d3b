#pragma once
#include "app/ui/screens/Screen.hpp"

namespace Orlind::App::Screens {

class CollectionScreen;
// The collection screen lifts the curtain itself once its content is ready.
template <> struct ControlsOwnFadeIn<CollectionScreen> { static constexpr bool value = true; };

// The screen of the title collection, shown first. It holds no content yet, so its content is ready as soon
// as it is enabled and it lifts the curtain at once.
class CollectionScreen : public Screen<CollectionScreen> {
public:
    void OnScreenEnabled() override;
    void OnScreenDisabled() override {}
};

} // namespace Orlind::App::Screens
