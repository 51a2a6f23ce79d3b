/*
 * Defines four events that differ only in class and name and carry nothing but the inherited
 * developer-mode flag. The class matters as well as the name: the sink recognises the opened event
 * by its type and logs a screen view before the event itself, while the other three are logged as
 * plain events.
 */
#pragma once
#include "app/analytics/OrlindBaseAppEvent.hpp"

namespace Orlind::App {

// The parental gate overlay was opened, closed, answered wrongly or answered rightly.
class ParentalGateOpenedEvent : public OrlindBaseAppEvent {
public:
    explicit ParentalGateOpenedEvent(bool isDev) : OrlindBaseAppEvent(isDev) {}
    std::string_view EventName() const override { return "ParentalGateOpenedEvent"; }
};

class ParentalGateClosedEvent : public OrlindBaseAppEvent {
public:
    explicit ParentalGateClosedEvent(bool isDev) : OrlindBaseAppEvent(isDev) {}
    std::string_view EventName() const override { return "ParentalGateClosedEvent"; }
};

class ParentalGateFailedEvent : public OrlindBaseAppEvent {
public:
    explicit ParentalGateFailedEvent(bool isDev) : OrlindBaseAppEvent(isDev) {}
    std::string_view EventName() const override { return "ParentalGateFailedEvent"; }
};

class ParentalGatePassedEvent : public OrlindBaseAppEvent {
public:
    explicit ParentalGatePassedEvent(bool isDev) : OrlindBaseAppEvent(isDev) {}
    std::string_view EventName() const override { return "ParentalGatePassedEvent"; }
};

} // namespace Orlind::App
