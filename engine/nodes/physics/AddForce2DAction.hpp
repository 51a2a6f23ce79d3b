#pragma once
#include "engine/graph/Action.hpp"
#include "math/Math.hpp"
#include "physics2d/Rigidbody2D.hpp"

namespace Wendle::Engine {

// Pushes the rigid body on its own object with `direction` as an impulse: an instantaneous change of
// momentum, not a continuous force.
class AddForce2DAction : public Action {
public:
    WENDLE_NODE_INFO("Add Force", "Physics", true)

    host::Vector2 direction{};
    host::Ref<host::Rigidbody2D> rigidbody2D;

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
};

} // namespace Wendle::Engine
