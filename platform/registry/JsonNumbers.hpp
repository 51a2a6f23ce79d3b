#pragma once
#include <string_view>

#include "json/Json.hpp"

namespace host {

// Floating-point numbers in JSON files. A finite float is written as its shortest text that reads back as
// the same float; non-finite numbers, which JSON has no form for, as "NaN", "Infinity" and "-Infinity".
// The readers take what the writers write, and refuse numbers beyond the type's range.
Json FloatToJson(float value);
Json DoubleToJson(double value);
bool DoubleFromJson(const Json& j, double& out);
// "NaN", "Infinity" or "-Infinity" as a double; false for any other text.
bool NonFiniteFromText(std::string_view text, double& out);
// A double as a float; false when it lies beyond the float range. Values that round to the largest float
// still count: the shortest text of that float reads back slightly above it.
bool NarrowToFloat(double d, float& out);

} // namespace host
