#pragma once
#include "app/ui/screens/Screen.hpp"

namespace Orlind::App::Screens {

// The search screen. It holds no content yet.
class SearchScreen : public Screen<SearchScreen> {
public:
    void OnScreenEnabled() override {}
    void OnScreenDisabled() override {}
};

} // namespace Orlind::App::Screens
