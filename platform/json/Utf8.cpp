/*
 * Checks bytes for well-formed UTF-8 and renders untrusted-looking bytes as plain ASCII for
 * messages. The check walks the text one character at a time, with the lead byte fixing both the
 * length and the range of the second byte. The quoting works byte by byte and needs no valid
 * input.
 */
#include "json/Utf8.hpp"

namespace host {

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        // C0 and C1 are left out because they could only begin overlong forms; 80 to BF cannot
        // begin a character at all.
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // overlong
            if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90; // overlong
            if (c == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        } else
            return false;
        // The length test must come first, since it keeps p[1] and the later bytes inside the
        // text. E0 80 80 fails here: its second byte is below A0.
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += length;
    }
    return true;
}

std::string QuoteForMessage(std::string_view text, size_t maxBytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes, so the result can be four times as long, plus the dots.
    size_t n = text.size() < maxBytes ? text.size() : maxBytes;
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    if (n < text.size())
        out += "...";
    return out;
}

} // namespace host
