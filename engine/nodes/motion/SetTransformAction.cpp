/*
 * Gives the object a position, a rotation and a local scale when the step is performed, taken from
 * one of three sources picked by `use`. The Self source depends on Awake having stored the pose
 * beforehand, while the other two are read at the moment of the perform. Each handled case returns
 * from inside the switch, so reaching its end means that `use` held a value outside the enum.
 */
#include "engine/nodes/motion/SetTransformAction.hpp"

#include <stdexcept>

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(SetTransformAction, "Wendle.Engine.SetTransformAction");

void SetTransformAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("use", use);
    v.Field("reference", reference);
    v.Field("position", position);
    v.Field("rotation", rotation);
    v.Field("scale", scale);
}

void SetTransformAction::Awake() {
    // The pose is stored for Self alone; a node that is switched to Self after Awake has no
    // captured pose to go back to.
    if (use != Usage::Self)
        return;
    auto& self = GetObject();
    ownPosition = self.Position();
    ownRotation = self.Rotation();
    ownScale = self.LocalScale();
}

void SetTransformAction::Perform() {
    auto& self = GetObject();
    switch (use) {
    case Usage::Self:
        self.SetPosition(ownPosition);
        self.SetRotation(ownRotation);
        self.SetLocalScale(ownScale);
        return;
    case Usage::Reference: {
        // Looked up on every perform, so a reference that has moved since the last one is copied
        // where it stands now.
        auto* other = reference.Get();
        if (!other)
            throw std::runtime_error("Set Transform: " + self.Name() + " has no reference to copy.");
        self.SetPosition(other->Position());
        self.SetRotation(other->Rotation());
        self.SetLocalScale(other->LocalScale());
        return;
    }
    case Usage::Custom: {
        // The topmost parent's space; an object without a parent takes the position as a world one (its own
        // space would move the target with every perform).
        host::SceneObject* top = self.Parent();
        // Climbs until `top` has no parent: for object C under B under A it stops at A, and for an
        // object without a parent it stays null.
        while (top && top->Parent())
            top = top->Parent();
        self.SetPosition(top ? top->TransformPoint(position) : position);
        self.SetRotation(host::Quaternion::Euler(rotation.x, rotation.y, rotation.z));
        self.SetLocalScale(scale);
        return;
    }
    }
    // Reached by a number no case handles, such as 3 read from a saved field.
    throw std::runtime_error("Set Transform: " + self.Name() + " has an unknown use.");
}

std::string SetTransformAction::ToString() const {
    switch (use) {
    case Usage::Self:
        return "Uses its own initial values.";
    case Usage::Custom:
        return "Uses custom values.";
    case Usage::Reference:
        if (auto* other = reference.Get())
            return "Uses " + other->Name() + "'s values.";
        return "Reference is missing.";
    }
    return GetTitle();
}

} // namespace Wendle::Engine
