/*
 * Carries a screen's name to the sink, which turns it into a screen view. It is also the base of
 * the details screen's event, which inherits the check for an empty name and extends the
 * parameters.
 */
#pragma once
#include <string>

#include "app/analytics/OrlindBaseAppEvent.hpp"

namespace Orlind::App {

// The screen framework changed to the screen of class `Screen`; sent as a screen view.
class ScreenTransitionEvent : public OrlindBaseAppEvent {
public:
    ScreenTransitionEvent(std::string screen, bool isDev) : OrlindBaseAppEvent(isDev), Screen(std::move(screen)) {}

    std::string Screen;

    std::string_view EventName() const override { return "ScreenTransitionEvent"; }
    void Validate() const override {
        if (Screen.empty())
            throw Wendle::Engine::Analytics::AnalyticsArgumentError("ScreenTransitionEvent.Screen value is empty",
                                                                    "Screen");
    }
    // The sink converts these parameters but does not log them for this event; the screen view is
    // built from `Screen` directly.
    void DescribeAnalyticsParameters(Wendle::Engine::Analytics::AnalyticsParameterList& parameters) const override {
        OrlindBaseAppEvent::DescribeAnalyticsParameters(parameters);
        parameters.Add<ScreenTransitionEvent>("value", &ScreenTransitionEvent::Screen);
    }
};

} // namespace Orlind::App
