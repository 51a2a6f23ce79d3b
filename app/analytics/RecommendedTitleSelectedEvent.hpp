/*
 * Links two title ids in one event, so that a suggestion can be counted by where it was shown and
 * what was chosen. Both ids are required, and this is checked when the sink validates the event,
 * before its parameters are read.
 */
#pragma once
#include <string>

#include "app/analytics/OrlindBaseAppEvent.hpp"

namespace Orlind::App {

// On the end page of title `From` the reader chose the suggested title `To` (both title ids).
class RecommendedTitleSelectedEvent : public OrlindBaseAppEvent {
public:
    RecommendedTitleSelectedEvent(std::string from, std::string to, bool isDev)
        : OrlindBaseAppEvent(isDev), From(std::move(from)), To(std::move(to)) {}

    std::string From;
    std::string To;

    std::string_view EventName() const override { return "RecommendedTitleSelectedEvent"; }
    void Validate() const override {
        // One empty id is enough to refuse the event. The error names the first empty one: with
        // both empty it names "From", and with From "a" and To empty it names "To".
        if (From.empty() || To.empty())
            throw Wendle::Engine::Analytics::AnalyticsArgumentError("RecommandedBookSelectedEvent values are empty",
                                                                    From.empty() ? "From" : "To");
    }
    void DescribeAnalyticsParameters(Wendle::Engine::Analytics::AnalyticsParameterList& parameters) const override {
        OrlindBaseAppEvent::DescribeAnalyticsParameters(parameters);
        parameters.Add<RecommendedTitleSelectedEvent>("from", &RecommendedTitleSelectedEvent::From);
        parameters.Add<RecommendedTitleSelectedEvent>("to", &RecommendedTitleSelectedEvent::To);
    }
};

} // namespace Orlind::App
