#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"

namespace Wendle::Engine {

// Follows the pans of a root (by default the page's content) by the factor `amount`: a layer far behind
// moves less than the page, one in front more.
class Parallax : public host::Component {
public:
    host::Ref<host::SceneObject> root;
    float amount = 1;
    host::Vector3 offset;

    void Fields(host::FieldVisitor& v) override;

protected:
    // After the per-frame steps, so that it follows a pan in the frame the pan moves.
    void LateUpdate() override;

private:
    bool started_ = false;
};

} // namespace Wendle::Engine
