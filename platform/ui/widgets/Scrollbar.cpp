/*
 * Holds a handle's position and size, passing loaded fields and setter arguments alike through
 * Unit, and raises the event only from SetValue, when the clamped result differs.
 */
#include "ui/widgets/Scrollbar.hpp"

#include <algorithm>
#include <cmath>

#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Scrollbar, "Host.Scrollbar");

namespace {
// NaN and both infinities give 0, while a finite 1.7 gives 1.
float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void Scrollbar::Fields(FieldVisitor& v) {
    v.Field("direction", direction);
    v.Field("value", value_);
    v.Field("size", size_);
    value_ = Unit(value_);
    size_ = Unit(size_);
}

void Scrollbar::SetValue(float v) {
    float old = value_;
    value_ = Unit(v);
    if (value_ != old)
        onValueChanged.Raise(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Unit(v);
}

void Scrollbar::SetSize(float s) {
    size_ = Unit(s);
}

} // namespace host
