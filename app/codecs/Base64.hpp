#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Orlind::App {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // The bytes, or none when `text` is not canonical Base64: a length that is not a multiple of four,
    // a character outside the alphabet, padding anywhere but at the end, or bits set after the last byte.
    static std::optional<std::string> Decode(std::string_view text);
};

} // namespace Orlind::App
