#pragma once
#include "engine/analytics/BaseTitleReadingEvent.hpp"

namespace Orlind::App {

// A title being read was closed; its title fields come from the book session.
class TitleExitedEvent : public Wendle::Engine::Analytics::BaseTitleReadingEvent {
public:
    std::string_view EventName() const override { return "TitleExitedEvent"; }
};

} // namespace Orlind::App
