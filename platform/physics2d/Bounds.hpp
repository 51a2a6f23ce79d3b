#pragma once
#include <algorithm>

#include "math/Math.hpp"

namespace host {

// An axis-aligned box in world space, by centre and size.
struct Bounds {
    Vector3 center{};
    Vector3 size{};

    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, max - min}; }
    // Grows the box to enclose `other`.
    void Encapsulate(const Bounds& other) {
        Vector3 a = Min(), b = Max(), c = other.Min(), d = other.Max();
        *this = FromMinMax({std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)},
                           {std::max(b.x, d.x), std::max(b.y, d.y), std::max(b.z, d.z)});
    }
    bool operator==(const Bounds&) const = default;
};

} // namespace host
