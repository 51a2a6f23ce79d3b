/*
 * Number checks that keep non-finite and oversized values out of the interface's arithmetic, with
 * a logged fallback for loaded fields and a bounded float to int conversion.
 */
#include "ui/UiNumbers.hpp"

#include <cmath>

#include "log/Log.hpp"

namespace host::ui {

bool ValidNumber(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxValue;
}
bool ValidNumber(Vector2 v) {
    return ValidNumber(v.x) && ValidNumber(v.y);
}

void CheckField(float& value, float fallback, const std::string& owner, const char* field) {
    if (ValidNumber(value))
        return;
    Log::Error(owner + ": '" + field + "' must be a finite number within 1E+09; the default is used.");
    value = fallback;
}

void CheckField(Vector2& value, Vector2 fallback, const std::string& owner, const char* field) {
    if (ValidNumber(value))
        return;
    Log::Error(owner + ": '" + field + "' must be finite numbers within 1E+09; the default is used.");
    value = fallback;
}

int ClampToInt(float v, int lo, int hi) {
    // Written as a negation so that NaN, which fails every comparison, lands here too.
    if (!(v >= static_cast<float>(lo)))
        return lo;
    // Compared before the cast, since casting a float beyond the int range is undefined.
    if (v >= static_cast<float>(hi))
        return hi;
    return static_cast<int>(v);
}

} // namespace host::ui
