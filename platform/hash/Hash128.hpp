#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// A 128-bit content identity: XXH3-128 of some bytes. Its text form is 32 lower-case hex digits,
// the high 64 bits first.
struct Hash128 {
    uint64_t high = 0;
    uint64_t low = 0;

    static Hash128 Of(std::string_view bytes);
    // Parses the 32-digit text form; false when `text` is not one.
    static bool TryParse(std::string_view text, Hash128& out);
    std::string ToString() const;

    bool IsZero() const { return high == 0 && low == 0; }
    auto operator<=>(const Hash128&) const = default;
};

} // namespace host
