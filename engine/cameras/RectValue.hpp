#pragma once
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

// A rectangle in world units, by its corner and size, as page camera viewports and their variant snapshots
// store it.
struct RectValue {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const RectValue&) const = default;
    void Fields(host::FieldVisitor& v) {
        v.Field("x", x);
        v.Field("y", y);
        v.Field("width", width);
        v.Field("height", height);
    }
};

} // namespace Wendle::Engine
