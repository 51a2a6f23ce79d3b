/*
 * Passes events to the installed sink and turns an event into keys and values through a parameter
 * list cached per class.
 */
#include "engine/analytics/AnalyticsEngine.hpp"

#include <typeinfo>

namespace Wendle::Engine::Analytics {

AnalyticsEngine::~AnalyticsEngine() {
    // A sink destroyed after another took its place must leave the newer one installed.
    if (instance_ == this)
        instance_ = nullptr;
}

void AnalyticsEngine::RegisterEvent(const IAnalyticsEvent& event) {
    if (instance_ == nullptr)
        return;
    instance_->RegisterEventInternal(event, event.EventName());
}

const AnalyticsParameterList& AnalyticsEngine::ParametersOf(const IAnalyticsEvent& event) {
    // Gives the event's dynamic class, so derived events get their own lists.
    std::type_index type(typeid(event));
    auto it = parameterCache_->find(type);
    if (it == parameterCache_->end()) {
        AnalyticsParameterList parameters;
        event.DescribeAnalyticsParameters(parameters);
        it = parameterCache_->emplace(type, std::move(parameters)).first;
    }
    return it->second;
}

AnalyticsDictionary AnalyticsEngine::ToDictionary(const IAnalyticsEvent& event) {
    AnalyticsDictionary result;
    // The cache holds only readers; values are read afresh from this event.
    for (const auto& parameter : ParametersOf(event).Entries())
        result.Add(parameter.key, parameter.read(event));
    return result;
}

void AnalyticsEngine::Reset() {
    instance_.Reset();
    parameterCache_.Reset();
}

} // namespace Wendle::Engine::Analytics
