#pragma once
#include <cstdint>

#include "engine/analytics/BaseTitleReadingEvent.hpp"

namespace Wendle::Engine::Analytics {

// A reading event on one page. A new event has no page (-1); its raiser sets it.
class AbstractPageEvent : public BaseTitleReadingEvent {
public:
    int32_t PageNumber = -1;

    void Validate() const override;
    void DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const override;
};

} // namespace Wendle::Engine::Analytics
