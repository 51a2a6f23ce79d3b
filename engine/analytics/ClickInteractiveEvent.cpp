/*
 * Both overrides run the ClickEvent version first, so click errors are reported before an empty
 * ElementName, and item_name is listed after the click's own parameters.
 */
#include "engine/analytics/ClickInteractiveEvent.hpp"

namespace Wendle::Engine::Analytics {

void ClickInteractiveEvent::Validate() const {
    ClickEvent::Validate();
    if (ElementName.empty())
        throw AnalyticsArgumentError("ElementName must not be empty", "ElementName");
}

void ClickInteractiveEvent::DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const {
    ClickEvent::DescribeAnalyticsParameters(parameters);
    parameters.Add<ClickInteractiveEvent>("item_name", &ClickInteractiveEvent::ElementName);
}

} // namespace Wendle::Engine::Analytics
