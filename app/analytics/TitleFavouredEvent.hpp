/*
 * Reports a title together with the new state of its favourite flag, so one event class covers
 * both adding and removing. The flag is registered as "value", after the parameters of the title
 * base class.
 */
#pragma once
#include "app/analytics/BaseAppTitleEvent.hpp"

namespace Orlind::App {

// A title's favourite flag changed.
class TitleFavouredEvent : public BaseAppTitleEvent {
public:
    TitleFavouredEvent(const Backend::TitleData& title, bool isNowFavourite, bool isDev)
        : BaseAppTitleEvent(title, isDev), IsNowFavourite(isNowFavourite) {}

    bool IsNowFavourite = false;

    std::string_view EventName() const override { return "TitleFavouredEvent"; }
    void DescribeAnalyticsParameters(Wendle::Engine::Analytics::AnalyticsParameterList& parameters) const override {
        BaseAppTitleEvent::DescribeAnalyticsParameters(parameters);
        parameters.Add<TitleFavouredEvent>("value", &TitleFavouredEvent::IsNowFavourite);
    }
};

} // namespace Orlind::App
