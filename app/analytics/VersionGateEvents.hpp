/*
 * Defines three events without data of their own beyond the inherited developer-mode flag, so only
 * their names tell them apart. The sink has no special case for them: each is logged as a plain
 * event, and opening this gate gives no screen view, unlike opening the parental gate.
 */
#pragma once
#include "app/analytics/OrlindBaseAppEvent.hpp"

namespace Orlind::App {

// The version gate overlay was opened, closed or accepted.
class VersionGateOpenedEvent : public OrlindBaseAppEvent {
public:
    explicit VersionGateOpenedEvent(bool isDev) : OrlindBaseAppEvent(isDev) {}
    std::string_view EventName() const override { return "VersionGateOpenedEvent"; }
};

class VersionGateCanceledEvent : public OrlindBaseAppEvent {
public:
    explicit VersionGateCanceledEvent(bool isDev) : OrlindBaseAppEvent(isDev) {}
    std::string_view EventName() const override { return "VersionGateCanceledEvent"; }
};

class VersionGateAcceptedEvent : public OrlindBaseAppEvent {
public:
    explicit VersionGateAcceptedEvent(bool isDev) : OrlindBaseAppEvent(isDev) {}
    std::string_view EventName() const override { return "VersionGateAcceptedEvent"; }
};

} // namespace Orlind::App
