#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace host::text {

// Booleans as the system prints them: "True" and "False".
std::string Bool(bool value);
// Floats and doubles in a locale-independent general format, with the shortest digits that read
// back as the same value: "0.1", "3", "-0", "1E+20", "1E-05", "NaN", "Infinity".
std::string Float(float value);
std::string Double(double value);
std::string Int(int64_t value);

// Whether the text holds only Unicode white space (host::unicode::IsBlank).
bool IsBlank(std::string_view s);
// ASCII helpers for protocol text (schemes, header names, keys); reader text uses host::unicode.
std::string Trim(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
std::string ToLower(std::string_view s);
// The value of one hexadecimal digit (either case), or -1 for any other character.
int HexDigit(char c);

// Well-formed UTF-8: no stray or cut sequences, no over-long forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s);
// A value to quote in a message: itself when it has at most `maxBytes` bytes, else its start (cut at a
// character boundary) followed by "... (N bytes)", so that a huge rejected value never fills the log.
std::string Excerpt(std::string_view value, size_t maxBytes = 200);

} // namespace host::text
