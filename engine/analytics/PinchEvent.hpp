#pragma once
#include <string>

#include "engine/analytics/ClickEvent.hpp"

namespace Wendle::Engine::Analytics {

// A pinch on a page, with the pinched element's name. Validated as a click.
class PinchEvent : public ClickEvent {
public:
    std::string ElementName;

    std::string_view EventName() const override { return "PinchEvent"; }
    void DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const override;
};

} // namespace Wendle::Engine::Analytics
