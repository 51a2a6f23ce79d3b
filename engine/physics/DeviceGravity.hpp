#pragma once
#include "engine/metadata/Version.hpp"
#include "objects/Component.hpp"

namespace Wendle::Engine {

// Turns the device's tilt into the 2D physics gravity, every frame: the gravity vector the gyroscope
// reports, reversed on the axes it follows, times gravityMultiplier. With yAxis off the vertical gravity
// stays at the multiplier. A device without a gyroscope (its gravity vector reads zero) gets the plain
// downward gravity (0, gravityMultiplier) instead of none. Switched off (its page left), it puts the
// default gravity back.
class DeviceGravity : public host::Component, public IMinimumVersion {
public:
    float gravityMultiplier = -9.81f;
    bool xAxis = true;
    bool yAxis = true;

    BookMetadata::EngineVersion GetMinimumVersion() const override { return {0, 19}; }
    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
};

} // namespace Wendle::Engine
