#pragma once
#include <cmath>

#include "math/Math.hpp"

namespace host {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Inclusive of the minimum edges, exclusive of the maximum ones.
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    bool operator==(const Rect&) const = default;
};

// Small helpers on two-component vectors that the interface layer uses.
namespace vec {
inline Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
inline float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
inline float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
inline bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace vec

} // namespace host
