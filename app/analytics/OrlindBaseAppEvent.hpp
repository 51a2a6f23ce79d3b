#pragma once
#include "engine/analytics/IAnalyticsEvent.hpp"

namespace Orlind::App {

// Base of the app's events that are not about one title: whether developer mode is available.
class OrlindBaseAppEvent : public Wendle::Engine::Analytics::IAnalyticsEvent {
public:
    bool IsDev = false;

    // Accepts everything; events that check fields override it.
    void Validate() const override {}
    void DescribeAnalyticsParameters(Wendle::Engine::Analytics::AnalyticsParameterList& parameters) const override {
        parameters.Add<OrlindBaseAppEvent>("is_dev", &OrlindBaseAppEvent::IsDev);
    }

protected:
    // `isDev`: whether developer mode is available when the event is made.
    explicit OrlindBaseAppEvent(bool isDev) : IsDev(isDev) {}
};

} // namespace Orlind::App
