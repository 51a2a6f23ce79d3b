/*
 * Turns booleans and numbers into text, and tests, trims, validates and shortens byte strings.
 * Float and Double share one formatter and differ in the number of digits beyond which it switches
 * to an exponent. The UTF-8 check walks its input one sequence at a time, and Excerpt looks for
 * continuation bytes to find its cut. No function keeps state, so they can be called in any order.
 */
#include "text/Text.hpp"

#include "text/Unicode.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace host::text {
namespace {
// A locale-independent general number format: the shortest digits that read back as the same
// value, in fixed notation unless the exponent is large (beyond `precision` digits) or below -5, then as
// "1.5E+20" / "1E-05".
template <class T> std::string Shortest(T value, int precision) {
    // NaN and the infinities must leave early: the code below looks for an exponent after an 'e',
    // which to_chars does not write for them.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    std::string_view sci(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    bool negative = !sci.empty() && sci[0] == '-';
    if (negative)
        sci.remove_prefix(1);
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.')
            digits += c;
    int exponent = std::stoi(std::string(sci.substr(e + 1)));
    std::string out = negative ? "-" : "";
    if (digits == "0")
        return out + "0";
    int count = static_cast<int>(digits.size());
    int scale = exponent + 1; // digits before the decimal point
    // Taking the larger of `count` and `precision` lets a value with many digits keep them all. As
    // floats, 16777216 has 8 digits and scale 8 and stays fixed, while 10000000 has one digit and
    // scale 8, above 7, and gives "1E+07". At the small end 0.0001 has scale -3 and stays fixed.
    if (scale > std::max(count, precision) || scale < -3) {
        out += digits[0];
        if (count > 1)
            out += "." + digits.substr(1);
        int shown = scale - 1;
        std::string e2 = std::to_string(shown < 0 ? -shown : shown);
        out += std::string(shown < 0 ? "E-" : "E+") + (e2.size() < 2 ? "0" : "") + e2;
    } else if (scale <= 0) {
        out += "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
    } else if (scale >= count) {
        out += digits + std::string(static_cast<size_t>(scale - count), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
    }
    return out;
}
} // namespace

std::string Bool(bool value) {
    return value ? "True" : "False";
}
std::string Float(float value) {
    return Shortest(value, 7);
}
std::string Double(double value) {
    return Shortest(value, 15);
}
std::string Int(int64_t value) {
    return std::to_string(value);
}

bool IsBlank(std::string_view s) {
    return unicode::IsBlank(s);
}
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    // The cast matters: isspace is undefined for negative values, which bytes from 0x80 up become
    // where char is signed.
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}
bool StartsWith(std::string_view s, std::string_view p) {
    // substr stops at the end of `s`, so a text shorter than the prefix compares unequal and needs
    // no length check.
    return s.substr(0, p.size()) == p;
}
bool EndsWith(std::string_view s, std::string_view x) {
    // The length test must come first, or the unsigned subtraction would wrap around.
    return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

namespace {
// The length of the well-formed UTF-8 sequence at the start of `s`; 0 when there is none.
size_t Utf8SequenceAt(std::string_view s) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // Reads the first byte unchecked, so `s` must not be empty; the loop in IsValidUtf8 ensures
    // that.
    unsigned char b = byte(0);
    if (b < 0x80)
        return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0; // over-long
        else if (b == 0xED)
            high = 0x9F; // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90; // over-long
        else if (b == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}
} // namespace

bool IsValidUtf8(std::string_view s) {
    while (!s.empty()) {
        size_t n = Utf8SequenceAt(s);
        if (n == 0)
            return false;
        s.remove_prefix(n);
    }
    return true;
}

std::string Excerpt(std::string_view value, size_t maxBytes) {
    if (value.size() <= maxBytes)
        return std::string(value);
    // The value is longer than `maxBytes` here, so value[cut] exists. With a limit of 4, "abc€" (6
    // bytes) has a continuation byte at 4, so the cut moves back to 3 and the result is "abc... (6
    // bytes)".
    size_t cut = maxBytes;
    // Back up to the start of a character: never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes)";
}

} // namespace host::text
