#pragma once
// The physics world's inner state, shared by the physics components' sources; nothing outside
// platform/physics2d includes it.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "physics2d/Collider2D.hpp"
#include "physics2d/HingeJoint2D.hpp"
#include "physics2d/Physics2D.hpp"
#include "physics2d/Rigidbody2D.hpp"

namespace host {

class Runtime;

// A body's pose as its object last read after the world wrote it (or as the world last put it).
struct Pose2D {
    Vector2 position{};
    float degrees = 0;
    bool operator==(const Pose2D&) const = default;
};

struct Physics2D::World : b2ContactListener {
    struct BodyEntry {
        Ref<Rigidbody2D> rigidbody;
        b2Body* body = nullptr;
        Pose2D synced;
        bool massDirty = true;
        float appliedMass = 0;
        // Put to sleep on purpose: a change of gravity leaves it asleep.
        bool frozen = false;
        float writtenAngle = 0; // the body's angle (radians) the object's turn was last set from
    };
    struct ColliderEntry {
        uint64_t id = 0;
        Ref<Collider2D> collider;
        const Collider2D* key = nullptr;    // its place in the map, also once the collider is gone
        const Rigidbody2D* owner = nullptr; // nullptr: the collider's own static body
        b2Body* body = nullptr;
        std::vector<b2Fixture*> fixtures;
        size_t shapeKey = 0;
        Vector3 scale{};
        bool trigger = false;
        Pose2D synced; // own body only
    };
    struct JointEntry {
        Ref<HingeJoint2D> joint;
        const Rigidbody2D* owner = nullptr;
        b2Body* pin = nullptr;
        b2Joint* revolute = nullptr;
        Vector2 pinAt{};
        Vector2 anchor{};
    };
    using Pair = std::pair<uint64_t, uint64_t>;
    struct Touch {
        Ref<Collider2D> a, b;
    };

    b2World world{b2Vec2(DefaultGravity.x, DefaultGravity.y)};
    Vector2 gravity = DefaultGravity;
    Vector2 appliedGravity = DefaultGravity;
    std::vector<Ref<Rigidbody2D>> enabledBodies;
    std::vector<Ref<HingeJoint2D>> enabledJoints;
    std::unordered_map<const Rigidbody2D*, std::unique_ptr<BodyEntry>> bodies;
    std::vector<BodyEntry*> bodyOrder;
    std::unordered_map<const Collider2D*, std::unique_ptr<ColliderEntry>> colliders;
    std::vector<ColliderEntry*> colliderOrder;
    std::unordered_map<const HingeJoint2D*, std::unique_ptr<JointEntry>> joints;
    std::map<Pair, Touch> touching, previous;
    uint64_t nextId = 1;
    EventToken hook;

    World() { world.SetContactListener(this); }
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static void Install(Runtime& runtime, const std::shared_ptr<World>& state);
    // The world of the current runtime, made on first use; nullptr without a runtime.
    static World* Get();

    // Brings bodies, shapes and joints in line with the enabled components, and moved transforms into
    // the world.
    void Reconcile();
    void StepOnce(float seconds);
    BodyEntry* BodyFor(const Rigidbody2D& rigidbody, bool create);

    void DropCollider(const Collider2D& collider);
    void DropBody(const Rigidbody2D& rigidbody);
    void DropJoint(const HingeJoint2D& joint);

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    void ReconcileCollider(Collider2D& collider);
    void BuildFixtures(ColliderEntry& entry, Collider2D& collider, b2Body* body, const SceneObject& bodyObject);
    void DestroyFixtures(ColliderEntry& entry);
    void ApplySettings(BodyEntry& entry);
    void ReconcileJoint(HingeJoint2D& joint);
    void SyncIn();
    void SyncOut();
    void DeliverTriggers();
};

} // namespace host
