#pragma once
#include "engine/analytics/BaseTitleReadingEvent.hpp"

namespace Orlind::App {

// Reading of a title started; its title fields come from the book session.
class TitleStartedEvent : public Wendle::Engine::Analytics::BaseTitleReadingEvent {
public:
    // `fromBeginning`: no saved book state existed.
    explicit TitleStartedEvent(bool fromBeginning = false) : FromBeginning(fromBeginning) {}

    bool FromBeginning = false;

    std::string_view EventName() const override { return "TitleStartedEvent"; }
    void DescribeAnalyticsParameters(Wendle::Engine::Analytics::AnalyticsParameterList& parameters) const override {
        BaseTitleReadingEvent::DescribeAnalyticsParameters(parameters);
        parameters.Add<TitleStartedEvent>("from_beginning", &TitleStartedEvent::FromBeginning);
    }
};

} // namespace Orlind::App
