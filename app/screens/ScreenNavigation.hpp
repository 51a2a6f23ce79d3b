#pragma once

namespace Orlind::App::Screens {

// Where the app goes to show the library.
class ScreenNavigation {
public:
    // The collection screen while the internet is reachable, else the offline collection screen.
    static void GoToCollection();
};

} // namespace Orlind::App::Screens
