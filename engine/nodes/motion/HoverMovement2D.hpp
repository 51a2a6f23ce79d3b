#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"

namespace Wendle::Engine {

// Floats its object to and fro along `direction`: from its start position out by `distance` and back once
// every `period` seconds since the scene was loaded. A period of 0 or less keeps it at the start.
class HoverMovement2D : public host::Component {
public:
    float distance = 1;
    host::Vector2 direction{0, 1};
    float period = 1;
    host::Vector3 startPosition;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    bool started_ = false;
};

} // namespace Wendle::Engine
