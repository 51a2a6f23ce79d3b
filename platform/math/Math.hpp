/*
 * Provides float value types for vectors, colours and rotations, with the arithmetic on them.
 * Rotations are built by AxisAngle, combined by the quaternion product and applied by Rotate;
 * Euler and EulerAngles convert from and to degrees. The quaternion functions take unit length for
 * granted and neither check nor restore it.
 */
#pragma once
#include <cmath>

namespace host {

struct Vector2 {
    float x = 0, y = 0;
    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Compares exactly, with no tolerance, so results that differ by rounding are unequal.
    bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 Scale(const Vector3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static Vector3 One() { return {1, 1, 1}; }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Unit quaternion. Euler angles are degrees applied in the order Z, then X, then Y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quaternion&) const = default;

    static Quaternion Identity() { return {}; }
    static Quaternion AxisAngle(const Vector3& axis, float degrees);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    Vector3 EulerAngles() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector3 Rotate(const Vector3& v) const;
    // Negating the vector part gives the inverse only at unit length; otherwise a division by the
    // squared length would be needed.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
};

inline Quaternion Quaternion::AxisAngle(const Vector3& axis, float degrees) {
    // Degrees to radians and halved in one step, as a quaternion holds the half angle: 90 degrees
    // gives about 0.785.
    float half = degrees * 3.14159265358979f / 360.0f;
    float s = std::sin(half);
    float len = axis.Magnitude();
    // An axis of zero length has no direction; returning the identity avoids dividing by zero.
    if (len == 0)
        return {};
    return {axis.x / len * s, axis.y / len * s, axis.z / len * s, std::cos(half)};
}

inline Quaternion Quaternion::operator*(const Quaternion& o) const {
    // The product is not commutative: a * b turns by b first and then by a, which is why Euler
    // writes its factors in the order Y, X, Z.
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

inline Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AxisAngle({0, 1, 0}, yDeg) * AxisAngle({1, 0, 0}, xDeg) * AxisAngle({0, 0, 1}, zDeg);
}

inline Vector3 Quaternion::Rotate(const Vector3& v) const {
    // The vector travels as a quaternion with w = 0 between the rotation and its inverse. A turn
    // of 90 degrees about z takes (1, 0, 0) to (0, 1, 0), up to rounding.
    Quaternion p{v.x, v.y, v.z, 0};
    Quaternion r = (*this) * p * Inverse();
    return {r.x, r.y, r.z};
}

inline Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const float rad = 57.2957795131f;
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN, so such values
    // become 90 degrees with the matching sign.
    float ex = std::fabs(sinX) >= 1 ? std::copysign(90.0f, sinX) : std::asin(sinX) * rad;
    // Both arguments carry the cosine of the x angle as a common factor, which cancels, and atan2
    // uses their signs to pick the right quadrant.
    float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * rad;
    float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * rad;
    // Negative angles are reported a full turn higher: -30 becomes 330.
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

} // namespace host
