/*
 * Exercises asynchronous scene loading and unloading through the static interface of
 * host::SceneManager. The fixture registers three small in-memory scenes and logs each loaded or
 * unloaded notification with its frame number, while the recorder component in every scene root
 * writes its lifecycle calls to the shared trace. A test issues requests, steps the runtime and
 * compares both logs as joined strings, so the order of requests and the exact number of steps
 * decide the expected text. The last test swaps in a runtime that takes its scenes from a folder
 * on disk.
 */
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Clock.hpp"

using namespace hosttest;

namespace {

class Scenes : public HostTest {
protected:
    // The raw string pieces join around the name: "A" gives one object with id 1 named "ARoot"
    // that carries a Test.Recorder with id 2. The three scenes share the ids 1 and 2, so ids need
    // to be unique only within a scene.
    void SetUp() override {
        HostTest::SetUp();
        for (auto* name : {"A", "B", "C"})
            AddScene(name, R"([{"id": 1, "name": ")" + std::string(name) +
                               R"(Root", "components": [{"id": 2, "type": "Test.Recorder"}]}])");
        // An entry reads "loaded A@1" for an additive load and "loaded C single@3" for a single
        // one. The lambda captures the fixture, whose event list it appends to.
        host::SceneManager::sceneLoaded.Subscribe([this](host::Scene& s, host::LoadSceneMode mode) {
            events.push_back("loaded " + s.Name() + (mode == host::LoadSceneMode::Single ? " single" : "") + "@" +
                             std::to_string(host::Clock::FrameCount()));
        });
        // The scene's name can still be read while this notification runs.
        host::SceneManager::sceneUnloaded.Subscribe([this](host::Scene& s) {
            events.push_back("unloaded " + s.Name() + "@" + std::to_string(host::Clock::FrameCount()));
        });
    }
    // Names come in the order LoadedScenes gives them, separated by blanks; no loaded scene gives
    // an empty string.
    std::string Loaded() {
        std::vector<std::string> names;
        for (auto* s : host::SceneManager::LoadedScenes())
            names.push_back(s->Name());
        return Joined(names);
    }
    // Nothing empties this list during a test, so each later expectation repeats the entries of
    // the earlier frames.
    std::vector<std::string> events;
};

TEST_F(Scenes, AdditiveLoadsCompleteInRequestOrderOnALaterFrame) {
    auto a = host::SceneManager::LoadSceneAsync("A", host::LoadSceneMode::Additive);
    auto b = host::SceneManager::LoadSceneAsync("B", host::LoadSceneMode::Additive);
    std::vector<std::string> completions;
    // Subscribing after the request is early enough, because the operation cannot complete before
    // the next step.
    a->completed.Subscribe([&](host::AsyncOperation&) { completions.push_back("A"); });
    b->completed.Subscribe([&](host::AsyncOperation&) { completions.push_back("B"); });
    EXPECT_FALSE(a->IsDone());
    EXPECT_EQ(Loaded(), "");
    runtime->Step();
    EXPECT_EQ(Joined(events), "loaded A@1 loaded B@1");
    EXPECT_EQ(Joined(completions), "A B");
    EXPECT_EQ(Loaded(), "A B");
    EXPECT_EQ(host::SceneManager::GetActiveScene()->Name(), "A") << "the first scene becomes the active one";
    EXPECT_EQ(a->Progress(), 1.0f);

    // Requested from inside a frame, a load completes on the next one.
    auto c = std::make_shared<std::shared_ptr<host::SceneOperation>>();
    // The outer shared pointer lets the hook hand the operation back to the test: the lambda holds
    // its copy as const, but may still write to what it points to. The check for an empty inner
    // pointer keeps the Update of later frames from requesting C again.
    Comp("ARoot").onStep = [c](Recorder&, const std::string& step) {
        if (step == "Update" && !*c)
            *c = host::SceneManager::LoadSceneAsync("C", host::LoadSceneMode::Additive);
    };
    // Frame 2 runs the Update that makes the request, so the operation exists but is not done;
    // frame 3 completes it, hence "loaded C@3".
    runtime->Step();
    EXPECT_FALSE((*c)->IsDone());
    runtime->Step();
    EXPECT_TRUE((*c)->IsDone());
    EXPECT_EQ(Joined(events), "loaded A@1 loaded B@1 loaded C@3");
}

TEST_F(Scenes, LoadAndUnloadNotificationsInOrder) {
    host::SceneManager::LoadSceneAsync("A", host::LoadSceneMode::Additive);
    runtime->Step();
    // All three requests wait for the same step and are carried out in the order they were made.
    // The unload therefore removes the first A before the reload creates the new one, and a single
    // A is left.
    auto unload = host::SceneManager::UnloadSceneAsync("A");
    auto reload = host::SceneManager::LoadSceneAsync("A", host::LoadSceneMode::Additive);
    auto b = host::SceneManager::LoadSceneAsync("B", host::LoadSceneMode::Additive);
    runtime->Step();
    EXPECT_EQ(Joined(events), "loaded A@1 unloaded A@2 loaded A@2 loaded B@2");
    EXPECT_TRUE(unload->IsDone() && !unload->Failed());
    EXPECT_EQ(Loaded(), "A B");
    // Start and the per-frame calls are filtered out, which leaves creation and teardown. The
    // first A goes through all four calls before its replacement wakes.
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate"}),
              "ARoot.Awake ARoot.OnEnable ARoot.OnDisable ARoot.OnDestroy ARoot.Awake ARoot.OnEnable BRoot.Awake "
              "BRoot.OnEnable");
}

TEST_F(Scenes, ASceneBeingUnloadedNoLongerCountsAsLoaded) {
    // Each Load call steps one frame and adds its scene to those already there, which puts A at
    // frame 1, B at frame 2 and the unload below at frame 3.
    Load("A");
    auto& b = Load("B");
    host::SceneManager::SetActiveScene(&b);
    auto op = host::SceneManager::UnloadSceneAsync(&b);
    // Everything up to the check of the operation runs without a step: the request itself takes B
    // out of the name, path and active-scene lookups, and A becomes active again.
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_EQ(b.State(), host::SceneState::Unloading);
    EXPECT_EQ(host::SceneManager::GetSceneByName("B"), nullptr);
    EXPECT_EQ(host::SceneManager::GetSceneByPath(MemorySceneSource::PathOf("B")), nullptr);
    EXPECT_FALSE(host::SceneManager::IsLoadingOrLoaded("B"));
    EXPECT_EQ(Loaded(), "A");
    EXPECT_EQ(host::SceneManager::GetActiveScene()->Name(), "A");
    EXPECT_EQ(host::World::Current().FindFirst<Recorder>()->GetObject().Name(), "ARoot");
    EXPECT_FALSE(op->IsDone()) << "the unload itself completes on a later frame";
    runtime->Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(Joined(events), "loaded A@1 loaded B@2 unloaded B@3");
}

TEST_F(Scenes, SingleModeLoadReplacesTheLoadedScenes) {
    Load("A");
    Load("B");
    Trace().clear();
    // No mode is passed, so the default applies; the word "single" in the event text below shows
    // which one that is.
    auto c = host::SceneManager::LoadSceneAsync("C");
    runtime->Step();
    EXPECT_EQ(Joined(events), "loaded A@1 loaded B@2 unloaded A@3 unloaded B@3 loaded C single@3");
    EXPECT_EQ(Loaded(), "C");
    EXPECT_EQ(host::SceneManager::GetActiveScene(), c->scene.Get());
    // Both old scenes are disabled and destroyed, in load order, before the new scene's Awake, so
    // the new objects do not meet the old ones.
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate"}),
              "ARoot.OnDisable ARoot.OnDestroy BRoot.OnDisable BRoot.OnDestroy CRoot.Awake CRoot.OnEnable");
}

TEST_F(Scenes, ASecondCopyIsLoadedWithAWarningAndUnloadByNameTakesTheOlder) {
    auto& first = Load("A");
    // The capture starts after the first load, so the warning it finds belongs to the second.
    host::LogCapture cap;
    auto& second = Load("A");
    EXPECT_TRUE(
        cap.Contains(host::LogLevel::Warning, "Scene 'A' is already loaded or loading; a second copy is loaded."));
    EXPECT_NE(&first, &second);
    // The plain reference dangles once the older copy is destroyed. The Ref turns false instead,
    // which makes it the one handle that can be tested after the step.
    host::Ref<host::Scene> older = &first;
    host::SceneManager::UnloadSceneAsync("A");
    runtime->Step();
    EXPECT_FALSE(older);
    EXPECT_EQ(host::SceneManager::GetSceneByName("A"), &second);
}

TEST_F(Scenes, UnloadByHandleNeverFallsBackToAnotherSceneOfTheSameName) {
    auto& old = Load("A");
    // The single load replaces the old copy first; the unload request for it then has nothing to do.
    auto load = host::SceneManager::LoadSceneAsync("A", host::LoadSceneMode::Single);
    // The handle is passed while the old scene still exists; after the step the plain reference
    // must not be used again.
    auto unload = host::SceneManager::UnloadSceneAsync(&old);
    runtime->Step();
    EXPECT_TRUE(unload->IsDone());
    // A fatal check, because the lines after it go through load->scene.
    ASSERT_EQ(Loaded(), "A");
    EXPECT_EQ(host::SceneManager::GetSceneByName("A"), load->scene.Get());

    // The same handle unloaded twice while a second copy is loaded: the copy stays.
    auto& copy = Load("A");
    auto& target = *load->scene;
    // If the second request were resolved by name once the target is gone, it would hit the
    // remaining copy, since both are called "A".
    host::SceneManager::UnloadSceneAsync(&target);
    host::SceneManager::UnloadSceneAsync(&target);
    runtime->Step();
    EXPECT_EQ(host::SceneManager::GetSceneByName("A"), &copy);
}

// Requests for unknown names still return an operation, which fails on the next step. A missing
// scene to load is logged as an error, a missing scene to unload as a warning.
TEST_F(Scenes, MissingScenesFailWithAClearError) {
    host::LogCapture cap;
    auto load = host::SceneManager::LoadSceneAsync("Nowhere");
    auto unload = host::SceneManager::UnloadSceneAsync("Elsewhere");
    runtime->Step();
    EXPECT_TRUE(load->Failed());
    EXPECT_TRUE(cap.Contains(host::LogLevel::Error, "Scene 'Nowhere' couldn't be loaded: it is not among the app's "
                                                    "scenes or those of a loaded source."))
        << cap.Dump();
    EXPECT_TRUE(unload->Failed());
    EXPECT_TRUE(cap.Contains(host::LogLevel::Warning, "Scene 'Elsewhere' is not loaded and cannot be unloaded."));
    // The operation has failed already, so the task made from it is faulted at once, without
    // another step.
    auto task = host::ToTask(load);
    EXPECT_TRUE(task.IsFaulted());
}

TEST_F(Scenes, AnAwaitedLoadResumesAfterTheSceneIsLive) {
    // The lambda captures nothing, so the coroutine does not depend on the closure. Its body runs
    // up to the await as soon as it is called, which places the request before the step.
    auto body = []() -> host::Task<void> {
        auto op = host::SceneManager::LoadSceneAsync("B", host::LoadSceneMode::Additive);
        co_await host::ToTask(op);
        Trace().push_back("awaited, live: " + std::string(op->scene->IsLoaded() ? "yes" : "no"));
    };
    auto t = body();
    runtime->Step();
    // The awaiting code continues within the frame that loads the scene, after the new component's
    // first Update.
    EXPECT_EQ(TraceWithout({"Start", "LateUpdate"}), "BRoot.Awake BRoot.OnEnable BRoot.Update awaited, live: yes");
}

TEST_F(Scenes, AppSceneFolderByNameAndPathOnlyInsideTheFolder) {
    // The old runtime goes first; assigning the new one directly would construct it while the old
    // one still lives.
    runtime.reset();
    host::RuntimeOptions o;
    o.appSceneFolder = std::string(ORLIND_SOURCE_DIR) + "/tests/fixtures/scenes";
    runtime = std::make_unique<host::Runtime>(o);
    auto source = host::FolderSceneSource(o.appSceneFolder);
    auto paths = source.ScenePaths();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], o.appSceneFolder + "/Good.scene.json");
    EXPECT_TRUE(host::SceneManager::FindScene("Good"));
    EXPECT_EQ(host::SceneManager::FindScene(o.appSceneFolder + "/Good.scene.json")->name, "Good");
    // Looking a scene up does not load it, so no recorder exists.
    EXPECT_TRUE(host::FindFirstObjectByType<Recorder>() == nullptr);
    EXPECT_FALSE(host::SceneManager::FindScene("../../../app/scenes/Preload")) << "a name stays inside the folder";
    // This path begins with the folder's own text, so comparing prefixes would not be enough to
    // refuse it.
    EXPECT_FALSE(host::SceneManager::FindScene(o.appSceneFolder + "/../../../app/scenes/Preload.scene.json"));
    // A scene is found by its bare name or by its full path; the file name alone is neither.
    EXPECT_FALSE(host::SceneManager::FindScene("Good.scene.json"));
}

} // namespace
