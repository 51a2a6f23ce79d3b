/*
 * Covers two small helpers. A singleton is looked up in the running world and cached, and the
 * lookup has to recover when its object is destroyed. A label store remembers what was removed, so
 * that automatic adding does not bring a label back while an explicit submission does.
 */
#include <gtest/gtest.h>

#include "engine/graph/LabelStore.hpp"
#include "engine/util/Singleton.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace {

class TestManager : public Vask::Util::Singleton<TestManager> {};
HOST_REGISTER_COMPONENT(TestManager, "Test.Manager");

TEST(Singleton, FindsCachesAndSearchesAgainAfterDestruction) {
    host::Runtime rt;
    // A failed lookup must not be cached, or the manager built next would not be found.
    EXPECT_EQ(TestManager::Instance(), nullptr);
    host::SceneBuilder a("A");
    auto& first = a.Add<TestManager>(a.Object("M1"));
    a.Build();
    EXPECT_EQ(TestManager::Instance(), &first);
    host::Destroy(&first.GetObject());
    // The step completes the destruction before a second manager appears.
    rt.Step();
    host::SceneBuilder b("B");
    auto& second = b.Add<TestManager>(b.Object("M2"));
    b.Build();
    EXPECT_EQ(TestManager::Instance(), &second);
}

TEST(Singleton, DontDestroyOnLoadMovesItsObjectToThePersistentScene) {
    host::Runtime rt;
    host::SceneBuilder a("A");
    auto& m = a.Add<TestManager>(a.Object("M"), {{"dontDestroyOnLoad", true}});
    a.Build();
    EXPECT_TRUE(m.GetObject().GetScene()->IsPersistent());
}

TEST(LabelStore, RemovedLabelsAreNotAddedAgainButSubmittedOnesAre) {
    host::Runtime rt;
    host::SceneBuilder b("Book");
    auto& store = b.Add<Wendle::Engine::LabelStore>(b.Object("Labels"));
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.GetLabel(0), "");
    store.TryRemoveLabel("x"); // no list yet: nothing happens
    EXPECT_FALSE(store.removedLabels.has_value());
    store.TryAddLabel("bird");
    store.TryAddLabel("bird");
    EXPECT_EQ(store.Count(), 1);
    store.TryRemoveLabel("bird");
    // Ignored, because the removal above is remembered; SubmitNewlabel overrides that memory.
    store.TryAddLabel("bird");
    EXPECT_FALSE(store.ContainsLabel("bird"));
    store.SubmitNewlabel("bird");
    EXPECT_TRUE(store.ContainsLabel("bird"));
    EXPECT_EQ(store.GetLabel(0), "bird");
    // At this point the stored fields hold the labels alone, with no list of removed ones.
    EXPECT_EQ(host::GetFields(store).dump(), R"({"labels":["bird"]})");
}

} // namespace
