#pragma once
#include "engine/pages/IExitedPageListener.hpp"
#include "input/ColliderMouseHandler.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "physics2d/HingeJoint2D.hpp"
#include "registry/EnumNames.hpp"
#include "render/Camera.hpp"

namespace Wendle::Engine {

// Drags a physics-driven picture by the connected anchor of its hinge joint: pressed on its collider, the
// anchor follows the finger every frame (along one axis and inside a box when asked), and the physics
// pulls the picture along. With resetOnDisable, leaving the page puts the picture and its anchor back
// where they started.
class HingeDraggableElement : public host::Component,
                              public host::IColliderMouseHandler,
                              public host::IColliderMouseDragHandler,
                              public IExitedPageListener {
public:
    enum class AxisConstrainMode { None = 0, YAxis = 1, XAxis = 2 };

    bool resetOnDisable = false;
    bool useTouchOffset = false;
    AxisConstrainMode axisConstraint = AxisConstrainMode::None;
    bool clamped = false;
    host::Vector2 min{-1, -1};
    host::Vector2 max{1, 1};
    host::Ref<host::HingeJoint2D> joint;
    host::Ref<host::Camera> cam;
    host::Vector3 position{};
    host::Quaternion rotation{}; // remembered at run time, not stored
    host::Vector3 touchOffset{};

    // The picture's position, less the grab offset when it is kept.
    host::Vector3 DragPoint() const;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnExitedPage() override;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    bool Ignored() const;
    std::optional<host::Vector3> Pointer() const;
    void Constrain(host::Vector3& p) const;
    void Release();

    host::Ref<host::Camera> camera_; // the camera in use: cam, else the one found on enable
    bool pressed_ = false;
    bool moved_ = false;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::HingeDraggableElement::AxisConstrainMode,
                {Wendle::Engine::HingeDraggableElement::AxisConstrainMode::None, "None"},
                {Wendle::Engine::HingeDraggableElement::AxisConstrainMode::YAxis, "YAxis"},
                {Wendle::Engine::HingeDraggableElement::AxisConstrainMode::XAxis, "XAxis"});
