#pragma once
#include <string>

#include "math/Math.hpp"

namespace host::ui {

// Scene values of the interface (sizes, positions, spacings, ratios) must be finite and within this bound,
// so that sums over thousands of children stay finite and no size turns into an endless or undefined
// computation.
inline constexpr float kMaxValue = 1e9f;

bool ValidNumber(float v);
bool ValidNumber(Vector2 v);
// Checks a loaded field; an invalid value is logged as an error naming the component and the field,
// and replaced by `fallback`.
void CheckField(float& value, float fallback, const std::string& owner, const char* field);
void CheckField(Vector2& value, Vector2 fallback, const std::string& owner, const char* field);
// A float turned into an int with the value clamped into [lo, hi] first (NaN gives lo).
int ClampToInt(float v, int lo, int hi);

} // namespace host::ui
