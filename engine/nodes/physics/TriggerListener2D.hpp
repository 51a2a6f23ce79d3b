#pragma once
#include "engine/drag/HingeDraggableElement.hpp"
#include "engine/graph/Listener.hpp"
#include "math/Math.hpp"
#include "objects/SceneObject.hpp"
#include "physics2d/TriggerHandler2D.hpp"

namespace Wendle::Engine {

// Starts its chains when a collider (any, or `match`'s) enters or leaves its object's trigger, and when the
// drag point of a hinge-dragged picture that entered comes within `radius` of its point (own position plus
// `offset`): once per approach. The picture counts as inside until its own collider leaves.
class TriggerListener2D : public Listener, public host::ITriggerHandler2D {
public:
    WENDLE_NODE_INFO("Expect Trigger Interaction", "Physics", false)

    host::Ref<host::SceneObject> match;
    float radius = 0.5f;
    host::Vector2 offset{};
    host::Ref<Action> onTriggerEnter;
    host::Ref<Action> onTriggerExit;
    host::Ref<Action> onInRange;

    host::Ref<HingeDraggableElement> enteredDraggableElement;
    bool onInRangeTriggered = false;

    void OnTriggerEnter2D(host::Collider2D& other) override;
    void OnTriggerExit2D(host::Collider2D& other) override;

    BookMetadata::EngineVersion GetMinimumVersion() const override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    bool Matches(const host::Collider2D& other) const;
    static HingeDraggableElement* ElementOf(const host::Collider2D& collider);
};

} // namespace Wendle::Engine
