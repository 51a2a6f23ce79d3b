#pragma once
#include "engine/analytics/AbstractPageEvent.hpp"

namespace Wendle::Engine::Analytics {

// A page was opened.
class OpenPageEvent : public AbstractPageEvent {
public:
    std::string_view EventName() const override { return "OpenPageEvent"; }
};

} // namespace Wendle::Engine::Analytics
