#pragma once
#include "engine/analytics/AbstractTitleEvent.hpp"

namespace Wendle::Engine::Analytics {

// An event about the title being read: its title fields are copied from the book session when the
// event is made.
class BaseTitleReadingEvent : public AbstractTitleEvent {
public:
    BaseTitleReadingEvent();

    std::string_view EventName() const override { return "BaseTitleReadingEvent"; }
};

} // namespace Wendle::Engine::Analytics
