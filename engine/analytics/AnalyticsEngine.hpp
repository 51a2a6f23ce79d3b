#pragma once
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/analytics/AnalyticsDictionary.hpp"
#include "engine/analytics/AnalyticsParameterList.hpp"
#include "engine/analytics/IAnalyticsEvent.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine::Analytics {

// The analytics sink. The app supplies the one concrete sink, which installs itself when it is
// constructed; every event goes through RegisterEvent.
class AnalyticsEngine {
public:
    virtual ~AnalyticsEngine();
    AnalyticsEngine(const AnalyticsEngine&) = delete;
    AnalyticsEngine& operator=(const AnalyticsEngine&) = delete;

    // The installed sink, or null.
    static AnalyticsEngine* Instance() { return instance_; }

    // Hands the event to the installed sink; without one the event is dropped and nothing happens.
    static void RegisterEvent(const IAnalyticsEvent& event);

    // The event's analytics parameters (its class's and its bases'), key to current value. The list of
    // parameters of each class is worked out once and cached.
    static AnalyticsDictionary ToDictionary(const IAnalyticsEvent& event);

    // Uninstalls the sink and empties the per-class cache (tests).
    static void Reset();

protected:
    AnalyticsEngine() = default;
    // Makes this sink the installed one. A sink that is destroyed uninstalls itself.
    void InstallAsInstance() { instance_ = this; }

    // The sink's handling of one event; `eventName` is the event's class name.
    virtual void RegisterEventInternal(const IAnalyticsEvent& event, std::string_view eventName) = 0;

private:
    static const AnalyticsParameterList& ParametersOf(const IAnalyticsEvent& event);

    static inline host::RuntimeValue<AnalyticsEngine*> instance_{nullptr};
    static inline host::RuntimeValue<std::unordered_map<std::type_index, AnalyticsParameterList>> parameterCache_;
};

} // namespace Wendle::Engine::Analytics
