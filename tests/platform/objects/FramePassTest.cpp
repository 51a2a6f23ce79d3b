// Changes made from inside a frame's per-frame pass: the pass goes on over the components that were running
// when it began, skipping those that stopped; new ones run from the next pass; moved ones in their new place.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"

using namespace hosttest;

namespace {

// One change made in the middle of an Update pass, with the full trace expected for that frame and
// for the one after it. The traces are compared whole, so a step too many, a missing one or a
// swapped pair fails the case.
struct PassCase {
    const char* title;
    // Done once, from A's per-frame step; E comes before A and L after it, each a root with a Recorder.
    std::function<void(host::SceneObject& e, host::SceneObject& a, host::SceneObject& l)> change;
    const char* thisFrame;
    const char* nextFrame;
    bool startDisabled = false; // L's recorder starts disabled
};

// GoogleTest finds this operator when it prints a parameter, so a failing case shows its title and
// not the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const PassCase& c) {
    return out << c.title;
}

class ChangeDuringThePass : public HostTest, public ::testing::WithParamInterface<PassCase> {};

// Builds the roots E, A and L, lets them settle for a frame, then hooks A so that its next Update
// makes the change. The two frames that follow are traced separately, because a change may act at
// once, at the end of its frame or only in the next one.
TEST_P(ChangeDuringThePass, KeepsTheLifecycleRules) {
    const PassCase& c = GetParam();
    host::SceneBuilder b("S");
    auto& e = b.Object("E");
    b.Add<Recorder>(e);
    auto& a = b.Object("A");
    auto& actor = b.Add<Recorder>(a);
    auto& l = b.Object("L");
    b.Add<Recorder>(l).SetEnabled(!c.startDisabled);
    b.Build();
    // This frame takes the creation, enable and first-frame steps, so the traces below hold only
    // per-frame steps and what the change causes.
    runtime->Step();
    // The hook stays on A in the second frame too. Without this flag the change would be made
    // again there, and the next frame's trace would no longer show how the first change settled.
    bool done = false;
    actor.onStep = [&](Recorder&, const std::string& step) {
        if (step == "Update" && !done) {
            done = true;
            c.change(e, a, l);
        }
    };
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), c.thisFrame) << c.title;
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), c.nextFrame) << c.title;
}

using Obj = host::SceneObject&;

// The result of GetComponent is dereferenced unchecked, so the object must still have a Recorder
// that has not been destroyed.
Recorder& RecorderOf(host::SceneObject& o) {
    return *o.GetComponent<Recorder>();
}

// Disabling runs OnDisable inside the pass, so it stands right after A.Update. Destroying takes
// the component out of the pass at once too, but its OnDisable and OnDestroy come after the last
// LateUpdate. A move leaves the running Update pass as it was and shows from LateUpdate on: with L
// moved first, the frame still ends its updates with L.Update, then goes L.LateUpdate,
// E.LateUpdate, A.LateUpdate.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeDuringThePass,
    ::testing::Values(
        PassCase{"a later component disabled", [](Obj, Obj, Obj l) { RecorderOf(l).SetEnabled(false); },
                 "E.Update A.Update L.OnDisable E.LateUpdate A.LateUpdate",
                 "E.Update A.Update E.LateUpdate A.LateUpdate"},
        PassCase{"an earlier component disabled", [](Obj e, Obj, Obj) { RecorderOf(e).SetEnabled(false); },
                 "E.Update A.Update E.OnDisable L.Update A.LateUpdate L.LateUpdate",
                 "A.Update L.Update A.LateUpdate L.LateUpdate"},
        PassCase{"a later component disabled and enabled again",
                 [](Obj, Obj, Obj l) {
                     // L has already had its Start, so after going off and on it keeps its turn in
                     // the same pass. In the next case L is enabled for the first time and has to
                     // wait for the next frame, where Start comes before its first Update.
                     RecorderOf(l).SetEnabled(false);
                     RecorderOf(l).SetEnabled(true);
                 },
                 "E.Update A.Update L.OnDisable L.OnEnable L.Update E.LateUpdate A.LateUpdate L.LateUpdate",
                 "E.Update A.Update L.Update E.LateUpdate A.LateUpdate L.LateUpdate"},
        PassCase{"a later component enabled for the first time",
                 [](Obj, Obj, Obj l) { RecorderOf(l).SetEnabled(true); },
                 "E.Update A.Update L.OnEnable E.LateUpdate A.LateUpdate",
                 "E.Update A.Update L.Start L.Update E.LateUpdate A.LateUpdate L.LateUpdate", true},
        PassCase{"a later object deactivated", [](Obj, Obj, Obj l) { l.SetActive(false); },
                 "E.Update A.Update L.OnDisable E.LateUpdate A.LateUpdate",
                 "E.Update A.Update E.LateUpdate A.LateUpdate"},
        PassCase{"a later object destroyed", [](Obj, Obj, Obj l) { host::Destroy(&l); },
                 "E.Update A.Update E.LateUpdate A.LateUpdate L.OnDisable L.OnDestroy",
                 "E.Update A.Update E.LateUpdate A.LateUpdate"},
        PassCase{"its own object destroyed", [](Obj, Obj a, Obj) { host::Destroy(&a); },
                 "E.Update A.Update L.Update E.LateUpdate L.LateUpdate A.OnDisable A.OnDestroy",
                 "E.Update L.Update E.LateUpdate L.LateUpdate"},
        PassCase{"a later component destroyed and another added to its object",
                 [](Obj, Obj, Obj l) {
                     // The old recorder is only marked here: its OnDisable and OnDestroy come at
                     // the end of the frame, after the Awake and OnEnable of the one added below.
                     host::Destroy(&RecorderOf(l));
                     auto second = std::make_unique<Recorder>();
                     // The label is set before the recorder joins the object, because Awake and
                     // OnEnable run during AddComponent and would otherwise be traced under
                     // another label.
                     second->label = "L2";
                     l.AddComponent(std::move(second));
                 },
                 "E.Update A.Update L2.Awake L2.OnEnable E.LateUpdate A.LateUpdate L.OnDisable L.OnDestroy",
                 "E.Update A.Update L2.Start L2.Update E.LateUpdate A.LateUpdate L2.LateUpdate"},
        PassCase{"a new root object",
                 [](Obj, Obj, Obj) { host::World::Current().CreateObject("N").AddComponent<Recorder>(); },
                 "E.Update A.Update N.Awake N.OnEnable L.Update E.LateUpdate A.LateUpdate L.LateUpdate",
                 "E.Update A.Update L.Update N.Start N.Update E.LateUpdate A.LateUpdate L.LateUpdate N.LateUpdate"},
        PassCase{
            "a new child of the earlier object",
            [](Obj e, Obj, Obj) { host::World::Current().CreateObject("N", nullptr, &e).AddComponent<Recorder>(); },
            "E.Update A.Update N.Awake N.OnEnable L.Update E.LateUpdate A.LateUpdate L.LateUpdate",
            "E.Update N.Start N.Update A.Update L.Update E.LateUpdate N.LateUpdate A.LateUpdate L.LateUpdate"},
        PassCase{"the later object moved first", [](Obj, Obj, Obj l) { l.SetAsFirstSibling(); },
                 "E.Update A.Update L.Update L.LateUpdate E.LateUpdate A.LateUpdate",
                 "L.Update E.Update A.Update L.LateUpdate E.LateUpdate A.LateUpdate"},
        PassCase{"the earlier object moved under the later one", [](Obj e, Obj, Obj l) { e.SetParent(&l); },
                 "E.Update A.Update L.Update A.LateUpdate L.LateUpdate E.LateUpdate",
                 "A.Update L.Update E.Update A.LateUpdate L.LateUpdate E.LateUpdate"},
        PassCase{"the later object kept alive across scene loads", [](Obj, Obj, Obj l) { host::DontDestroyOnLoad(l); },
                 "E.Update A.Update L.Update E.LateUpdate A.LateUpdate L.LateUpdate",
                 "E.Update A.Update L.Update E.LateUpdate A.LateUpdate L.LateUpdate"},
        PassCase{"the earlier object kept alive across scene loads",
                 [](Obj e, Obj, Obj) { host::DontDestroyOnLoad(e); },
                 "E.Update A.Update L.Update A.LateUpdate L.LateUpdate E.LateUpdate",
                 "A.Update L.Update E.Update A.LateUpdate L.LateUpdate E.LateUpdate"}));

// Every frame makes random changes to a small world; the next frame's per-frame steps must then run in
// the order of a fresh walk of the hierarchy over the components that are active and enabled.
TEST_F(HostTest, PerFrameStepsFollowTheHierarchyThroughManyChanges) {
    // The fixed seed gives the same sequence of changes on each run, so a failing frame number can
    // be reproduced.
    std::mt19937 rng(7);
    // Gives a value from 0 to n - 1. n must not be zero, which is why the loop below handles an
    // empty world before it picks an object.
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    int made = 0;
    // Makes an object with one recorder and, in about one case of three, a second one. For "o5"
    // the second is labelled "o5b", so the trace also shows the order of two components on the
    // same object.
    auto make = [&](host::SceneObject* parent) {
        std::string name = "o" + std::to_string(made++);
        auto& o = host::World::Current().CreateObject(name, nullptr, parent);
        o.AddComponent<Recorder>();
        if (pick(3) == 0)
            o.AddComponent<Recorder>().label = name + "b";
        return &o;
    };
    host::SceneBuilder b("S");
    b.Build();
    for (int i = 0; i < 40; ++i)
        make(nullptr);
    runtime->Step();
    // Collected again before each change, because the change before it may have added objects or
    // taken some away.
    auto objects = [] {
        std::vector<host::SceneObject*> all;
        host::World::Current().ForEachObject(
            [&](host::SceneObject& o) {
                all.push_back(&o);
                return true;
            },
            true);
        return all;
    };
    for (int frame = 0; frame < 200; ++frame) {
        for (int change = 0; change < 4; ++change) {
            auto all = objects();
            if (all.empty()) {
                make(nullptr);
                continue;
            }
            host::SceneObject& o = *all[pick(all.size())];
            // This may be the same object as o, or one below it. The test needs no rule for such a
            // pair: what it expects is read from the world after the changes, whatever became of
            // each request.
            host::SceneObject& other = *all[pick(all.size())];
            switch (pick(8)) {
            case 0:
                make(pick(2) ? &o : nullptr);
                break;
            case 1:
                o.SetActive(!o.ActiveSelf());
                break;
            case 2:
                // The object may have lost its recorders to case 7 in an earlier round, so the
                // result can be null.
                if (auto* r = o.GetComponent<Recorder>())
                    r->SetEnabled(!r->Enabled());
                break;
            case 3:
                // One pick in eight lands here and one in three of those destroys, about one
                // change in 24, so the world is not emptied faster than it is filled.
                if (pick(3) == 0)
                    host::Destroy(&o);
                break;
            case 4:
                o.SetParent(pick(4) == 0 ? nullptr : &other);
                break;
            case 5:
                o.SetSiblingIndex(static_cast<int>(pick(4)));
                break;
            case 6:
                host::Instantiate(o, pick(2) ? o.Parent() : nullptr);
                break;
            case 7:
                if (auto* r = o.GetComponent<Recorder>(); r && pick(2) == 0)
                    host::Destroy(r);
                break;
            }
        }
        runtime->Step(); // the changes' own steps, and the frame in which they settle
        std::vector<std::string> expected;
        // Read before the checked step and with no change in between, so the list and the pass
        // must agree on both the members and their order.
        for (auto* r : host::World::Current().FindAll<Recorder>())
            if (r->IsActiveAndEnabled())
                expected.push_back(r->Label() + ".Update");
        Trace().clear();
        runtime->Step();
        std::vector<std::string> updates;
        // The dot in the suffix matters: "o1.LateUpdate" ends with "Update" but not with
        // ".Update".
        for (auto& t : Trace())
            if (t.ends_with(".Update"))
                updates.push_back(t);
        ASSERT_EQ(Joined(updates), Joined(expected)) << "frame " << frame;
    }
}

// Each round of the pass destroys one object, whose OnDestroy queues the next one. The pass must
// stop after kDestroyRounds rounds with a single error, and the one object still queued must wait
// for the next frame.
TEST_F(HostTest, ADestroyPassThatReachesItsRoundCapSaysSoAndGoesOnNextFrame) {
    host::SceneBuilder b("S");
    auto& first = b.Add<Recorder>(b.Object("Chain"));
    b.Build();
    bool chaining = true;
    // Each destruction step makes and destroys one more object of its kind: a chain that never settles.
    std::function<void(Recorder&, const std::string&)> chain = [&](Recorder&, const std::string& step) {
        if (step != "OnDestroy" || !chaining)
            return;
        auto& next = host::World::Current().CreateObject("Chain");
        next.AddComponent<Recorder>().onStep = chain;
        host::Destroy(&next);
    };
    first.onStep = chain;
    host::Destroy(&first.GetObject());
    host::LogCapture cap;
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "Chain.OnDestroy"), host::World::kDestroyRounds);
    ASSERT_EQ(cap.Count(host::LogLevel::Error), 1u) << cap.Dump();
    EXPECT_EQ(cap.Entries().back().text, "Destruction steps kept destroying more objects for 1000 rounds; 1 object "
                                         "and 0 components wait in the destroy queue for its next pass.");
    // With the flag off, the OnDestroy of the object left over queues nothing more, so the next
    // pass can empty the world.
    chaining = false;
    cap.Clear();
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(Joined(Trace()), "Chain.OnDisable Chain.OnDestroy") << "the one left goes at the next pass";
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 0u) << cap.Dump();
    EXPECT_EQ(host::World::Current().ObjectCount(), 0u);
}

// Many roots go at once: each gets its steps once, and the roots that stay keep their order.
TEST_F(HostTest, DestroyingManyRootsKeepsTheOthersInOrder) {
    constexpr int kRoots = 20000;
    host::SceneBuilder b("S");
    for (int i = 0; i < kRoots; ++i) {
        auto& root = b.Object("r" + std::to_string(i));
        b.Add<Recorder>(root);
        b.Add<Recorder>(b.Object("c" + std::to_string(i), &root));
    }
    b.Build();
    runtime->Step();
    auto roots = b.GetScene().RootObjects();
    // Takes r0, r2 and so on up to r19998, and leaves the odd ones. The objects stay in the scene
    // until the end of the next step.
    for (int i = 0; i < kRoots; i += 2)
        host::Destroy(roots[static_cast<size_t>(i)]);
    Trace().clear();
    runtime->Step();
    size_t disables = std::count_if(Trace().begin(), Trace().end(), [](auto& t) { return t.ends_with(".OnDisable"); });
    size_t destroys = std::count_if(Trace().begin(), Trace().end(), [](auto& t) { return t.ends_with(".OnDestroy"); });
    // 10000 destroyed roots with one child each make 20000 recorders, which happens to equal
    // kRoots.
    EXPECT_EQ(disables, size_t(kRoots));
    EXPECT_EQ(destroys, size_t(kRoots));
    // The 20000 recorders that stay write an Update and a LateUpdate each, so the first 2 * kRoots
    // entries are per-frame steps and destruction starts right after them. c0 takes two entries,
    // OnDisable and OnDestroy, which puts r0.OnDisable at offset 2.
    EXPECT_EQ(Trace()[2 * kRoots + 0], "c0.OnDisable") << "children first";
    EXPECT_EQ(Trace()[2 * kRoots + 2], "r0.OnDisable");
    auto left = b.GetScene().RootObjects();
    ASSERT_EQ(left.size(), size_t(kRoots / 2));
    EXPECT_EQ(left.front()->Name(), "r1");
    EXPECT_EQ(left[1]->Name(), "r3");
    EXPECT_EQ(left.back()->Name(), "r" + std::to_string(kRoots - 1));
    // 10000 roots and their 10000 children are left.
    EXPECT_EQ(host::World::Current().ObjectCount(), size_t(kRoots));
    Trace().clear();
    runtime->Step();
    EXPECT_EQ(Trace()[0], "r1.Update");
    EXPECT_EQ(Trace()[1], "c1.Update");
    EXPECT_EQ(Trace()[2], "r3.Update");

    // Unloading the scene takes the rest, each with its steps.
    Trace().clear();
    // The scene goes during the step below. It still holds 10000 roots with a child each, so
    // kRoots destruction steps are expected once more.
    host::SceneManager::UnloadSceneAsync(&b.GetScene());
    runtime->Step();
    EXPECT_EQ(std::count_if(Trace().begin(), Trace().end(), [](auto& t) { return t.ends_with(".OnDestroy"); }), kRoots);
    EXPECT_EQ(host::World::Current().ObjectCount(), 0u);
}

} // namespace
