/*
 * Lists the click parameters first, then ElementName as item_name; an empty name passes validation
 * here.
 */
#include "engine/analytics/PinchEvent.hpp"

namespace Wendle::Engine::Analytics {

void PinchEvent::DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const {
    ClickEvent::DescribeAnalyticsParameters(parameters);
    parameters.Add<PinchEvent>("item_name", &PinchEvent::ElementName);
}

} // namespace Wendle::Engine::Analytics
