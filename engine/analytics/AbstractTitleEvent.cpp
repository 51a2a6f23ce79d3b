/*
 * Checks and describes the title fields shared by title events; derived classes call both methods
 * first and then add their own part.
 */
#include "engine/analytics/AbstractTitleEvent.hpp"

namespace Wendle::Engine::Analytics {

void AbstractTitleEvent::Validate() const {
    // Only the title's id is required; the other fields go unchecked.
    if (BookId.empty())
        throw AnalyticsArgumentError("title name must not be empty", "BookId");
}

void AbstractTitleEvent::DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const {
    parameters.Add<AbstractTitleEvent>("item_id", &AbstractTitleEvent::BookId);
    parameters.Add<AbstractTitleEvent>("is_dev", &AbstractTitleEvent::IsDev);
    parameters.Add<AbstractTitleEvent>("published_date", &AbstractTitleEvent::PublishDate);
    parameters.Add<AbstractTitleEvent>("title_type", &AbstractTitleEvent::TitleType);
}

} // namespace Wendle::Engine::Analytics
