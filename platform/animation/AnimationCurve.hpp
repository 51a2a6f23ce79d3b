#pragma once
#include <vector>

namespace host {

class FieldVisitor;

// One key of a curve: a value at a time, with the slopes the curve leaves and enters it by.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
    void Fields(FieldVisitor& v);
};

// A curve through keyframes: cubic Hermite between neighbouring keys, held at the first and the last key
// outside them. Every curve of the host (easing of moves, menu nudges, authored motion) is one of these.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The authoring default: from (timeStart, valueStart) to (timeEnd, valueEnd), flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // A straight line between the two points.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // The value at `time`: 0 without keys, the first key's value before it (and for NaN), the last key's
    // after it. Logarithmic in the number of keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool operator==(const AnimationCurve&) const = default;

    // Serialised as {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}. Keys with a value that is not
    // a finite number are dropped with a warning; the rest are sorted by time.
    void Fields(FieldVisitor& v);

private:
    void Normalise(FieldVisitor* v);
    std::vector<Keyframe> keys_;
};

} // namespace host
