#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/analytics/AnalyticsValue.hpp"

namespace Wendle::Engine::Analytics {

class IAnalyticsEvent;

// One analytics parameter of an event class: its key and how to read its current value.
struct AnalyticsParameter {
    std::string key;
    std::function<AnalyticsValue(const IAnalyticsEvent&)> read;
};

// The analytics parameters of one event class, its bases' first. Built once per class and cached by
// AnalyticsEngine; each event class adds its own parameters after its base's.
class AnalyticsParameterList {
public:
    // Adds a parameter read from an event of class E, through a data member pointer or a callable taking
    // `const E&`. The list is only ever used on events of E or of a class derived from it.
    template <class E, class Getter> void Add(std::string key, Getter getter) {
        entries_.push_back({std::move(key), [getter](const IAnalyticsEvent& event) {
                                return MakeAnalyticsValue(std::invoke(getter, static_cast<const E&>(event)));
                            }});
    }

    const std::vector<AnalyticsParameter>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }

private:
    std::vector<AnalyticsParameter> entries_;
};

} // namespace Wendle::Engine::Analytics
