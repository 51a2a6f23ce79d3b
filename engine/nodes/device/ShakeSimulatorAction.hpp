#pragma once
#include <string>

#include "engine/graph/Action.hpp"
#include "math/Math.hpp"

// Fakes a shake: every shake listener of the book sees `AxisPowers` added to the device's acceleration for
// a tenth of a second of real time.
class ShakeSimulatorAction : public Wendle::Engine::Action {
public:
    WENDLE_NODE_INFO("Simulate Shake", "Device", false)

    static constexpr double SimulationSeconds = 0.1;

    host::Vector3 AxisPowers;

    void Perform() override;
    std::string ToString() const override { return "Triggers all ShakeInput events with the right threshold"; }
    void Fields(host::FieldVisitor& v) override;
};
