/*
 * Moves the content of the node's page over several frames. Awake finds the content, Perform
 * records the starting state and sets moving, and Update advances the move until progress reaches
 * 1, then runs onMoved. The chain therefore continues from Update, not from Perform.
 */
#include "engine/nodes/motion/MoveCameraAction.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/pages/Page.hpp"
#include "engine/pages/PageUtility.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(MoveCameraAction, "Wendle.Engine.MoveCameraAction");

void MoveCameraAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("position", position);
    v.Field("curve", curve);
    v.Field("speedMode", speedMode);
    v.Field("timeToMove", timeToMove);
    v.Field("onMoved", onMoved);
}

void MoveCameraAction::Awake() {
    if (auto* page = PageUtility::GetContainingPage(&GetObject()))
        root = page->Content();
}

void MoveCameraAction::Perform() {
    auto* content = root.Get();
    if (!content)
        throw std::runtime_error("Move Camera: " + GetObject().Name() + " is not on a page with content to move.");
    // Performing again during a move starts over from where the content is now, and onMoved runs
    // only once the new move ends.
    from = content->Position();
    distance = (Target() - from).Magnitude();
    time = 0;
    moving = true;
}

void MoveCameraAction::Update() {
    if (!moving)
        return;
    auto* content = root.Get();
    // If the content is destroyed on the way, the move ends without running onMoved.
    if (!content) {
        moving = false;
        return;
    }
    time += static_cast<float>(host::Clock::DeltaTime());
    // ConstantTime with timeToMove 2 gives t = 0.5 after 1 second; ConstantSpeed with distance 10
    // and speed 2 gives t = 0.6 after 3 seconds.
    float t = speedMode == SpeedMode::ConstantSpeed ? time * timeToMove / distance : time / timeToMove;
    // Written so that a progress that is not a number (no way to go and no time passed) ends the move.
    if (t < 1) {
        // A curve that leaves [0, 1] is cut off there, so the content does not overshoot either
        // end.
        float c = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
        host::Vector3 target = Target();
        content->SetLocalPosition({from.x + (target.x - from.x) * c, from.y + (target.y - from.y) * c, 0});
        return;
    }
    // The target is set directly, so the end position does not depend on the curve's last value or
    // the frame time.
    content->SetLocalPosition(Target());
    // Cleared before the chain runs, so that a chain which performs this node again can start a
    // new move.
    moving = false;
    ActionExtensions::Do(onMoved, this);
}

std::string MoveCameraAction::ToString() const {
    char text[160];
    std::snprintf(text, sizeof text, "Move the camera to (x: %.2f, y: %.2f)", position.x, position.y);
    return text;
}

} // namespace Wendle::Engine
