#pragma once
#include "objects/Component.hpp"

namespace Orlind::App::Popups {

// A plain panel for grown-ups that hides itself when its back button is pressed.
class ParentalZoneOverlay : public host::Component {
public:
    void OnBackPressed();
};

} // namespace Orlind::App::Popups
