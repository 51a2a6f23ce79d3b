/*
 * Hashes bytes with xxHash and converts the 128-bit result to and from text; TryParse accepts
 * exactly the form that ToString writes.
 */
#include "hash/Hash128.hpp"

#include <cstdio>
#include <xxhash.h>

namespace host {

Hash128 Hash128::Of(std::string_view bytes) {
    XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
    return Hash128{h.high64, h.low64};
}

std::string Hash128::ToString() const {
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return buf;
}

bool Hash128::TryParse(std::string_view text, Hash128& out) {
    if (text.size() != 32)
        return false;
    uint64_t parts[2] = {0, 0};
    for (size_t i = 0; i < 32; ++i) {
        char c = text[i];
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            return false;
        // Digits 0 to 15 build the high half and 16 to 31 the low; "1f" gives 1, then 1 * 16 + 15
        // = 31.
        parts[i / 16] = (parts[i / 16] << 4) | static_cast<uint64_t>(v);
    }
    // Assigned only after every digit passed, so a failed parse leaves `out` unchanged.
    out = Hash128{parts[0], parts[1]};
    return true;
}

} // namespace host
