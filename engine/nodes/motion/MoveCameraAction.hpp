#pragma once
#include <cstdint>

#include "animation/AnimationCurve.hpp"
#include "engine/graph/Action.hpp"
#include "math/Math.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/EnumNames.hpp"

namespace Wendle::Engine {

// Pans the page: moves the page's content so that its point `position` comes to lie at the origin of the
// content's parent, eased by `curve`, then goes on with onMoved. The move is not advanced while the node is
// inactive.
class MoveCameraAction : public Action {
public:
    WENDLE_NODE_INFO("Move Camera", "Camera", false)

    enum class SpeedMode : int32_t { ConstantTime = 0, ConstantSpeed = 1 };

    host::Vector2 position;
    // Progress over [0, 1] to the share of the way covered; new nodes ease in and out.
    host::AnimationCurve curve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);
    SpeedMode speedMode = SpeedMode::ConstantTime;
    // Seconds for the whole move, or units per second with ConstantSpeed.
    float timeToMove = 1;
    host::Ref<Action> onMoved;

    // Run time.
    host::Ref<host::SceneObject> root;
    float distance = 0;
    host::Vector3 from;
    float time = 0;
    bool moving = false;

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    host::Vector3 Target() const { return {-position.x, -position.y, 0}; }
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::MoveCameraAction::SpeedMode,
                {Wendle::Engine::MoveCameraAction::SpeedMode::ConstantTime, "ConstantTime"},
                {Wendle::Engine::MoveCameraAction::SpeedMode::ConstantSpeed, "ConstantSpeed"});
