#pragma once
#include "math/Math.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

// Four floats as stored in variant snapshots: a quaternion (x, y, z, w) or a margin (left, top, right, bottom).
struct Float4 {
    float x = 0, y = 0, z = 0, w = 0;

    static Float4 From(const host::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
    host::Quaternion ToQuaternion() const { return {x, y, z, w}; }
    bool operator==(const Float4&) const = default;
    void Fields(host::FieldVisitor& v) {
        v.Field("x", x);
        v.Field("y", y);
        v.Field("z", z);
        v.Field("w", w);
    }
};

} // namespace Wendle::Engine
