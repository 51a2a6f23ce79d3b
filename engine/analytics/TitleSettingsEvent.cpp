/*
 * Turns a change of the session's music or narration switch into a registered event.
 * ReportSettingChange is handed to BookSession during static initialization, then fills the event
 * from the session's current book and page and passes it to AnalyticsEngine.
 */
#include "engine/analytics/TitleSettingsEvent.hpp"

#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/session/BookSession.hpp"

namespace Wendle::Engine::Analytics {
namespace {
// The session's music and narration switches report each change as this event.
void ReportSettingChange(bool isMusic, bool enabled) {
    TitleSettingsEvent event;
    event.BookId = BookSession::activeBookId;
    event.PageNumber = BookSession::CurrentPageIndex();
    event.ChangedSetting = isMusic ? TitleSettingsEvent::Setting::Music : TitleSettingsEvent::Setting::Narration;
    event.Value = enabled;
    AnalyticsEngine::RegisterEvent(event);
}
// The variable exists so that its initializer runs the installation when the program loads;
// nothing in this code reads the stored result.
const bool g_reporterInstalled = BookSession::SetSettingReporter(&ReportSettingChange);
} // namespace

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
