#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud/AnalyticsEvent.hpp"
#include "engine/analytics/AnalyticsDictionary.hpp"

namespace Orlind::App {

// An event parameter of a type the analytics service cannot take; the sink drops the whole event.
class UnsupportedAnalyticsParameterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One parameter as the analytics service takes it, by the value's own type: floats and doubles as doubles,
// integers and enumerations as 64-bit integers, bools as 1 or 0, text as text and 2D vectors as the text
// "x, y". A missing value throws UnsupportedAnalyticsParameterError. Text properties are never missing: a
// record without the text has the empty text, which is sent as it is.
host::cloud::AnalyticsParameter ToServiceParameter(const std::string& key,
                                                   const Wendle::Engine::Analytics::AnalyticsValue& value);
// Every parameter of the dictionary, in its order.
std::vector<host::cloud::AnalyticsParameter>
ToServiceParameters(const Wendle::Engine::Analytics::AnalyticsDictionary& parameters);

} // namespace Orlind::App
