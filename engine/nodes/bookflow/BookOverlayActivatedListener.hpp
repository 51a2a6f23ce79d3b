#pragma once
#include <string>

#include "engine/nodes/bookflow/AppTriggerListener.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

// Starts its chain when the app's title menu has opened fully, then reports the menu's opening to the
// analytics with the current page (-1 in a book without a multipage manager, which validation refuses).
class BookOverlayActivatedListener : public AppTriggerListener {
public:
    WENDLE_NODE_INFO("When Book Overlay is Activated", "App", false)

    // Raised by the app's title menu once it is fully open.
    static inline host::RuntimeEvent<> BookOverlayActivatedExternalTrigger;

    BookOverlayActivatedListener() : AppTriggerListener(BookOverlayActivatedExternalTrigger) {}

    std::string ToString() const override { return "When Book Overlay is Activated"; }

protected:
    void Triggered() override;
};

} // namespace Wendle::Engine
