#pragma once
#include "app/ui/screens/Screen.hpp"

namespace Orlind::App::Screens {

class CollectionScreenOffline;
template <> struct ControlsOwnFadeIn<CollectionScreenOffline> { static constexpr bool value = true; };

// The collection screen shown without internet. It holds no content yet, so it lifts the curtain as soon
// as it is enabled.
class CollectionScreenOffline : public Screen<CollectionScreenOffline> {
public:
    void OnScreenEnabled() override;
    void OnScreenDisabled() override {}
};

} // namespace Orlind::App::Screens
