#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace host::cloud {

// One typed parameter of an analytics event: text, a 64-bit integer or a double.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
    bool operator==(const AnalyticsParameter&) const = default;
};

// An event as the analytics service received it.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

} // namespace host::cloud
