/*
 * Reports a title event with one extra flag, registered after the parameters that the title base
 * class describes. Title fields are copied at construction, so later changes to the record do not
 * reach the event.
 */
#pragma once
#include "app/analytics/BaseAppTitleEvent.hpp"

namespace Orlind::App {

// The reader reached the end page of a title.
class EndPageReachedEvent : public BaseAppTitleEvent {
public:
    EndPageReachedEvent(const Backend::TitleData& title, bool isDev) : BaseAppTitleEvent(title, isDev) {}

    // No constructor argument sets it, so a new event reports true.
    bool ReachedEndPage = true;

    std::string_view EventName() const override { return "EndPageReachedEvent"; }
    void DescribeAnalyticsParameters(Wendle::Engine::Analytics::AnalyticsParameterList& parameters) const override {
        BaseAppTitleEvent::DescribeAnalyticsParameters(parameters);
        parameters.Add<EndPageReachedEvent>("reached_end_page", &EndPageReachedEvent::ReachedEndPage);
    }
};

} // namespace Orlind::App
