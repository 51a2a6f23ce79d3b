#pragma once
#include <cstdint>
#include <string>

#include "engine/analytics/IAnalyticsEvent.hpp"

namespace Wendle::Engine::Analytics {

// Base of every event about one title: which title, developer mode, publication date and title type.
class AbstractTitleEvent : public IAnalyticsEvent {
public:
    std::string BookId;
    bool IsDev = false;
    // Whole seconds since 1970-01-01 00:00:00.
    int32_t PublishDate = 0;
    std::string TitleType;

    void Validate() const override;
    void DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const override;
};

} // namespace Wendle::Engine::Analytics
