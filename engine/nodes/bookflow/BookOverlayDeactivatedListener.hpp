#pragma once
#include <string>

#include "engine/nodes/bookflow/AppTriggerListener.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

// Starts its chain when the app's title menu has closed fully.
class BookOverlayDeactivatedListener : public AppTriggerListener {
public:
    WENDLE_NODE_INFO("When Book Overlay is Deactivated", "App", false)

    // Raised by the app's title menu once it is fully closed.
    static inline host::RuntimeEvent<> BookOverlayDeactivatedExternalTrigger;

    BookOverlayDeactivatedListener() : AppTriggerListener(BookOverlayDeactivatedExternalTrigger) {}

    std::string ToString() const override { return "When Book Overlay is Deactivated"; }
};

} // namespace Wendle::Engine
