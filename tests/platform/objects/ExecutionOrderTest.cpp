// Components with an execution order run every step before those without, lower orders first; the rest keep
// scene and hierarchy order.
#include <gtest/gtest.h>

#include <optional>

#include "../HostTestComponents.hpp"
#include "scenes/SceneFile.hpp"

using namespace hosttest;

namespace {

class OrderedRecorder : public Recorder {
public:
    std::optional<int> order;
    std::optional<int> ExecutionOrder() const override { return order; }
};

class ExecutionOrder : public HostTest {
protected:
    // Roots "A" (no order), "B" (order 1), "C" (order -1) and "D" (no order) with a child "E" (order 1).
    void BuildScene() {
        host::SceneBuilder b("S");
        Add(b, b.Object("A"), std::nullopt);
        Add(b, b.Object("B"), 1);
        Add(b, b.Object("C"), -1);
        auto& d = b.Object("D");
        Add(b, d, std::nullopt);
        Add(b, b.Object("E", &d), 1);
        scene = &b.Build();
    }
    host::Scene* scene = nullptr;
    static void Add(host::SceneBuilder& b, host::SceneObject& o, std::optional<int> order) {
        b.Add<OrderedRecorder>(o).order = order;
    }
};

TEST_F(ExecutionOrder, OrderedComponentsRunEachStepFirst) {
    BuildScene();
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate", "FixedUpdate"}),
              "C.Awake B.Awake E.Awake A.Awake D.Awake C.OnEnable B.OnEnable E.OnEnable A.OnEnable D.OnEnable");
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(TraceWithout({"Start", "LateUpdate", "FixedUpdate"}), "C.Update B.Update E.Update A.Update D.Update");
}

TEST_F(ExecutionOrder, ComponentsThatStartLaterTakeTheirPlaceByOrder) {
    BuildScene();
    runtime->Step();
    // New roots after every other object, one a frame so that each is inserted into the list: each goes to
    // its place by order.
    host::World& world = host::World::Current();
    world.CreateObject("F", scene).AddComponent<OrderedRecorder>().order = 0;
    runtime->Step();
    world.CreateObject("G", scene).AddComponent<OrderedRecorder>();
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(TraceWithout({"Start", "LateUpdate", "FixedUpdate"}),
              "C.Update F.Update B.Update E.Update A.Update D.Update G.Update");
    // Off and on again: the same place.
    host::SceneObject* c = world.FindObject("C");
    ASSERT_NE(c, nullptr);
    c->SetActive(false);
    c->SetActive(true);
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(TraceWithout({"Start", "LateUpdate", "FixedUpdate", "OnEnable", "OnDisable"}),
              "C.Update F.Update B.Update E.Update A.Update D.Update G.Update");
}

} // namespace
