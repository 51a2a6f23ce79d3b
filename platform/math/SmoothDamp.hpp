#pragma once
#include <algorithm>
#include <cmath>

namespace host {

// Critically damped smoothing of `current` toward `target`: `velocity` carries the motion from call to call,
// `smoothTime` is roughly the time to reach the target, and the speed never exceeds `maxSpeed`. The result never
// overshoots the target. A time step of 0 (or less) leaves the value and the velocity as they are.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A close fit of exp(-x) that stays stable for large steps.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    float goal = target;
    float limitedTarget = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    if ((goal - current > 0) == (output > goal)) {
        output = goal;
        velocity = 0;
    }
    return output;
}

} // namespace host
