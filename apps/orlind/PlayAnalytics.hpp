#pragma once
#include <string>
#include <vector>

#include "BookScript.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"

// The analytics sink of `orlind play`: each event is validated as the app's sink does; the names of those
// that pass are recorded, and a refused one is logged as a warning.
class PlayAnalyticsSink : public Wendle::Engine::Analytics::AnalyticsEngine, public EventExpectations {
public:
    PlayAnalyticsSink() { InstallAsInstance(); }

    // The names of the events since the last expectation that matched.
    std::vector<std::string> Unexpected() const override {
        return {events_.begin() + static_cast<long>(mark_), events_.end()};
    }
    // An event of that name since the last expectation that matched: true, and later events are looked at
    // next time.
    bool Expect(const std::string& name) override;

protected:
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& event,
                               std::string_view eventName) override;

private:
    std::vector<std::string> events_;
    size_t mark_ = 0;
};
