/*
 * Evaluates keyframe curves with cubic Hermite segments. The constructor and reading through
 * Fields both pass the keys to Normalise, which leaves them finite and sorted by time. Evaluate
 * relies on that order for its binary search.
 */
#include "animation/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "registry/FieldVisitor.hpp"

namespace host {

void Keyframe::Fields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
    v.Field("inTangent", inTangent);
    v.Field("outTangent", outTangent);
}

// Without a visitor there is nowhere to report to, so bad keys are dropped silently.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Normalise(nullptr);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Two keys at one time get slope 0 instead of a division by zero.
    float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0;
    // Written as a negation so that NaN, which fails every ordered comparison, also takes the
    // first key's value.
    if (!(time > keys_.front().time))
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // The first key after `time`; the one before it starts the segment, which has a positive length.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // Of several keys at one time, the last starts the segment, so the value jumps there.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    double span = static_cast<double>(b.time) - a.time;
    double s = (time - a.time) / span;
    double s2 = s * s, s3 = s2 * s;
    double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span.
    // EaseInOut(0, 0, 2, 10) at 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    return static_cast<float>(h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent);
}

void AnimationCurve::Fields(FieldVisitor& v) {
    v.Field("keys", keys_);
    if (v.Reading())
        Normalise(&v);
}

void AnimationCurve::Normalise(FieldVisitor* v) {
    auto bad = [](const Keyframe& k) {
        return !std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
               !std::isfinite(k.outTangent);
    };
    size_t before = keys_.size();
    // Must precede the sort, since a NaN time would break the ordering it needs.
    std::erase_if(keys_, bad);
    if (v && keys_.size() != before)
        v->ReportWarning(std::to_string(before - keys_.size()) + " curve key(s) with a value that is not a finite "
                                                                 "number were dropped");
    // Stable, so keys that share a time keep their given order, which decides the value at a jump.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

} // namespace host
