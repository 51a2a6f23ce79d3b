#include "registry/JsonNumbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace host {
namespace {
constexpr const char* NaNText = "NaN";
constexpr const char* InfinityText = "Infinity";
constexpr const char* NegativeInfinityText = "-Infinity";

bool FromNonFiniteText(const Json& j, double& out) {
    return j.is_string() && NonFiniteFromText(j.get_ref<const std::string&>(), out);
}

Json NonFiniteToJson(double value) {
    if (std::isnan(value))
        return NaNText;
    return value > 0 ? InfinityText : NegativeInfinityText;
}
} // namespace

bool NonFiniteFromText(std::string_view text, double& out) {
    if (text == NaNText)
        out = std::numeric_limits<double>::quiet_NaN();
    else if (text == InfinityText)
        out = std::numeric_limits<double>::infinity();
    else if (text == NegativeInfinityText)
        out = -std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

bool NarrowToFloat(double d, float& out) {
    constexpr double maxFloat = std::numeric_limits<float>::max();
    // From half a unit in the last place above the largest float on, a float would round to infinity.
    const double limit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    double magnitude = std::fabs(d);
    if (magnitude <= maxFloat) {
        out = static_cast<float>(d);
        return true;
    }
    if (magnitude < limit) {
        out = d > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        return true;
    }
    return false;
}

Json FloatToJson(float value) {
    if (!std::isfinite(value))
        return NonFiniteToJson(value);
    // The shortest text, unless it reads back as a neighbour once it has passed through a double (a rare
    // float); then the float's exact value.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double shortest = 0;
    std::from_chars(buffer, end, shortest);
    float back = 0;
    if (NarrowToFloat(shortest, back) && back == value)
        return shortest;
    return static_cast<double>(value);
}

Json DoubleToJson(double value) {
    if (!std::isfinite(value))
        return NonFiniteToJson(value);
    return value;
}

bool DoubleFromJson(const Json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    return FromNonFiniteText(j, out);
}

} // namespace host
