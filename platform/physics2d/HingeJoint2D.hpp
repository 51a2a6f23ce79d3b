#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "physics2d/Physics2D.hpp"

namespace host {

// Pins its object's 2D rigid body at `anchor` (local) to the world point `connectedAnchor`, about which the
// body turns freely. Moving the connected anchor pulls the body along. With `autoConfigureConnectedAnchor`,
// the connected anchor is set, when the joint is made, to where the anchor stands then.
class HingeJoint2D : public Component {
public:
    Vector2 anchor{};
    Vector2 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;

    void Fields(FieldVisitor& v) override;

    // Moves the connected anchor, waking the body.
    void SetConnectedAnchor(Vector2 point);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend struct Physics2D::World;
    bool inWorld_ = false;
};

} // namespace host
