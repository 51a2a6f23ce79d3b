#pragma once

namespace Orlind::App {

// The in-title overlay's menu content as the title loader sees it: shown or hidden when a title starts. The
// overlay implements it, so the loader finds it in the loaded scenes without depending on the overlay.
class MenuUISwitch {
public:
    virtual ~MenuUISwitch() = default;
    virtual void SetMenuUI(bool enabled) = 0;
};

} // namespace Orlind::App
