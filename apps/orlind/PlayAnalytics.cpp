/*
 * Records the names of valid analytics events in arrival order and lets a script check them off
 * from a moving mark.
 */
#include "PlayAnalytics.hpp"

#include "engine/analytics/IAnalyticsEvent.hpp"
#include "log/Log.hpp"

bool PlayAnalyticsSink::Expect(const std::string& name) {
    for (size_t i = mark_; i < events_.size(); ++i)
        if (events_[i] == name) {
            // Events skipped on the way to the match are passed over for good; a failed search
            // leaves the mark where it was.
            mark_ = i + 1;
            return true;
        }
    return false;
}

void PlayAnalyticsSink::RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& event,
                                              std::string_view eventName) {
    try {
        event.Validate();
    } catch (const Wendle::Engine::Analytics::AnalyticsArgumentError& e) {
        host::Log::Warning("Analytics event " + std::string(eventName) + " refused: " + e.what() + " (" +
                           e.PropertyName() + ")");
        return;
    }
    events_.emplace_back(eventName);
}
