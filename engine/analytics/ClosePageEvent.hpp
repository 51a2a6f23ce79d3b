#pragma once
#include "engine/analytics/AbstractPageEvent.hpp"

namespace Wendle::Engine::Analytics {

// A page was left.
class ClosePageEvent : public AbstractPageEvent {
public:
    std::string_view EventName() const override { return "ClosePageEvent"; }
};

} // namespace Wendle::Engine::Analytics
