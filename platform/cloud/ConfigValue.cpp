/*
 * Converts a configuration value's text to a boolean, integer or double: surrounding blanks are
 * ignored, empty text gives false or zero, and other unfit text throws std::invalid_argument.
 */
#include "cloud/ConfigValue.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "text/Text.hpp"

namespace host::cloud {

// Case is ignored, so " Yes " is true; "2" is neither list's word and throws.
bool ConfigValue::BooleanValue() const {
    std::string t = text::ToLower(text::Trim(text_));
    if (t == "true" || t == "1" || t == "yes" || t == "y" || t == "on" || t == "t")
        return true;
    if (t.empty() || t == "false" || t == "0" || t == "no" || t == "n" || t == "off" || t == "f")
        return false;
    throw std::invalid_argument("'" + text_ + "' is not a boolean value.");
}

int64_t ConfigValue::LongValue() const {
    std::string t = text::Trim(text_);
    if (t.empty())
        return 0;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used: "12abc" stops at "a" and throws, as does "1.5".
    // 9223372036854775808 is one too large and sets ec.
    if (ec != std::errc() || end != t.data() + t.size())
        throw std::invalid_argument("'" + text_ + "' is not a 64-bit integer.");
    return v;
}

double ConfigValue::DoubleValue() const {
    std::string t = text::Trim(text_);
    if (t.empty())
        return 0;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars accepts "inf" and "nan", so finiteness is tested separately; "1e3" gives 1000.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        throw std::invalid_argument("'" + text_ + "' is not a number.");
    return v;
}

} // namespace host::cloud
