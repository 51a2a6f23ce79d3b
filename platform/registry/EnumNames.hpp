/*
 * Converts enumeration values to text and back through a table of value and name pairs that an
 * enumeration supplies by specialisation; without a table, values are written as decimal numbers
 * and no text is accepted.
 */
#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace host {

// Enumerations are written by name: specialise with HOST_ENUM_NAMES.
template <class E> struct EnumNames { static constexpr bool defined = false; };

// Use outside any namespace, before the enumeration's first conversion. If a value is listed
// twice, writing takes its first name and reading accepts both.
#define HOST_ENUM_NAMES(E, ...)                                                                                        \
    template <> struct host::EnumNames<E> {                                                                            \
        static constexpr bool defined = true;                                                                          \
        static constexpr std::pair<E, std::string_view> values[] = {__VA_ARGS__};                                      \
    }

template <class E> std::string EnumToString(E value) {
    if constexpr (EnumNames<E>::defined)
        for (auto& [v, name] : EnumNames<E>::values)
            if (v == value)
                return std::string(name);
    // An unlisted value 7 becomes "7", which EnumFromString refuses.
    return std::to_string(static_cast<long long>(value));
}
template <class E> bool EnumFromString(std::string_view text, E& out) {
    if constexpr (EnumNames<E>::defined)
        for (auto& [v, name] : EnumNames<E>::values)
            if (name == text) {
                out = v;
                return true;
            }
    return false;
}

} // namespace host
