// One fixed step of 1,000 dynamic boxes falling into a pile, through the host's physics world (shapes and
// transforms kept in line both ways, triggers sorted out), against Box2D stepping the same world alone. Both
// run the same 300 steps from the same start, so they see the same falls and contacts.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <string>

#include "physics2d/BoxCollider2D.hpp"
#include "physics2d/Physics2D.hpp"
#include "physics2d/Rigidbody2D.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace {

constexpr int kBodies = 1000;
constexpr int kColumns = 40;
constexpr int kSteps = 300;
constexpr float kStep = 0.02f;

host::Vector2 Start(int i) {
    return {(i % kColumns) * 1.2f - kColumns * 0.6f + (i / kColumns % 2) * 0.3f, 1 + (i / kColumns) * 1.2f};
}

void BM_HostFixedStepOf1000Bodies(benchmark::State& state) {
    host::RuntimeOptions options;
    options.fixedDelta = 1e9; // the bench steps the world itself
    host::Runtime runtime(options);
    host::SceneBuilder b("Pile");
    auto& ground = b.Object("Ground");
    ground.SetLocalPosition({0, -0.5f, 0});
    b.Add<host::BoxCollider2D>(ground, {{"size", {100, 1}}});
    for (int i = 0; i < kBodies; ++i) {
        auto& o = b.Object("Box " + std::to_string(i));
        host::Vector2 at = Start(i);
        o.SetLocalPosition({at.x, at.y, 0});
        b.Add<host::BoxCollider2D>(o);
        b.Add<host::Rigidbody2D>(o);
    }
    b.Build();
    host::Physics2D::Step(kStep);
    for (auto _ : state)
        host::Physics2D::Step(kStep);
    state.counters["bodies"] = kBodies;
}
BENCHMARK(BM_HostFixedStepOf1000Bodies)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// The reference: the same boxes, shapes and masses in a Box2D world of its own.
void BM_Box2DFixedStepOf1000Bodies(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef groundDef;
    groundDef.position.Set(0, -0.5f);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(50, 0.5f);
    b2FixtureDef fixture;
    fixture.density = 1;
    fixture.friction = 0.4f;
    fixture.shape = &groundShape;
    world.CreateBody(&groundDef)->CreateFixture(&fixture);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    fixture.shape = &box;
    for (int i = 0; i < kBodies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        host::Vector2 at = Start(i);
        def.position.Set(at.x, at.y);
        b2Body* body = world.CreateBody(&def);
        body->CreateFixture(&fixture);
        body->SetAngularDamping(0.05f);
        b2MassData mass;
        body->GetMassData(&mass);
        mass.I /= mass.mass;
        mass.mass = 1;
        body->SetMassData(&mass);
    }
    world.Step(kStep, 8, 3);
    for (auto _ : state)
        world.Step(kStep, 8, 3);
    state.counters["bodies"] = kBodies;
}
BENCHMARK(BM_Box2DFixedStepOf1000Bodies)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

} // namespace
