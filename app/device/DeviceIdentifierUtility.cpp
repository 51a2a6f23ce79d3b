#include "app/device/DeviceIdentifierUtility.hpp"

#include <vector>

#include "device/Device.hpp"

namespace Orlind::App::Utility {
namespace {

// The UTF-16 code units of UTF-8 text. A malformed or overlong sequence, a surrogate or a value beyond
// U+10FFFF becomes U+FFFD, one per offending byte.
std::vector<char16_t> ToUtf16(std::string_view s) {
    std::vector<char16_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = length > 0 && i + length <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            ok = (c >> 6) == 0x2;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= minimum[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!ok) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

} // namespace

int32_t DeviceIdentifierUtility::Hash(std::string_view utf8) {
    // Unsigned arithmetic wraps as the hash requires; signed overflow would be undefined.
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    std::vector<char16_t> units = ToUtf16(utf8);
    for (size_t k = 0; k < units.size(); k += 2) {
        h1 = (h1 * 33u) ^ units[k];
        if (k + 1 < units.size())
            h2 = (h2 * 33u) ^ units[k + 1];
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

std::string DeviceIdentifierUtility::GetDeviceIdentifier() {
    return std::to_string(Hash(host::Device::UniqueIdentifier()));
}

} // namespace Orlind::App::Utility
