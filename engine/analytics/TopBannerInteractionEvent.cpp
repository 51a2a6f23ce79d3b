/*
 * Checks and lists a banner tap without calling a base version, since IAnalyticsEvent has no
 * fields or parameters of its own.
 */
#include "engine/analytics/TopBannerInteractionEvent.hpp"

namespace Wendle::Engine::Analytics {

void TopBannerInteractionEvent::Validate() const {
    // With both names empty, the error names TargetTitle, because the first throw ends the check.
    if (TargetTitle.empty())
        throw AnalyticsArgumentError("title name must not be empty", "TargetTitle");
    if (Banner.empty())
        throw AnalyticsArgumentError("banner name must not be empty", "Banner");
}

void TopBannerInteractionEvent::DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const {
    parameters.Add<TopBannerInteractionEvent>("item_name", &TopBannerInteractionEvent::Banner);
    parameters.Add<TopBannerInteractionEvent>("item_id", &TopBannerInteractionEvent::TargetTitle);
}

} // namespace Wendle::Engine::Analytics
