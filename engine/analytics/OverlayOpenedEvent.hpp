#pragma once
#include "engine/analytics/AbstractPageEvent.hpp"

namespace Orlind::App {

// The app's title menu is fully open. Raised by the book engine, so it lives with the engine's events.
class OverlayOpenedEvent : public Wendle::Engine::Analytics::AbstractPageEvent {
public:
    std::string_view EventName() const override { return "OverlayOpenedEvent"; }
};

} // namespace Orlind::App
