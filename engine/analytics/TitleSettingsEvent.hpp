#pragma once
#include "engine/analytics/AbstractPageEvent.hpp"
#include "engine/analytics/AnalyticsValue.hpp"

namespace Wendle::Engine::Analytics {

// The reader changed a setting of the title (music or narration) on a page.
class TitleSettingsEvent : public AbstractPageEvent {
public:
    enum class Setting : int32_t { Narration = 0, Music = 1 };

    Setting ChangedSetting = Setting::Narration;
    // The new value; a bool for the music and narration settings.
    AnalyticsValue Value;

    std::string_view EventName() const override { return "TitleSettingsEvent"; }
    void Validate() const override;
    void DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const override;
};

} // namespace Wendle::Engine::Analytics
