#pragma once
#include <functional>

#include "objects/Component.hpp"

namespace Orlind::App::Screens {

// A popup over the current screen.
class OverlayBase : public host::Component {
public:
    virtual void RegisterInstance() = 0;
};

class IOverlay {
public:
    virtual ~IOverlay() = default;
    virtual void Open() = 0;
    virtual void Close(std::function<void()> onCloseAnimationFinish) = 0;
};

} // namespace Orlind::App::Screens
