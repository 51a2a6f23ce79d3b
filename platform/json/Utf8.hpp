#pragma once
#include <string>
#include <string_view>

namespace host {

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates and
// nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The text for a message: printable ASCII as it is, every other byte as \xNN, cut after `maxBytes` bytes.
std::string QuoteForMessage(std::string_view text, size_t maxBytes = 80);

} // namespace host
