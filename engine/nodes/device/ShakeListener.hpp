#pragma once
#include <string>

#include "engine/graph/Listener.hpp"
#include "math/Math.hpp"

namespace Wendle::Engine {

// Starts its chain when the device is shaken: on an axis it watches, the acceleration (with any simulated
// shake added) goes beyond the threshold in the direction opposite to the last one that fired there. The
// last direction of an axis changes only when a sample beyond the threshold fires, so a smoothly sampled
// shake fires once per change of direction, and gravity on a resting axis (about 1 g) never fires.
class ShakeListener : public Listener {
public:
    WENDLE_NODE_INFO("Shake Input", "Device", false)

    // The axes a listener leaves alone.
    struct DirectionToggles {
        bool x = false;
        bool y = false;
        bool z = false;
        void Fields(host::FieldVisitor& v);
    };

    float threshold = 1.25f;
    DirectionToggles ignoreDirections;
    host::Ref<Action> onShake;

    // -1, 0 or +1: the direction of the last shake fired on each axis.
    int lastDirectionX = 0;
    int lastDirectionY = 0;
    int lastDirectionZ = 0;

    // The acceleration that a simulator adds for every listener of the book: zero unless a simulation runs.
    // It ends by itself `realSeconds` after it was set, whatever becomes of the node that set it.
    static host::Vector3 SimulatedShake();
    static void SimulateShake(host::Vector3 powers, double realSeconds);

    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    // True when the axis fired.
    bool TestAxis(float input, bool ignored, int& lastDirection) const;
};

} // namespace Wendle::Engine
