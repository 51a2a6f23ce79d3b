/*
 * Computes the object's position anew each update from a stored start and the level time, so
 * rounding errors do not add up over time.
 */
#include "engine/nodes/motion/HoverMovement2D.hpp"

#include <algorithm>
#include <cmath>

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(HoverMovement2D, "Wendle.Engine.HoverMovement2D");

void HoverMovement2D::Fields(host::FieldVisitor& v) {
    v.Field("distance", distance);
    v.Field("direction", direction);
    v.Field("period", period);
}

void HoverMovement2D::Update() {
    auto& self = GetObject();
    if (!started_) {
        // Taken on the first update, so a move made before then shifts the whole path.
        startPosition = self.Position();
        started_ = true;
    }
    double s = 0;
    // Without a positive period there is no cycle to follow (and nothing to divide by).
    if (period > 0 && std::isfinite(period)) {
        // The time is reduced to a share of one cycle, in [0, 1), before the sine is taken.
        double phase = std::fmod(host::Clock::TimeSinceLevelLoad(), static_cast<double>(period)) / period;
        // With period 4, second 1 gives phase 0.25 and s = 1, the far end; second 3 gives phase
        // 0.75 and s = 0, the start.
        s = std::clamp(0.5 + 0.5 * std::sin(2 * 3.14159265358979 * phase), 0.0, 1.0);
    }
    float k = static_cast<float>(s) * distance;
    self.SetPosition({startPosition.x + direction.x * k, startPosition.y + direction.y * k, startPosition.z});
}

} // namespace Wendle::Engine
