#pragma once
#include <string>

#include "engine/analytics/ClickEvent.hpp"

namespace Wendle::Engine::Analytics {

// A tap released on a touch-input element, with the element's name.
class ClickInteractiveEvent : public ClickEvent {
public:
    std::string ElementName;

    std::string_view EventName() const override { return "ClickInteractiveEvent"; }
    void Validate() const override;
    void DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const override;
};

} // namespace Wendle::Engine::Analytics
