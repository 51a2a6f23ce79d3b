#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "math/Math.hpp"

namespace Wendle::Engine::Analytics {

// An enumeration's value in an analytics parameter: its number.
struct AnalyticsEnumValue {
    int32_t value = 0;
    bool operator==(const AnalyticsEnumValue&) const = default;
};

// The value of one analytics parameter, with its own type kept. std::monostate is a missing value.
using AnalyticsValue =
    std::variant<std::monostate, std::string, bool, int32_t, int64_t, float, double, AnalyticsEnumValue, host::Vector2>;

// Turns a property's value into an analytics value without silent conversions (a char pointer never
// becomes a bool, an enumeration keeps its number).
inline AnalyticsValue MakeAnalyticsValue(const AnalyticsValue& value) {
    return value;
}
inline AnalyticsValue MakeAnalyticsValue(const std::string& value) {
    return value;
}
inline AnalyticsValue MakeAnalyticsValue(const char* value) {
    return std::string(value ? value : "");
}
inline AnalyticsValue MakeAnalyticsValue(bool value) {
    return value;
}
inline AnalyticsValue MakeAnalyticsValue(int32_t value) {
    return value;
}
inline AnalyticsValue MakeAnalyticsValue(int64_t value) {
    return value;
}
inline AnalyticsValue MakeAnalyticsValue(float value) {
    return value;
}
inline AnalyticsValue MakeAnalyticsValue(double value) {
    return value;
}
inline AnalyticsValue MakeAnalyticsValue(const host::Vector2& value) {
    return value;
}
template <class E>
requires std::is_enum_v<E> AnalyticsValue MakeAnalyticsValue(E value) {
    return AnalyticsEnumValue{static_cast<int32_t>(value)};
}

} // namespace Wendle::Engine::Analytics
