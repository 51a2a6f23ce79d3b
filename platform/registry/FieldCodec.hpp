#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "registry/EnumNames.hpp"
#include "registry/JsonNumbers.hpp"
#include "json/Json.hpp"
#include "json/JsonTape.hpp"

namespace host {

// The one conversion between JSON values and the field types that hold one value: booleans, enumerations,
// integers of every width, floats, doubles and text. The walkers over records, lists and references (scene
// fields, cloud records, saved states, preferences, remote configuration) convert each value here and word
// the fault in their own terms. A value is read from a Json or from a tape (TapeValue), the same way.
enum class FieldFault {
    None,
    WrongType,  // the value is not of the field's kind
    OutOfRange, // a number of the field's kind that the field's type cannot hold
    NotAName,   // a text that names no value of the enumeration
};

// What a field that fails to convert does: the reader logs it and keeps the field's value, or the whole
// read is refused.
enum class FieldErrorPolicy { LogAndKeepDefault, Refuse };

// The readings in which the formats differ.
struct FieldRules {
    bool enumsByNumber = true;   // an enumeration may be written as its number
    bool nonFiniteAsText = true; // "NaN", "Infinity" and "-Infinity" are floating-point values
};
// The host's own files, written by FieldEncode.
inline constexpr FieldRules HostFileRules{true, true};
// Cloud documents: enumerations by name, numbers as JSON numbers only.
inline constexpr FieldRules CloudRules{false, false};

template <class T>
concept ScalarField = std::is_same_v<T, bool> || std::is_enum_v<T> || std::is_integral_v<T> ||
    std::is_floating_point_v<T> || std::is_same_v<T, std::string>;

// An integral double as T; false when it has a fraction or lies beyond T's range. The bounds are powers of
// two, exact as doubles, so 2^63 is refused for a 64-bit integer rather than converted.
template <class T> bool IntegerFromDouble(double d, T& out) {
    static_assert(std::is_integral_v<T>);
    if (!std::isfinite(d) || std::floor(d) != d)
        return false;
    constexpr int bits = std::numeric_limits<T>::digits;
    const double high = std::ldexp(1.0, bits);
    const double low = std::is_signed_v<T> ? -high : 0.0;
    if (d < low || d >= high)
        return false;
    out = static_cast<T>(d);
    return true;
}

namespace detail {
inline std::string_view TextOf(const Json& j) {
    return j.get_ref<const std::string&>();
}
inline std::string_view TextOf(const TapeValue& j) {
    return j.text();
}

template <class T, class V> FieldFault DecodeInteger(const V& j, T& out) {
    if (j.is_number_unsigned()) {
        auto n = j.template get<uint64_t>();
        if (!std::in_range<T>(n))
            return FieldFault::OutOfRange;
        out = static_cast<T>(n);
        return FieldFault::None;
    }
    if (j.is_number_integer()) {
        auto n = j.template get<int64_t>();
        if (!std::in_range<T>(n))
            return FieldFault::OutOfRange;
        out = static_cast<T>(n);
        return FieldFault::None;
    }
    if (j.is_number_float()) {
        double d = j.template get<double>();
        if (std::floor(d) != d)
            return FieldFault::WrongType;
        return IntegerFromDouble(d, out) ? FieldFault::None : FieldFault::OutOfRange;
    }
    return FieldFault::WrongType;
}

template <ScalarField T, class V> FieldFault Decode(const V& j, T& out, const FieldRules& rules) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean())
            return FieldFault::WrongType;
        out = j.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (j.is_string()) {
            if (!EnumFromString(TextOf(j), out))
                return FieldFault::NotAName;
        } else if (rules.enumsByNumber && j.is_number()) {
            std::underlying_type_t<T> n{};
            if (auto fault = DecodeInteger(j, n); fault != FieldFault::None)
                return fault;
            out = static_cast<T>(n);
        } else {
            return FieldFault::WrongType;
        }
    } else if constexpr (std::is_integral_v<T>) {
        return DecodeInteger(j, out);
    } else if constexpr (std::is_same_v<T, float>) {
        if (j.is_number())
            return NarrowToFloat(j.template get<double>(), out) ? FieldFault::None : FieldFault::OutOfRange;
        double special = 0;
        if (!rules.nonFiniteAsText || !j.is_string() || !NonFiniteFromText(TextOf(j), special))
            return FieldFault::WrongType;
        out = static_cast<float>(special);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        if (j.is_number())
            d = j.template get<double>();
        else if (!rules.nonFiniteAsText || !j.is_string() || !NonFiniteFromText(TextOf(j), d))
            return FieldFault::WrongType;
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return FieldFault::OutOfRange;
        out = static_cast<T>(d);
    } else {
        if (j.is_null())
            out.clear();
        else if (j.is_string())
            out = TextOf(j);
        else
            return FieldFault::WrongType;
    }
    return FieldFault::None;
}
} // namespace detail

// Converts `j` into `out`; `out` is left as it was unless the result is None.
template <ScalarField T> FieldFault FieldDecode(const Json& j, T& out, const FieldRules& rules = HostFileRules) {
    return detail::Decode(j, out, rules);
}
template <ScalarField T> FieldFault FieldDecode(const TapeValue& j, T& out, const FieldRules& rules = HostFileRules) {
    return detail::Decode(j, out, rules);
}

// The JSON form of a value, as FieldDecode reads it back.
template <ScalarField T> Json FieldEncode(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return Json(v);
    else if constexpr (std::is_enum_v<T>) {
        if constexpr (EnumNames<T>::defined)
            return Json(EnumToString(v));
        else
            return Json(static_cast<int64_t>(v));
    } else if constexpr (std::is_integral_v<T>)
        return Json(v);
    else if constexpr (std::is_same_v<T, float>)
        return FloatToJson(v);
    else if constexpr (std::is_floating_point_v<T>)
        return DoubleToJson(static_cast<double>(v));
    else
        return Json(v);
}

} // namespace host
