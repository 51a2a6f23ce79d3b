#pragma once
#include "app/ui/screens/Screen.hpp"

namespace Orlind::App::Screens {

// The details screen of the selected title. It holds no content yet.
class DetailsScreen : public Screen<DetailsScreen> {
public:
    void OnScreenEnabled() override {}
    void OnScreenDisabled() override {}
};

} // namespace Orlind::App::Screens
