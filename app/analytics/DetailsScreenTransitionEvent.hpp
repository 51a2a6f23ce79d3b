#pragma once
#include <string>

#include "app/analytics/ScreenTransitionEvent.hpp"

namespace Orlind::App {

// The details screen opened for the title `BookId`; sent as a screen view of that title.
class DetailsScreenTransitionEvent : public ScreenTransitionEvent {
public:
    DetailsScreenTransitionEvent(std::string screen, std::string bookId, bool isDev)
        : ScreenTransitionEvent(std::move(screen), isDev), BookId(std::move(bookId)) {}

    std::string BookId;

    std::string_view EventName() const override { return "DetailsScreenTransitionEvent"; }
    void DescribeAnalyticsParameters(Wendle::Engine::Analytics::AnalyticsParameterList& parameters) const override {
        ScreenTransitionEvent::DescribeAnalyticsParameters(parameters);
        parameters.Add<DetailsScreenTransitionEvent>("item_id", &DetailsScreenTransitionEvent::BookId);
    }
};

} // namespace Orlind::App
