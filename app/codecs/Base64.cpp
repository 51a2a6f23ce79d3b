/*
 * Converts between bytes and Base64 text by packing three bytes, or four 6-bit digits, into one
 * 24-bit number. Encode looks digits up in Alphabet and Decode in Values, the inverse table
 * derived from it at compile time, so the two directions cannot disagree. Text that Decode accepts
 * is encoded back to the same text.
 */
#include "app/codecs/Base64.hpp"

#include <array>
#include <cstdint>

namespace Orlind::App {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Marks every character outside the alphabet with -1. That includes '=', which is how Decode
// refuses padding in the wrong place.
constexpr std::array<int8_t, 256> MakeValues() {
    std::array<int8_t, 256> values{};
    for (auto& v : values)
        v = -1;
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    return values;
}
constexpr std::array<int8_t, 256> Values = MakeValues();

} // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts to unsigned char stop bytes from 0x80 up from being sign-extended over the
        // other bits. "Man" is 0x4D616E, whose digits 19, 22, 5 and 46 give "TWFu".
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                     static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += Alphabet[n >> 18];
        out += Alphabet[(n >> 12) & 63];
        out += Alphabet[(n >> 6) & 63];
        out += Alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    // One byte left over gives two digits and "==", two bytes give three digits and "=": "M"
    // becomes "TQ==" and "Ma" becomes "TWE=".
    if (rest > 0) {
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2)
            n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += Alphabet[n >> 18];
        out += Alphabet[(n >> 12) & 63];
        out += rest == 2 ? Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// "TQ==" gives "M", but "TR==" sets a bit below the first byte and gives none. Empty text gives an
// empty string, not none.
std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t digits = last ? 4 - padding : 4;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            int v = 0;
            if (k < digits) {
                v = Values[static_cast<unsigned char>(text[i + k])];
                if (v < 0)
                    return std::nullopt;
            }
            // Padding positions shift in zeros, so the bytes sit at the same places in n for short
            // groups too.
            n = n << 6 | static_cast<uint32_t>(v);
        }
        // Bits beyond the last whole byte must be zero, so that every byte string has one text.
        if ((digits == 2 && (n & 0xFFFF) != 0) || (digits == 3 && (n & 0xFF) != 0))
            return std::nullopt;
        out += static_cast<char>(n >> 16);
        if (digits >= 3)
            out += static_cast<char>((n >> 8) & 0xFF);
        if (digits == 4)
            out += static_cast<char>(n & 0xFF);
    }
    return out;
}

} // namespace Orlind::App
