/*
 * Checks object searches, sibling order, transforms, reparenting and persistence across scene
 * loads. Searches run over scenes in load order and, within a scene, parent before child and
 * sibling by sibling; inactive objects are left out unless the caller passes true. Changes such as
 * a destroy or a sibling move are expected to show at once, without a step in between. The last
 * test repeats much of this on a chain of 100000 objects, where a recursive walk would exhaust the
 * stack.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../HostTestComponents.hpp"
#include "scenes/SceneFile.hpp"

using namespace hosttest;

namespace {

// Has no tie to the component classes, so a search for it must recognise a component through its
// second base.
struct Speaker {
    virtual ~Speaker() = default;
    virtual std::string Say() const = 0;
};
// Say names the owning object, so a test can tell which instance a search by interface returned.
class Talker : public Recorder, public Speaker {
public:
    std::string Say() const override { return "hello from " + GetObject().Name(); }
};

// Joins the owners' names in list order, so one string comparison checks both content and order.
std::string Names(const std::vector<Recorder*>& list) {
    std::vector<std::string> names;
    for (auto* r : list)
        names.push_back(r->GetObject().Name());
    return Joined(names);
}

TEST_F(HostTest, SearchesWalkLoadOrderAndHierarchyOrder) {
    host::SceneBuilder first("First");
    auto& root = first.Object("Root");
    // Off is created inactive, and Deep below it counts as inactive too, although nothing switched
    // Deep off itself.
    auto& off = first.Object("Off", &root, false);
    first.Add<Recorder>(off);
    auto& deep = first.Object("Deep", &off);
    first.Add<Talker>(deep);
    auto& on = first.Object("On", &root);
    first.Add<Recorder>(on);
    first.Build();
    host::SceneBuilder second("Second");
    second.Add<Talker>(second.Object("Later"));
    second.Build();

    auto& world = host::World::Current();
    EXPECT_EQ(Names(world.FindAll<Recorder>()), "On Later");
    EXPECT_EQ(Names(world.FindAll<Recorder>(true)), "Off Deep On Later");
    EXPECT_EQ(world.FindFirst<Speaker>()->Say(), "hello from Later") << "by interface, skipping inactive ones";
    EXPECT_EQ(world.FindFirst<Speaker>(true)->Say(), "hello from Deep");
    EXPECT_EQ(host::FindFirstObjectByType<Talker>()->GetObject().Name(), "Later");

    EXPECT_EQ(root.GetComponentInChildren<Recorder>()->GetObject().Name(), "On");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true)->GetObject().Name(), "Off");
    EXPECT_EQ(Names(root.GetComponentsInChildren<Recorder>(true)), "Off Deep On");
    // The search upward starts at the object itself: Deep finds its own Talker, which is also a
    // Recorder. On has a plain Recorder and Root has nothing, so the Talker search from On ends in
    // null.
    EXPECT_EQ(deep.GetComponentInParent<Recorder>()->GetObject().Name(), "Deep");
    EXPECT_EQ(deep.GetComponentInParent<Talker>()->GetObject().Name(), "Deep");
    EXPECT_EQ(on.GetComponentInParent<Talker>(), nullptr);

    EXPECT_EQ(world.FindObject("Root/Off/Deep"), nullptr) << "an inactive path is not found";
    // World paths begin with the root's name, while Find below takes a path relative to the object
    // it is called on.
    EXPECT_EQ(world.FindObject("Root/On"), &on);
    EXPECT_EQ(root.Find("Off/Deep"), &deep) << "a child by path finds inactive ones";
    EXPECT_EQ(deep.Path(), "Root/Off/Deep");
    EXPECT_EQ(first.GetScene().RootObjects().size(), 1u);

    // Takes Deep along with Off; both leave the searches before a step has run.
    host::Destroy(&off);
    EXPECT_EQ(Names(world.FindAll<Recorder>(true)), "On Later") << "destroyed ones are gone at once";
    EXPECT_EQ(root.Find("Off"), nullptr);
}

TEST_F(HostTest, SiblingOrderDecidesHierarchyOrder) {
    host::SceneBuilder b("S");
    auto& root = b.Object("Root");
    for (auto* name : {"One", "Two", "Three"})
        b.Add<Recorder>(b.Object(name, &root));
    b.Build();
    root.Find("Three")->SetAsFirstSibling();
    // The first move gives Three, One, Two. One already sits at index 1 then, so this call must
    // leave the order alone.
    root.Find("One")->SetSiblingIndex(1);
    EXPECT_EQ(Names(root.GetComponentsInChildren<Recorder>()), "Three One Two");
    EXPECT_EQ(root.Find("Two")->SiblingIndex(), 2);
    Trace().clear();
    runtime->Step();
    // Updates follow the sibling order, not the order in which the components were added.
    EXPECT_EQ(TraceWithout({"Start", "LateUpdate"}), "Three.Update One.Update Two.Update");
}

TEST_F(HostTest, TransformsComposeThroughTheHierarchy) {
    auto& parent = host::World::Current().CreateObject("Parent");
    auto& child = host::World::Current().CreateObject("Child", nullptr, &parent);
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({1, 0, 0});
    auto near = [](const host::Vector3& a, const host::Vector3& b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
    };
    // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about Z to (0, 2, 0),
    // then moved by the parent's (10, 0, 0) to (10, 2, 0).
    EXPECT_TRUE(near(child.Position(), {10, 2, 0}));
    EXPECT_TRUE(near(child.LossyScale(), {2, 2, 2}));
    EXPECT_TRUE(near(child.Rotation().EulerAngles(), {0, 0, 90}));
    child.SetPosition({10, 4, 0});
    // The same path backwards: (10, 4, 0) less the parent's place is (0, 4, 0), turned back it is
    // (4, 0, 0), and halved (2, 0, 0).
    EXPECT_TRUE(near(child.LocalPosition(), {2, 0, 0}));

    // Moving with worldPositionStays keeps the world placement.
    child.SetParent(nullptr, true);
    EXPECT_TRUE(near(child.Position(), {10, 4, 0}));
    // The turn that came from the parent now has to be stored in the child itself; going back
    // under the parent below takes it out again.
    EXPECT_TRUE(near(child.LocalEulerAngles(), {0, 0, 90}));
    child.SetParent(&parent, true);
    EXPECT_TRUE(near(child.LocalPosition(), {2, 0, 0}));
    EXPECT_TRUE(near(child.LocalEulerAngles(), {0, 0, 0}));

    // Euler angles: Z, then X, then Y.
    auto q = host::Quaternion::Euler(30, 40, 50);
    // The round trip returns the same three angles because X stays well away from 90 degrees,
    // where Y and Z would blend into one turn.
    EXPECT_TRUE(near(q.EulerAngles(), {30, 40, 50}));
    // In this product the rightmost factor turns the vector first, which is why Z stands last.
    auto manual = host::Quaternion::AxisAngle({0, 1, 0}, 40) * host::Quaternion::AxisAngle({1, 0, 0}, 30) *
                  host::Quaternion::AxisAngle({0, 0, 1}, 50);
    EXPECT_TRUE(near(q.Rotate({1, 2, 3}), manual.Rotate({1, 2, 3})));
}

TEST_F(HostTest, ParentingRefusesCycles) {
    auto& a = host::World::Current().CreateObject("A");
    auto& b = host::World::Current().CreateObject("B", nullptr, &a);
    // Both calls are refused without an exception: B is already A's child, and an object cannot be
    // its own parent. The existing link from B to A must survive.
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(HostTest, PersistentObjectsSurviveASingleSceneLoad) {
    AddScene("Next", R"([{"id": 1, "name": "Fresh", "components": [{"id": 2, "type": "Test.Recorder"}]}])");
    host::SceneBuilder b("Old");
    auto& keeper = b.Object("Keeper");
    b.Add<Recorder>(keeper);
    b.Add<Recorder>(b.Object("Child", &keeper));
    b.Add<Recorder>(b.Object("Dropped"));
    b.Build();
    host::DontDestroyOnLoad(*keeper.Find("Child"));
    EXPECT_TRUE(keeper.GetScene()->IsPersistent()) << "the whole root goes";
    Trace().clear();
    Load("Next", host::LoadSceneMode::Single);
    // Dropped is taken down before Fresh awakes. Keeper and Child have no entry at all, so they
    // are carried over rather than made again.
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate"}),
              "Dropped.OnDisable Dropped.OnDestroy Fresh.Awake Fresh.OnEnable");
    // The persistent scene is searched after the newly loaded one, although its objects are older.
    EXPECT_EQ(Names(host::World::Current().FindAll<Recorder>()), "Fresh Keeper Child");
}

} // namespace

namespace {

// A chain of objects far deeper than any call stack: a scene file can describe one with flat parent ids.
TEST_F(HostTest, DeepHierarchiesAreWalkedWithoutRecursion) {
    constexpr int depth = 100000;
    host::SceneBuilder b("Deep");
    host::SceneObject* top = &b.Object("Top");
    host::SceneObject* leaf = top;
    for (int i = 1; i < depth; ++i)
        leaf = &b.Object("Link", leaf);
    // The only Recorder sits at the far end, so a search from the top has to cross the whole
    // chain.
    b.Add<Recorder>(*leaf).label = "Leaf";
    b.Build();

    EXPECT_EQ(top->GetComponentInChildren<Recorder>(), leaf->GetComponent<Recorder>());
    EXPECT_EQ(top->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(host::World::Current().FindFirst<Recorder>(), leaf->GetComponent<Recorder>());
    EXPECT_EQ(host::World::Current().FindAll<Recorder>().size(), 1u);
    // "Top" has 3 characters and each of the 99999 links adds "/Link", 5 more: 3 + 499995 =
    // 499998.
    EXPECT_EQ(leaf->Path().size(), 3 + 5 * size_t(depth - 1));
    EXPECT_EQ(leaf->Position().x, 0.0f);
    // Setting a world position means undoing the transforms of all the parents, so this crosses
    // the chain as well.
    leaf->SetPosition({1, 2, 3});
    EXPECT_EQ(leaf->LossyScale().x, 1.0f);
    host::DontDestroyOnLoad(*top);

    auto& clone = host::Instantiate(*top);
    EXPECT_EQ(clone.GetComponentsInChildren<Recorder>().size(), 1u);
    host::Destroy(&clone);
    runtime->Step();
    // The clone and its leaf are gone after the step; the one Recorder left is the original.
    EXPECT_EQ(host::World::Current().FindAll<Recorder>().size(), 1u);
    Trace().clear();
    runtime.reset();
    // Read after the runtime is gone, so the trace cannot live inside it. The links carry no
    // Recorder and leave no entries.
    EXPECT_EQ(Joined(Trace()), "Leaf.OnDisable Leaf.OnDestroy");
}

} // namespace
