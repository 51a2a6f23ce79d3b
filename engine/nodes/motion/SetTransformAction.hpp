#pragma once
#include <cstdint>

#include "engine/graph/Action.hpp"
#include "math/Math.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/EnumNames.hpp"

namespace Wendle::Engine {

// Puts its object into a pose: back to its own initial one, to a reference's, or to custom values.
class SetTransformAction : public Action {
public:
    WENDLE_NODE_INFO("Set Transform", "Transform", false)

    enum class Usage : int32_t { Self = 0, Reference = 1, Custom = 2 };

    Usage use = Usage::Self;
    host::Ref<host::SceneObject> reference;
    // Custom: the position in the space of the object's topmost parent, Euler angles in degrees, local scale.
    host::Vector3 position;
    host::Vector3 rotation;
    host::Vector3 scale = host::Vector3::One();

    // Run time: the pose the object had when the node was created.
    host::Vector3 ownPosition;
    host::Quaternion ownRotation;
    host::Vector3 ownScale = host::Vector3::One();

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::SetTransformAction::Usage, {Wendle::Engine::SetTransformAction::Usage::Self, "Self"},
                {Wendle::Engine::SetTransformAction::Usage::Reference, "Reference"},
                {Wendle::Engine::SetTransformAction::Usage::Custom, "Custom"});
