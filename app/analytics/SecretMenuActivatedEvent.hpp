#pragma once
#include "app/analytics/OrlindBaseAppEvent.hpp"

namespace Orlind::App {

// The secret developer menu was opened.
class SecretMenuActivatedEvent : public OrlindBaseAppEvent {
public:
    explicit SecretMenuActivatedEvent(bool isDev) : OrlindBaseAppEvent(isDev) {}
    std::string_view EventName() const override { return "SecretMenuActivatedEvent"; }
};

} // namespace Orlind::App
