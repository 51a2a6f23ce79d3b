#include "engine/analytics/TitleSettingsEvent.hpp"

namespace Wendle::Engine::Analytics {

void TitleSettingsEvent::Validate() const {
    AbstractPageEvent::Validate();
    if ((ChangedSetting == Setting::Narration || ChangedSetting == Setting::Music) &&
        !std::holds_alternative<bool>(Value))
        throw AnalyticsArgumentError("Value must be a bool", "Value");
}

void TitleSettingsEvent::DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const {
    AbstractPageEvent::DescribeAnalyticsParameters(parameters);
    parameters.Add<TitleSettingsEvent>("item_name", &TitleSettingsEvent::ChangedSetting);
    parameters.Add<TitleSettingsEvent>("value", &TitleSettingsEvent::Value);
}

} // namespace Wendle::Engine::Analytics
