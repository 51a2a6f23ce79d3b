/*
 * Receives analytics events, checks and converts them, and passes them to the cloud backend.
 * Screen changes become a screen view only, while page openings and the opened parental gate give
 * a screen view and their own event. One sink is held at a time, and its construction also sets
 * the service's collection switch and, if needed, the "DEV" property.
 */
#include "app/analytics/OrlindFirebaseAnalyticsEngine.hpp"

#include "app/analytics/AnalyticsServiceParameters.hpp"
#include "app/analytics/DetailsScreenTransitionEvent.hpp"
#include "app/analytics/DevSignInEvent.hpp"
#include "app/analytics/ParentalGateEvents.hpp"
#include "cloud/CloudBackend.hpp"
#include "engine/analytics/OpenPageEvent.hpp"
#include "log/Log.hpp"
#include "text/Text.hpp"

namespace Orlind::App {

using host::cloud::AnalyticsParameter;
using host::cloud::CloudBackend;
using namespace Wendle::Engine::Analytics;

namespace {
constexpr const char* kScreenView = "screen_view";
constexpr const char* kScreenName = "screen_name";

void LogScreenView(CloudBackend& service, std::string screenName) {
    service.LogEvent(kScreenView, {AnalyticsParameter{kScreenName, std::move(screenName)}});
}
} // namespace

OrlindFirebaseAnalyticsEngine& OrlindFirebaseAnalyticsEngine::Install(const Backend::RemoteConfigValues& remoteConfig,
                                                                      bool hasIsDevModeEnabledKey) {
    // The old sink must be gone before the new one is built. A single reset with the new object
    // would build it first, so the old destructor would run after the new sink had installed
    // itself.
    installed_.Value().reset();
    installed_.Value().reset(new OrlindFirebaseAnalyticsEngine(remoteConfig.AnalyticsEnabled, hasIsDevModeEnabledKey));
    return *installed_;
}

void OrlindFirebaseAnalyticsEngine::ResetInstalled() {
    installed_.Value().reset();
}

OrlindFirebaseAnalyticsEngine::OrlindFirebaseAnalyticsEngine(bool appEnabledAnalytics, bool hasIsDevModeEnabledKey)
    : appEnabledAnalytics_(appEnabledAnalytics) {
    InstallAsInstance();
    host::Log::Info("Firebase Analytics are enabled = " + host::text::Bool(appEnabledAnalytics_));
    if (CloudBackend::HasInstance())
        CloudBackend::Instance().SetAnalyticsCollectionEnabled(appEnabledAnalytics_);
    // Without a stored key developer mode was never set, so the property starts as "false"; with a
    // key, it is left as it is.
    if (!hasIsDevModeEnabledKey)
        SetUserPropertyDev(false);
}

void OrlindFirebaseAnalyticsEngine::SetUserPropertyDev(bool value) {
    if (CloudBackend::HasInstance())
        CloudBackend::Instance().SetUserProperty("DEV", value ? "true" : "false");
}

void OrlindFirebaseAnalyticsEngine::SetDevMode(const host::cloud::User& user, bool isDev) {
    // The property becomes "true" whatever `isDev` says; `isDev` travels only with the event.
    SetUserPropertyDev(true);
    AnalyticsEngine::RegisterEvent(DevSignInEvent(user.uid, user.email, isDev));
}

void OrlindFirebaseAnalyticsEngine::RegisterEventInternal(const IAnalyticsEvent& event, std::string_view eventName) {
    try {
        event.Validate();
        // Conversion comes before any logging, so a value that cannot be sent also holds back the
        // screen view. Screen changes go through it too, although their parameters are not logged.
        std::vector<AnalyticsParameter> parameters = ToServiceParameters(ToDictionary(event));
        CloudBackend& service = CloudBackend::Instance();
        // This test must precede the one for ScreenTransitionEvent, its base class, which would
        // match as well and lose the title id. Screen "Details" with book "t1" is logged as
        // "Details.t1".
        if (auto* details = dynamic_cast<const DetailsScreenTransitionEvent*>(&event)) {
            LogScreenView(service, details->Screen + "." + details->BookId);
        } else if (auto* screen = dynamic_cast<const ScreenTransitionEvent*>(&event)) {
            LogScreenView(service, screen->Screen);
        } else if (auto* page = dynamic_cast<const OpenPageEvent*>(&event)) {
            LogScreenView(service, page->BookId + "." + std::to_string(page->PageNumber) + "." + page->BookId);
            service.LogEvent(std::string(eventName), parameters);
        } else if (dynamic_cast<const ParentalGateOpenedEvent*>(&event)) {
            LogScreenView(service, "ParentGateOverlay");
            service.LogEvent(std::string(eventName), parameters);
        } else {
            service.LogEvent(std::string(eventName), parameters);
        }
    } catch (...) {
        // A refused event, a parameter the service cannot take or a failing service: the event is dropped.
    }
}

} // namespace Orlind::App
