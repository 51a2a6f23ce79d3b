/*
 * Runs a Box2D world beside the scene and keeps the two in step. A step first reconciles the
 * enabled components with bodies, fixtures and joints and copies outside moves in; then it runs
 * the solver, writes moved bodies back to their objects and delivers trigger calls. Entries found
 * by component address remember what was last built or synced, and differences from them decide
 * what is rebuilt or moved. A component must be forgotten before it dies, because the sync loops
 * follow its entry. Overlap queries reconcile first too, so they see changes made since the last
 * step.
 */
#include "physics2d/Physics2D.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "physics2d/PhysicsWorld.hpp"
#include "physics2d/TriggerHandler2D.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace host {

namespace {

// Degrees in one radian: poses are in degrees and Box2D angles in radians, so poses are divided by
// this and angles multiplied.
constexpr float kDegrees = 57.29577951308232f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D takes at most this many corners in one polygon.
constexpr size_t kMaxCorners = b2_maxPolygonVertices;

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Shapes and places beyond this many units from the origin are left out of the world: Box2D's tree and
// solver lose all precision there.
constexpr float kMaxCoordinate = 1e6f;
bool InRange(float v) {
    return std::isfinite(v) && std::abs(v) <= kMaxCoordinate;
}
bool InRange(b2Vec2 v) {
    return InRange(v.x) && InRange(v.y);
}
bool InRange(const Pose2D& pose) {
    return InRange(pose.position.x) && InRange(pose.position.y) && std::isfinite(pose.degrees);
}

// The turn about z in degrees, from 0 to 360, as Quaternion::EulerAngles gives it, without the other two.
float ZDegrees(const Quaternion& q) {
    float z = std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.x * q.x + q.z * q.z)) * 57.2957795131f;
    // The arc tangent runs from -180 to 180, so a turn of -90 reads as 270. Whole turns are lost
    // here, which is why SyncOut compares Box2D's raw angle instead.
    return z < 0 ? z + 360.0f : z;
}

Pose2D PoseOf(const SceneObject& o) {
    Vector3 p = o.Position();
    return {{p.x, p.y}, ZDegrees(o.Rotation())};
}

// Turns the object to `degrees` about z, keeping its turns about x and y.
void TurnTo(SceneObject& o, float degrees) {
    Quaternion r = o.Rotation();
    // With x and y zero the rotation is purely about z and can be replaced whole; 90 degrees gives
    // z and w of about 0.707.
    if (r.x == 0 && r.y == 0) {
        // What Quaternion::Euler(0, 0, degrees) gives, with one sine and cosine.
        float half = degrees * 3.14159265358979f / 360.0f;
        o.SetRotation({0, 0, std::sin(half), std::cos(half)});
        return;
    }
    Vector3 euler = r.EulerAngles();
    o.SetRotation(Quaternion::Euler(euler.x, euler.y, degrees));
}

b2Transform TransformOf(const Pose2D& pose) {
    return b2Transform(b2Vec2(pose.position.x, pose.position.y), b2Rot(pose.degrees / kDegrees));
}

// A world point in the frame of a body standing at `pose`.
b2Vec2 IntoBody(const Pose2D& pose, const Vector3& world) {
    // Undoes the body's place and turn but not any scale: for a body at (1, 0) turned by 90
    // degrees, world (1, 2) becomes (2, 0). Shapes are therefore built at world size and must be
    // rebuilt when the scale changes.
    return b2MulT(TransformOf(pose), b2Vec2(world.x, world.y));
}

b2BodyType TypeOf(Rigidbody2D::BodyType type) {
    switch (type) {
    case Rigidbody2D::BodyType::Kinematic:
        return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

// Twice the signed area of a triangle; a polygon piece smaller than this is dropped (Box2D refuses it).
float Area2(b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    // Positive when a, b, c run counter-clockwise: (0, 0), (1, 0), (0, 1) gives 1. The ear and
    // convexity tests rely on this sign.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether the points have a hull Box2D takes: three or more corners apart and an area.
bool HasHull(const std::vector<b2Vec2>& piece) {
    if (piece.size() < 3 || piece.size() > kMaxCorners)
        return false;
    // The square of half the linear slop, because squared distances are compared; points closer
    // than that count as one corner.
    const float weld = 0.25f * b2_linearSlop * b2_linearSlop;
    size_t apart = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
        bool unique = true;
        for (size_t j = 0; j < i && unique; ++j)
            unique = b2DistanceSquared(piece[i], piece[j]) > weld;
        apart += unique;
    }
    float area = 0;
    // A fan from the first corner: one triangle with area is enough, while points on one line give
    // 0 throughout.
    for (size_t i = 1; i + 1 < piece.size(); ++i)
        area = std::max(area, std::abs(Area2(piece[0], piece[i], piece[i + 1])));
    return apart >= 3 && area > 1e-6f;
}

// Splits a simple polygon into triangles by clipping ears (quadratic in the corners, which authors keep few);
// a polygon that crosses itself gives what pieces can be clipped.
std::vector<std::array<b2Vec2, 3>> Triangulate(std::vector<b2Vec2> p) {
    std::vector<std::array<b2Vec2, 3>> out;
    float area = 0;
    // The shoelace sum gives twice the signed area, negative for clockwise corners. The ear test
    // below expects counter-clockwise order, hence the reversal.
    for (size_t i = 0; i < p.size(); ++i)
        area += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    if (area < 0)
        std::reverse(p.begin(), p.end());
    size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < p.size() && !clipped; ++i) {
            b2Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // A corner that is straight or bends inwards cannot be an ear.
            if (Area2(a, b, c) <= 0)
                continue;
            bool empty = true;
            for (size_t j = 0; j < p.size() && empty; ++j) {
                b2Vec2 q = p[j];
                // Compared by value, so a repeated corner at the same place does not block the
                // ear.
                if (q == a || q == b || q == c)
                    continue;
                // A point inside the triangle or on its edge blocks it, since cutting there would
                // cover area outside the polygon or cut off a corner.
                empty = !(Area2(a, b, q) >= 0 && Area2(b, c, q) >= 0 && Area2(c, a, q) >= 0);
            }
            if (!empty)
                continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // No ear was found in a whole round; the four or more corners left give no piece.
        if (!clipped)
            break;
    }
    if (p.size() == 3)
        out.push_back({p[0], p[1], p[2]});
    return out;
}

// The polygon's pieces for Box2D: itself when it is convex and small enough, else triangles.
std::vector<std::vector<b2Vec2>> Pieces(const std::vector<b2Vec2>& points) {
    if (points.size() < 3)
        return {};
    // A convex polygon with too many corners is split as well, because Box2D could not take it
    // whole.
    bool convex = points.size() <= kMaxCorners;
    int sign = 0;
    for (size_t i = 0; convex && i < points.size(); ++i) {
        // Going round a convex outline, the turns share one sign. Straight corners give 0 and are
        // ignored, so a point in the middle of an edge does not force a split.
        float cross = Area2(points[i], points[(i + 1) % points.size()], points[(i + 2) % points.size()]);
        int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign)
            convex = false;
        if (s != 0)
            sign = s;
    }
    if (convex)
        return {points};
    std::vector<std::vector<b2Vec2>> out;
    for (auto& t : Triangulate(points))
        out.push_back({t[0], t[1], t[2]});
    return out;
}

// Tells the enabled trigger handlers on the collider's object.
void Tell(Collider2D& self, Collider2D& other, int what) {
    // The components are copied as references first, because a handler may add, remove or destroy
    // components while the loop runs.
    std::vector<Ref<Component>> components;
    for (auto& c : self.GetObject().ComponentList())
        components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        // Casting a null pointer gives null, so a component destroyed by an earlier handler is
        // skipped here too.
        auto* handler = dynamic_cast<ITriggerHandler2D*>(c);
        if (!handler || !c->IsActiveAndEnabled())
            continue;
        // DeliverTriggers passes 0 for enter, 1 for stay and 2 for exit.
        if (what == 0)
            World::Guard(*c, "OnTriggerEnter2D", [&] { handler->OnTriggerEnter2D(other); });
        else if (what == 1)
            World::Guard(*c, "OnTriggerStay2D", [&] { handler->OnTriggerStay2D(other); });
        else
            World::Guard(*c, "OnTriggerExit2D", [&] { handler->OnTriggerExit2D(other); });
    }
}

} // namespace

// --- the world's state -------------------------------------------------------------------------------------

void Physics2D::World::Install(Runtime& runtime, const std::shared_ptr<World>& state) {
    const float step = static_cast<float>(runtime.Options().fixedDelta);
    World* raw = state.get();
    // The hook's copy of `state` keeps the world alive while the hook exists. The step length is
    // read once, at installation.
    state->hook = runtime.AddHook(FramePhase::Physics, [state, raw, step] { raw->StepOnce(step); });
}

Physics2D::World* Physics2D::World::Get() {
    return RuntimeLocal<World>::Get();
}

Physics2D::World::~World() {
    // Detached first, so that nothing in the teardown can call back into the contact methods.
    world.SetContactListener(nullptr);
    // Components may outlive the world; with the flag cleared, a later Forget returns without
    // looking for a world.
    for (auto& [_, e] : colliders)
        if (auto* c = e->collider.Get())
            c->inWorld_ = false;
    for (auto& [_, e] : bodies)
        if (auto* r = e->rigidbody.Get())
            r->inWorld_ = false;
    for (auto& [_, e] : joints)
        if (auto* j = e->joint.Get())
            j->inWorld_ = false;
}

Physics2D::World::BodyEntry* Physics2D::World::BodyFor(const Rigidbody2D& rigidbody, bool create) {
    // An existing entry is returned whatever the component's state; only making a new one needs it
    // active and enabled.
    if (auto it = bodies.find(&rigidbody); it != bodies.end())
        return it->second.get();
    if (!create || !rigidbody.IsActiveAndEnabled())
        return nullptr;
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = const_cast<Rigidbody2D*>(&rigidbody);
    entry->synced = PoseOf(rigidbody.GetObject());
    // Coordinates out of range must not reach Box2D, so the body is made at the origin;
    // BuildFixtures checks the object's real pose and adds no shapes while it is out of range.
    if (!InRange(entry->synced))
        entry->synced = {};
    b2BodyDef def;
    def.type = TypeOf(rigidbody.bodyType);
    def.position.Set(entry->synced.position.x, entry->synced.position.y);
    def.angle = entry->synced.degrees / kDegrees;
    entry->body = world.CreateBody(&def);
    // Read back from Box2D in radians, so that SyncOut can test for a turn by exact comparison,
    // without rounding through degrees.
    entry->writtenAngle = entry->body->GetAngle();
    const_cast<Rigidbody2D&>(rigidbody).inWorld_ = true;
    ApplySettings(*entry);
    auto* raw = entry.get();
    bodies.emplace(&rigidbody, std::move(entry));
    // This list gives the sync loops the order of creation, which does not depend on component
    // addresses.
    bodyOrder.push_back(raw);
    return raw;
}

void Physics2D::World::ApplySettings(BodyEntry& entry) {
    const Rigidbody2D& r = *entry.rigidbody.Get();
    b2Body* body = entry.body;
    // Changing the type makes Box2D recompute the mass from the fixtures, so the component's mass
    // has to be applied again.
    if (body->GetType() != TypeOf(r.bodyType)) {
        body->SetType(TypeOf(r.bodyType));
        entry.massDirty = true;
    }
    auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    body->SetGravityScale(finiteOr(r.gravityScale, 1));
    // Drag that is negative or not finite becomes 0, while a gravity scale that is not finite
    // becomes 1.
    body->SetLinearDamping(std::max(0.0f, finiteOr(r.linearDrag, 0)));
    body->SetAngularDamping(std::max(0.0f, finiteOr(r.angularDrag, 0)));
    if (body->IsFixedRotation() != r.freezeRotation)
        body->SetFixedRotation(r.freezeRotation);
    if (r.mass != entry.appliedMass)
        entry.massDirty = true;
    if (!entry.massDirty || body->GetType() != b2_dynamicBody)
        return;
    entry.massDirty = false;
    entry.appliedMass = r.mass;
    // Recomputes mass, centre and inertia from the fixtures, whose density is 1; the code below
    // keeps that centre and scales the rest to the wanted mass.
    body->ResetMassData();
    // A mass that is zero, negative or not finite counts as 1, and larger ones are capped at a
    // million.
    float mass = std::isfinite(r.mass) && r.mass > 0 ? std::min(r.mass, 1e6f) : 1;
    b2MassData data;
    body->GetMassData(&data);
    if (data.mass > 0) {
        // Box2D's inertia is about the body's origin, so the share due to the centre's distance is
        // taken off, the rest scaled, and the share added back for the new mass. With mass 2,
        // centre (1, 0) and inertia 5, a wanted mass of 4 gives (5 - 2) * 2 + 4 = 10.
        data.I = (data.I - data.mass * b2Dot(data.center, data.center)) * (mass / data.mass) +
                 mass * b2Dot(data.center, data.center);
        data.mass = mass;
    } else {
        // Without mass from fixtures there is no inertia to scale, so only the mass is set.
        data.mass = mass;
        data.I = 0;
    }
    body->SetMassData(&data);
}

void Physics2D::World::DestroyFixtures(ColliderEntry& entry) {
    // Each leaves the list before it goes, so that the end-of-contact step only sees live pieces.
    while (!entry.fixtures.empty()) {
        b2Fixture* f = entry.fixtures.back();
        entry.fixtures.pop_back();
        entry.body->DestroyFixture(f);
    }
    // Without an owner the static body belongs to this collider alone and goes with it. An owner's
    // body is shared, so it stays and only has its mass worked out anew.
    if (!entry.owner && entry.body)
        world.DestroyBody(entry.body);
    else if (auto it = bodies.find(entry.owner); it != bodies.end())
        it->second->massDirty = true;
    entry.body = nullptr;
}

void Physics2D::World::BuildFixtures(ColliderEntry& entry, Collider2D& collider, b2Body* body,
                                     const SceneObject& bodyObject) {
    // Set before the early returns below, so that DestroyFixtures can free a static body even when
    // it got no fixtures.
    entry.body = body;
    const SceneObject& o = collider.GetObject();
    const Pose2D bodyPose = PoseOf(bodyObject);
    Collider2D::Shape shape = collider.PhysicsShape();
    b2FixtureDef def;
    def.isSensor = collider.isTrigger;
    def.density = 1;
    def.friction = 0.4f;
    // Contacts and queries find the collider through this pointer, so the entry must keep its
    // address while its fixtures exist; the map holds it by unique_ptr for that.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&entry);
    if (!InRange(bodyPose))
        return;
    if (shape.circle) {
        // Written as a negation so that a NaN radius is refused along with zero and negative ones.
        if (!(shape.radius > 0) || !InRange(shape.radius))
            return;
        b2CircleShape circle;
        // Only the centre is transformed; PhysicsShape already gives the radius in world units.
        circle.m_p = IntoBody(bodyPose, o.TransformPoint({shape.center.x, shape.center.y, 0}));
        if (!InRange(circle.m_p))
            return;
        circle.m_radius = shape.radius;
        def.shape = &circle;
        entry.fixtures.push_back(body->CreateFixture(&def));
        return;
    }
    std::vector<b2Vec2> points;
    for (Vector2 p : shape.points)
        points.push_back(IntoBody(bodyPose, o.TransformPoint({p.x, p.y, 0})));
    // One corner out of range leaves out the whole shape, not just the pieces that touch it.
    if (!std::all_of(points.begin(), points.end(), [](b2Vec2 p) { return InRange(p); }))
        return;
    for (auto& piece : Pieces(points)) {
        // Box2D refuses pieces too small or too thin to have a hull; such a piece is left out.
        if (!HasHull(piece))
            continue;
        b2PolygonShape polygon;
        polygon.Set(piece.data(), static_cast<int32>(piece.size()));
        def.shape = &polygon;
        entry.fixtures.push_back(body->CreateFixture(&def));
    }
}

void Physics2D::World::ReconcileCollider(Collider2D& collider) {
    auto* owner = collider.GetComponentInParent<Rigidbody2D>();
    // A disabled body counts as none, so its colliders stand in the world as static ones.
    if (owner && !owner->IsActiveAndEnabled())
        owner = nullptr;
    auto it = colliders.find(&collider);
    ColliderEntry* entry = it == colliders.end() ? nullptr : it->second.get();
    const size_t key = collider.ShapeKey();
    const Vector3 scale = collider.GetObject().LossyScale();
    // Nothing that shaped the fixtures has changed, so they are kept. This runs for each enabled
    // collider on every reconcile, and rebuilding would end and restart its contacts.
    if (entry && entry->owner == owner && entry->shapeKey == key && entry->scale == scale &&
        entry->trigger == collider.isTrigger && (!owner || bodies.count(owner)))
        return;
    if (!entry) {
        auto made = std::make_unique<ColliderEntry>();
        // A collider dropped and added again gets a new id, so its trigger pairs begin with enter
        // again.
        made->id = nextId++;
        made->collider = &collider;
        made->key = &collider;
        entry = made.get();
        colliders.emplace(&collider, std::move(made));
        colliderOrder.push_back(entry);
        collider.inWorld_ = true;
    } else {
        // Must run before the new owner is stored, as it reads the old one to decide which body is
        // affected. The id survives, so a pair that touches again in the next step counts as
        // staying.
        DestroyFixtures(*entry);
    }
    entry->owner = owner;
    entry->shapeKey = key;
    entry->scale = scale;
    entry->trigger = collider.isTrigger;
    if (owner) {
        // Not null here: the owner was found active and enabled above, which is all BodyFor needs
        // to make an entry.
        BodyEntry* body = BodyFor(*owner, true);
        BuildFixtures(*entry, collider, body->body, owner->GetObject());
        body->massDirty = true;
    } else {
        // A collider without a body gets a static one of its own, which SyncIn moves along with
        // the object.
        entry->synced = PoseOf(collider.GetObject());
        if (!InRange(entry->synced))
            entry->synced = {};
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(entry->synced.position.x, entry->synced.position.y);
        def.angle = entry->synced.degrees / kDegrees;
        BuildFixtures(*entry, collider, world.CreateBody(&def), collider.GetObject());
    }
}

void Physics2D::World::ReconcileJoint(HingeJoint2D& joint) {
    auto* owner = joint.GetComponent<Rigidbody2D>();
    BodyEntry* body = owner ? BodyFor(*owner, true) : nullptr;
    auto it = joints.find(&joint);
    JointEntry* entry = it == joints.end() ? nullptr : it->second.get();
    // A new owner or local anchor needs a new joint; a moved connected anchor does not, and is
    // handled at the end by moving the pin.
    if (entry && (entry->owner != owner || !body || !(entry->anchor == joint.anchor))) {
        DropJoint(joint);
        entry = nullptr;
    }
    if (!body || !Finite(joint.anchor))
        return;
    if (!entry) {
        const SceneObject& o = joint.GetObject();
        Vector3 anchorWorld = o.TransformPoint({joint.anchor.x, joint.anchor.y, 0});
        // Done only when a joint is made, rebuilds included, and written to the component, so
        // later changes to the connected anchor start from this point.
        if (joint.autoConfigureConnectedAnchor)
            joint.connectedAnchor = {anchorWorld.x, anchorWorld.y};
        if (!InRange(b2Vec2(joint.connectedAnchor.x, joint.connectedAnchor.y)))
            return;
        auto made = std::make_unique<JointEntry>();
        made->joint = &joint;
        made->owner = owner;
        made->anchor = joint.anchor;
        made->pinAt = joint.connectedAnchor;
        b2BodyDef pinDef;
        // The pin is a static body without fixtures standing at the connected anchor. It gives the
        // hinge a world end that can be moved without remaking the joint.
        pinDef.type = b2_staticBody;
        pinDef.position.Set(made->pinAt.x, made->pinAt.y);
        made->pin = world.CreateBody(&pinDef);
        b2RevoluteJointDef def;
        def.bodyA = made->pin;
        def.bodyB = body->body;
        def.localAnchorA.SetZero();
        def.localAnchorB = IntoBody(PoseOf(o), anchorWorld);
        def.collideConnected = false;
        made->revolute = world.CreateJoint(&def);
        joint.inWorld_ = true;
        joints.emplace(&joint, std::move(made));
        return;
    }
    // An anchor out of range is ignored and the pin stays at its last good place.
    if (InRange(b2Vec2(joint.connectedAnchor.x, joint.connectedAnchor.y)) && !(entry->pinAt == joint.connectedAnchor)) {
        entry->pinAt = joint.connectedAnchor;
        entry->pin->SetTransform(b2Vec2(entry->pinAt.x, entry->pinAt.y), 0);
        // Moving the static pin does not wake the body hanging from it.
        body->body->SetAwake(true);
    }
}

void Physics2D::World::Reconcile() {
    // Colliders come first because they create bodies and mark masses dirty; ApplySettings then
    // sets the mass with the fixtures in place. Joints follow, needing those bodies, and SyncIn
    // moves everything last.
    for (Collider2D* c : Collider2D::AllEnabled())
        ReconcileCollider(*c);
    std::erase_if(enabledBodies, [](const Ref<Rigidbody2D>& r) { return !r || !r->IsActiveAndEnabled(); });
    for (auto& r : enabledBodies)
        if (BodyEntry* entry = BodyFor(*r.Get(), true))
            ApplySettings(*entry);
    std::erase_if(enabledJoints, [](const Ref<HingeJoint2D>& j) { return !j || !j->IsActiveAndEnabled(); });
    for (auto& j : std::vector<Ref<HingeJoint2D>>(enabledJoints))
        if (auto* joint = j.Get())
            ReconcileJoint(*joint);
    SyncIn();
}

void Physics2D::World::SyncIn() {
    for (BodyEntry* e : bodyOrder) {
        Pose2D now = PoseOf(e->rigidbody->GetObject());
        // SyncOut stores the pose as the object reads it back, so a difference means something
        // else moved the object. A pose out of range leaves the body where it was.
        if (now == e->synced || !InRange(now))
            continue;
        e->synced = now;
        e->body->SetTransform(b2Vec2(now.position.x, now.position.y), now.degrees / kDegrees);
        // Without this, SyncOut would take the turn just copied in for one made by the solver and
        // write it back to the object.
        e->writtenAngle = e->body->GetAngle();
        e->body->SetAwake(true);
    }
    for (ColliderEntry* e : colliderOrder) {
        // Colliders on a rigid body move with it; only those with their own static body are placed
        // here.
        if (e->owner)
            continue;
        Pose2D now = PoseOf(e->collider->GetObject());
        if (now == e->synced || !InRange(now))
            continue;
        e->synced = now;
        e->body->SetTransform(b2Vec2(now.position.x, now.position.y), now.degrees / kDegrees);
        // What rested on it notices that it moved.
        for (b2ContactEdge* edge = e->body->GetContactList(); edge; edge = edge->next)
            edge->other->SetAwake(true);
    }
}

void Physics2D::World::SyncOut() {
    for (BodyEntry* e : bodyOrder) {
        b2Body* body = e->body;
        if (body->GetType() == b2_staticBody || !body->IsAwake())
            continue;
        b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        // Exact comparison is intended: a body the solver left in place is not written, so its
        // object's transform stays untouched.
        if (e->synced.position.x == p.x && e->synced.position.y == p.y && e->writtenAngle == angle)
            continue;
        SceneObject& o = e->rigidbody->GetObject();
        Vector3 position = o.Position();
        o.SetPosition({p.x, p.y, position.z});
        // The rotation is written only after a turn, so a body that merely slides does not gather
        // rounding errors in its object's rotation.
        if (e->writtenAngle != angle) {
            TurnTo(o, angle * kDegrees);
            e->writtenAngle = angle;
        }
        // What the object reads back, so that only a move by something else counts as one.
        e->synced = PoseOf(o);
    }
}

void Physics2D::World::StepOnce(float seconds) {
    Reconcile();
    // A change of gravity wakes what sleeps, so that resting bodies feel it.
    if (!(gravity == appliedGravity)) {
        appliedGravity = gravity;
        world.SetGravity(b2Vec2(gravity.x, gravity.y));
        for (BodyEntry* e : bodyOrder)
            if (e->body->GetType() == b2_dynamicBody && !(e->frozen && !e->body->IsAwake()))
                e->body->SetAwake(true);
    }
    world.Step(seconds, kVelocityIterations, kPositionIterations);
    SyncOut();
    // Handlers run only now, with the step over and the objects in their new places. Box2D does
    // not allow bodies or fixtures to be created or destroyed during a step, which handlers may
    // cause; the contact callbacks therefore only record pairs.
    DeliverTriggers();
}

void Physics2D::World::DeliverTriggers() {
    // A copy, because handlers can destroy fixtures and so change `touching` through EndContact.
    std::map<Pair, Touch> now = touching;
    std::vector<std::pair<Touch, int>> calls;
    // A pair already known from the last delivery stays, a new one enters, and one that is gone
    // exits. A pair touching in two steps and apart in the third gets 0, 1 and then 2.
    for (auto& [pair, t] : now)
        calls.push_back({t, previous.count(pair) ? 1 : 0});
    for (auto& [pair, t] : previous)
        if (!now.count(pair))
            calls.push_back({t, 2});
    // Stored before any handler runs, so a handler that steps the world itself compares against
    // this state.
    previous = std::move(now);
    for (auto& [t, what] : calls) {
        Collider2D* a = t.a.Get();
        Collider2D* b = t.b.Get();
        // An earlier handler may have destroyed either collider; then neither side is told.
        if (!a || !b)
            continue;
        // Only the object's activity is asked for, not the collider's, so a collider that was just
        // disabled still brings its exit call.
        if (a->GetObject().ActiveInHierarchy())
            Tell(*a, *b, what);
        if (b->GetObject().ActiveInHierarchy())
            Tell(*b, *a, what);
    }
}

void Physics2D::World::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Solid contacts are left to the solver; a pair is recorded when at least one side is a
    // trigger.
    if (!fa->IsSensor() && !fb->IsSensor())
        return;
    auto* a = reinterpret_cast<ColliderEntry*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<ColliderEntry*>(fb->GetUserData().pointer);
    if (!a || !b || a == b)
        return;
    // Ordering by id gives one key whichever way round Box2D reports the fixtures: ids 7 and 3
    // become (3, 7).
    if (a->id > b->id)
        std::swap(a, b);
    // Several pieces of a polygon may report the same pair; emplace keeps the first record, so the
    // pair counts once.
    touching.emplace(Pair{a->id, b->id}, Touch{a->collider, b->collider});
}

void Physics2D::World::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* a = reinterpret_cast<ColliderEntry*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<ColliderEntry*>(fb->GetUserData().pointer);
    if (!a || !b)
        return;
    // Other fixtures of the same pair (pieces of a polygon) may still touch.
    for (b2Fixture* x : a->fixtures)
        for (b2ContactEdge* edge = x->GetBody()->GetContactList(); edge; edge = edge->next) {
            b2Contact* c = edge->contact;
            // The ending contact can still be in the body's list and must not count as a remaining
            // touch.
            if (c == contact || !c->IsTouching())
                continue;
            auto* p = reinterpret_cast<ColliderEntry*>(c->GetFixtureA()->GetUserData().pointer);
            auto* q = reinterpret_cast<ColliderEntry*>(c->GetFixtureB()->GetUserData().pointer);
            if ((p == a && q == b) || (p == b && q == a))
                return;
        }
    // For a pair of solid colliders there is no such key, and the erase does nothing.
    touching.erase(Pair{std::min(a->id, b->id), std::max(a->id, b->id)});
}

void Physics2D::World::DropCollider(const Collider2D& collider) {
    auto it = colliders.find(&collider);
    if (it == colliders.end())
        return;
    ColliderEntry* entry = it->second.get();
    // Fixtures go while the entry still exists: destroying a touching one calls EndContact, which
    // reads the entry through the fixture's pointer.
    DestroyFixtures(*entry);
    std::erase(colliderOrder, entry);
    const_cast<Collider2D&>(collider).inWorld_ = false;
    colliders.erase(it);
}

void Physics2D::World::DropJoint(const HingeJoint2D& joint) {
    auto it = joints.find(&joint);
    if (it == joints.end())
        return;
    // The joint goes before its pin, because destroying a body destroys its joints too and would
    // leave `revolute` dangling.
    world.DestroyJoint(it->second->revolute);
    world.DestroyBody(it->second->pin);
    const_cast<HingeJoint2D&>(joint).inWorld_ = false;
    joints.erase(it);
}

void Physics2D::World::DropBody(const Rigidbody2D& rigidbody) {
    auto it = bodies.find(&rigidbody);
    if (it == bodies.end())
        return;
    // Its colliders and joints go with it; those still enabled come back on their own bodies.
    for (ColliderEntry* e : std::vector<ColliderEntry*>(colliderOrder))
        if (e->owner == &rigidbody) {
            DestroyFixtures(*e); // the body itself goes below
            e->owner = nullptr;
            if (auto* c = e->collider.Get())
                c->inWorld_ = false;
            std::erase(colliderOrder, e);
            // The stored address finds the entry even when the reference no longer yields a
            // component.
            colliders.erase(e->key);
        }
    // Collected first, because DropJoint erases from the map this loop walks.
    std::vector<const HingeJoint2D*> pinned;
    for (auto& [j, e] : joints)
        if (e->owner == &rigidbody)
            pinned.push_back(j);
    for (auto* j : pinned)
        DropJoint(*j);
    // Comes after the joints and fixtures, so that no entry is left pointing into a destroyed
    // body.
    world.DestroyBody(it->second->body);
    std::erase(bodyOrder, it->second.get());
    const_cast<Rigidbody2D&>(rigidbody).inWorld_ = false;
    bodies.erase(it);
}

// --- the facade --------------------------------------------------------------------------------------------

Vector2 Physics2D::Gravity() {
    auto* w = World::Get();
    return w ? w->gravity : DefaultGravity;
}

void Physics2D::SetGravity(Vector2 gravity) {
    // Only stored here; StepOnce hands it to Box2D and wakes the bodies. A value that is not
    // finite is ignored.
    if (auto* w = World::Get(); w && Finite(gravity))
        w->gravity = gravity;
}

std::vector<Collider2D*> Physics2D::OverlapCollider(const Collider2D& collider, size_t max) {
    std::vector<Collider2D*> out;
    auto* w = World::Get();
    max = std::min(max, MaxOverlapResults);
    if (!w || max == 0 || !collider.IsActiveAndEnabled())
        return out;
    w->Reconcile();
    auto it = w->colliders.find(&collider);
    if (it == w->colliders.end())
        return out;
    World::ColliderEntry* self = it->second.get();
    struct Query : b2QueryCallback {
        World::ColliderEntry* self;
        size_t max;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* fixture) override {
            auto* other = reinterpret_cast<World::ColliderEntry*>(fixture->GetUserData().pointer);
            // Returning true goes on with the search. Other colliders on the same body are passed
            // over as well as the collider itself.
            if (!other || other == self || other->body == self->body)
                return true;
            Collider2D* c = other->collider.Get();
            // A collider made of several pieces is reported once for each fixture, so it is looked
            // up in the results first.
            if (!c || !c->IsActiveAndEnabled() || std::find(out->begin(), out->end(), c) != out->end())
                return true;
            // The query only finds boxes that overlap; the exact shapes are compared here, and one
            // overlapping piece is enough.
            for (b2Fixture* mine : self->fixtures)
                if (b2TestOverlap(mine->GetShape(), 0, fixture->GetShape(), 0, mine->GetBody()->GetTransform(),
                                  fixture->GetBody()->GetTransform())) {
                    out->push_back(c);
                    break;
                }
            // Returning false ends the query once enough colliders are found.
            return out->size() < max;
        }
    } query;
    query.self = self;
    query.max = max;
    query.out = &out;
    for (b2Fixture* mine : self->fixtures) {
        if (out.size() >= max)
            break;
        w->world.QueryAABB(&query, mine->GetAABB(0));
    }
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) {
    std::vector<Collider2D*> out;
    auto* w = World::Get();
    if (!w || !Finite(point))
        return out;
    w->Reconcile();
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* fixture) override {
            auto* entry = reinterpret_cast<World::ColliderEntry*>(fixture->GetUserData().pointer);
            Collider2D* c = entry ? entry->collider.Get() : nullptr;
            // The exact test decides; a collider whose pieces share the point on a common edge is
            // still listed once.
            if (c && fixture->TestPoint(point) && std::find(out->begin(), out->end(), c) == out->end())
                out->push_back(c);
            return true;
        }
    } query;
    query.point = b2Vec2(point.x, point.y);
    query.out = &out;
    b2AABB box;
    // Box2D's tree is searched by box, so a tiny one around the point gathers the candidates.
    box.lowerBound = query.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = query.point + b2Vec2(1e-4f, 1e-4f);
    w->world.QueryAABB(&query, box);
    return out;
}

void Physics2D::Step(float seconds) {
    // Zero, negative and non-finite times are ignored; otherwise this is a full step, trigger
    // calls included.
    if (auto* w = World::Get(); w && std::isfinite(seconds) && seconds > 0)
        w->StepOnce(seconds);
}

void Physics2D::Forget(const Collider2D& collider) {
    // The flag ends repeated calls early, as when OnDestroy follows OnDisable, which has already
    // dropped the entry.
    if (collider.inWorld_)
        if (auto* w = World::Get())
            w->DropCollider(collider);
}

void Physics2D::Forget(const Rigidbody2D& body) {
    if (body.inWorld_)
        if (auto* w = World::Get())
            w->DropBody(body);
}

void Physics2D::Forget(const HingeJoint2D& joint) {
    if (joint.inWorld_)
        if (auto* w = World::Get())
            w->DropJoint(joint);
}

} // namespace host
