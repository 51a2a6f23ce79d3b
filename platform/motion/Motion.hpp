#pragma once
#include "math/Math.hpp"

namespace host {

// A shake of the device: a sine of `amplitude` g (per axis) at `frequency` Hz, lasting `seconds`. The default
// is the shake that scripts inject: 3 g along x at 4 Hz for half a second.
struct ShakeMotion {
    Vector3 amplitude{3, 0, 0};
    double frequency = 4;
    double seconds = 0.5;
};

// The device's acceleration in g from an injected motion source: the resting vector (gravity, (0, 0, -1)
// unless set) plus a running shake. It is sampled once a frame, in the input phase, on the runtime's unscaled
// clock, so that every reader in a frame sees the same value. The state lives as long as the runtime.
class Motion {
public:
    static constexpr Vector3 DefaultResting{0, 0, -1};

    // This frame's sample.
    static Vector3 Acceleration();
    static Vector3 Resting();
    // The acceleration of the device at rest (how it is tilted), from the next sample on. Values that are not
    // finite are ignored.
    static void SetResting(Vector3 g);
    // Starts a shake at the next frame's sample (its phase 0), replacing a running one.
    static void StartShake(const ShakeMotion& shake = {});
    static bool IsShaking();

    // Whether the device has a gyroscope: not until the motion source reports one (a script's tilt does).
    static bool HasGyroscope();
    static void SetHasGyroscope(bool present);
    // The gyroscope runs once it is enabled (and stays so for the runtime).
    static bool GyroscopeEnabled();
    static void EnableGyroscope(bool enabled);
    // The gravity vector in g the gyroscope reports: the resting vector (without a shake) while a gyroscope
    // is present and enabled, else zero, as a device without one reads.
    static Vector3 Gravity();

    struct State;
};

} // namespace host
