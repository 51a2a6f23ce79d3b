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

bool IsBlank(std::string_view s);
std::string Trim(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
std::string ToLower(std::string_view s);

} // namespace host::text
