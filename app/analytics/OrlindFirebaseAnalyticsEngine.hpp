#pragma once
#include <memory>
#include <string_view>

#include "app/config/RemoteConfigValues.hpp"
#include "cloud/User.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App {

// The app's analytics sink: validates every event (the engine's and the app's), converts its parameters to
// the analytics service's typed parameters and logs it under its class name. Screen changes are logged
// only as the service's "screen_view" event. Any failure drops the event silently; no raiser sees it.
class OrlindFirebaseAnalyticsEngine : public Wendle::Engine::Analytics::AnalyticsEngine {
public:
    // Creates the sink, which installs itself as AnalyticsEngine::Instance(), and keeps it until
    // ResetInstalled() or the next Install. Called once by the start-up sequence after the catalogue has
    // loaded, with the remote configuration and whether the preferences hold the developer-mode key.
    static OrlindFirebaseAnalyticsEngine& Install(const Backend::RemoteConfigValues& remoteConfig,
                                                  bool hasIsDevModeEnabledKey);
    // Uninstalls and destroys the installed sink (tests).
    static void ResetInstalled();

    // The analytics service's user property "DEV": "true" or "false".
    static void SetUserPropertyDev(bool value);
    // A developer signed in: "DEV" becomes "true" and a DevSignInEvent is registered. `isDev`: whether
    // developer mode is available now.
    static void SetDevMode(const host::cloud::User& user, bool isDev);
    static void FirstRunDetected() { SetUserPropertyDev(false); }

    // The remote setting that turns the service's collection on or off.
    bool AppEnabledAnalytics() const { return appEnabledAnalytics_; }

    ~OrlindFirebaseAnalyticsEngine() override = default;

protected:
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& event,
                               std::string_view eventName) override;

private:
    OrlindFirebaseAnalyticsEngine(bool appEnabledAnalytics, bool hasIsDevModeEnabledKey);

    bool appEnabledAnalytics_;
    static inline host::RuntimeValue<std::unique_ptr<OrlindFirebaseAnalyticsEngine>> installed_;
};

} // namespace Orlind::App
