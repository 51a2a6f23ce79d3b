#pragma once
#include <string_view>

#include "engine/analytics/AnalyticsArgumentError.hpp"
#include "engine/analytics/AnalyticsParameterList.hpp"

namespace Wendle::Engine::Analytics {

// An analytics event: a plain record whose parameters are listed with their keys and which checks its
// own fields. Raisers build it and register it through AnalyticsEngine::RegisterEvent; the sink
// validates it.
class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;

    // Returns when the event may be sent; otherwise throws AnalyticsArgumentError.
    virtual void Validate() const = 0;
    // The event's name: its class name, for example "OpenPageEvent".
    virtual std::string_view EventName() const = 0;
    // Appends the class's analytics parameters, its bases' first. Classes without parameters of their
    // own keep their base's. AnalyticsEngine calls this once per class and caches the list.
    virtual void DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const { (void)parameters; }

protected:
    IAnalyticsEvent() = default;
    IAnalyticsEvent(const IAnalyticsEvent&) = default;
    IAnalyticsEvent& operator=(const IAnalyticsEvent&) = default;
};

} // namespace Wendle::Engine::Analytics
