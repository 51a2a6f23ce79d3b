/*
 * Turns analytics values into the typed parameters of the cloud service by visiting the value's
 * variant and picking a branch from the type it holds. The dictionary version converts entry by
 * entry through the single one, so one value that cannot be sent throws and no partial list comes
 * back.
 */
#include "app/analytics/AnalyticsServiceParameters.hpp"

#include <type_traits>

#include "text/Text.hpp"

namespace Orlind::App {

using Wendle::Engine::Analytics::AnalyticsEnumValue;

host::cloud::AnalyticsParameter ToServiceParameter(const std::string& key,
                                                   const Wendle::Engine::Analytics::AnalyticsValue& value) {
    // The branch is chosen at compile time for each type of the variant. The last branch depends
    // on V, so a new type without a branch of its own stops the build. An int32_t 7 goes out as
    // the 64-bit 7, and an enumeration goes out as its number, not its name.
    return std::visit(
        [&](const auto& v) -> host::cloud::AnalyticsParameter {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                throw UnsupportedAnalyticsParameterError("null not supported by FireBase Analytics");
            else if constexpr (std::is_same_v<V, std::string>)
                return {key, v};
            else if constexpr (std::is_same_v<V, bool>)
                return {key, int64_t{v ? 1 : 0}};
            else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>)
                return {key, static_cast<int64_t>(v)};
            else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
                return {key, static_cast<double>(v)};
            else if constexpr (std::is_same_v<V, AnalyticsEnumValue>)
                return {key, static_cast<int64_t>(v.value)};
            else if constexpr (std::is_same_v<V, host::Vector2>)
                return {key, host::text::Float(v.x) + ", " + host::text::Float(v.y)};
            else
                static_assert(sizeof(V) == 0, "every analytics value type needs a service parameter");
        },
        value);
}

std::vector<host::cloud::AnalyticsParameter>
ToServiceParameters(const Wendle::Engine::Analytics::AnalyticsDictionary& parameters) {
    std::vector<host::cloud::AnalyticsParameter> out;
    out.reserve(parameters.Size());
    for (const auto& [key, value] : parameters)
        out.push_back(ToServiceParameter(key, value));
    return out;
}

} // namespace Orlind::App
