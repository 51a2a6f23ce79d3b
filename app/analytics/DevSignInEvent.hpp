/*
 * Carries two account texts to the analytics sink, next to the developer-mode flag of its base
 * class. It does not override Validate, so the base's version applies and empty texts are accepted
 * too.
 */
#pragma once
#include <string>

#include "app/analytics/OrlindBaseAppEvent.hpp"

namespace Orlind::App {

// A developer account signed in: its user id and e-mail address.
class DevSignInEvent : public OrlindBaseAppEvent {
public:
    DevSignInEvent(std::string userId, std::string mail, bool isDev)
        : OrlindBaseAppEvent(isDev), UserId(std::move(userId)), Mail(std::move(mail)) {}

    std::string UserId;
    std::string Mail;

    std::string_view EventName() const override { return "DevSignInEvent"; }
    void DescribeAnalyticsParameters(Wendle::Engine::Analytics::AnalyticsParameterList& parameters) const override {
        // Adds "is_dev" first; an override that left out this call would lose the parameter.
        OrlindBaseAppEvent::DescribeAnalyticsParameters(parameters);
        parameters.Add<DevSignInEvent>("value", &DevSignInEvent::UserId);
        parameters.Add<DevSignInEvent>("item_name", &DevSignInEvent::Mail);
    }
};

} // namespace Orlind::App
