#pragma once
#include <string>

#include "engine/analytics/IAnalyticsEvent.hpp"

namespace Wendle::Engine::Analytics {

// A tap on a banner of the collection screen's top banner, with the title it leads to.
class TopBannerInteractionEvent : public IAnalyticsEvent {
public:
    std::string Banner;
    std::string TargetTitle;

    std::string_view EventName() const override { return "TopBannerInteractionEvent"; }
    void Validate() const override;
    void DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const override;
};

} // namespace Wendle::Engine::Analytics
