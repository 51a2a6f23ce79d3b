/*
 * Adds a page number to the title reading events, running the base class's checks and parameters
 * before its own.
 */
#include "engine/analytics/AbstractPageEvent.hpp"

namespace Wendle::Engine::Analytics {

void AbstractPageEvent::Validate() const {
    BaseTitleReadingEvent::Validate();
    // Page 0 passes; the initial -1 throws.
    if (PageNumber < 0)
        throw AnalyticsArgumentError("page number must be positive", "PageNumber");
}

void AbstractPageEvent::DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const {
    BaseTitleReadingEvent::DescribeAnalyticsParameters(parameters);
    parameters.Add<AbstractPageEvent>("index", &AbstractPageEvent::PageNumber);
}

} // namespace Wendle::Engine::Analytics
