#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "event/Event.hpp"
#include "objects/World.hpp"
#include "tasks/Task.hpp"

namespace host {
namespace files {
class FileWriter;
}

class RuntimeStore;

// The steps of one frame, in order.
enum class FramePhase {
    PollIO,        // web transfers, file loads; finished scene, bundle and asset operations
    Input,         // touches, motion
    Physics,       // fixed steps (after the components' fixed steps)
    Update,        // per-frame steps
    Continuations, // main-thread queue and delays
    FrameTasks,    // component-owned frame tasks
    Animation,     // animators and timelines
    Tweens,
    LateUpdate,
    Layout,
    Audio,
    Render,     // after every other per-frame step: what renderers show is settled here
    EndOfFrame, // destroy queue, preferences
    Count
};

struct RuntimeOptions {
    // Virtual clock step for Step(); the executable may run on the wall clock instead.
    double frameDelta = 1.0 / 60.0;
    double fixedDelta = 0.02;
    std::string appDataFolder;        // preferences and caches; empty keeps preferences in memory
    std::string appSceneFolder;       // the app's own scenes
    std::string appResourcesFolder;   // the app's packaged resources (sprites, settings, templates, fonts, terms)
    std::string packagedAssetsFolder; // files packed with the app at build time (bundles, the commit file)
    uint64_t seed = 12345;
};

// Owns the world and runs frames.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists();

    World& GetWorld() { return *world_; }
    // Writes the stored files (preferences included) off the main thread; quitting waits for it.
    files::FileWriter& Writer() { return *writer_; }
    // The state that lives as long as this runtime (see RuntimeValue).
    RuntimeStore& Store() { return *store_; }
    // The current runtime's store. Without a runtime (a unit test of one piece, a fixture's setup), a store
    // of its own that the next runtime takes over when it starts; a runtime that stops empties both, so
    // nothing of it reaches the next one.
    static RuntimeStore& CurrentStore();
    const RuntimeOptions& Options() const { return options_; }

    // One frame of `delta` seconds (the configured step when omitted).
    void Step(double delta = -1);
    void StepFrames(int frames);
    void StepSeconds(double seconds);
    // Steps until `done` holds; false when it still does not after `maxFrames` frames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000);
    // Runs on the wall clock at `fps` until a limit (negative: none) or Quit(). Returns the frames run.
    int64_t RunWallClock(int64_t maxFrames, double maxSeconds, double fps = 60);

    // True while Step runs a frame; code called between frames (a test, a script line) sees false.
    bool InFrame() const { return inFrame_; }
    // True while RunWallClock runs: frames stand for real time, and nothing may hold one up. On the virtual
    // clock (tests, scripted runs) frames follow each other at once.
    bool OnWallClock() const { return onWallClock_; }

    void Quit() { quitRequested_ = true; }
    // Raises the app-quit notification once (the runtime's end raises it when nobody did) and then stores
    // what its listeners changed.
    void NotifyQuitting();
    bool QuitRequested() const { return quitRequested_; }
    Event<> quitting;

    // Facilities plug their per-frame work into a phase.
    EventToken AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(FramePhase phase, EventToken& token);

    // Completes `source` once `seconds` of scaled (or real) time have passed, and no earlier than next frame.
    void AddTimer(double seconds, bool realtime, TaskCompletionSource<void> source);

private:
    void RunPhase(FramePhase phase);
    void FireTimers();

    struct Timer {
        double due;
        bool realtime;
        int64_t earliestFrame;
        TaskCompletionSource<void> source;
    };
    RuntimeOptions options_;
    std::unique_ptr<files::FileWriter> writer_;
    std::unique_ptr<RuntimeStore> store_;
    std::unique_ptr<World> world_;
    std::array<Event<>, static_cast<size_t>(FramePhase::Count)> hooks_;
    std::vector<Timer> timers_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitRaised_ = false;
    bool inFrame_ = false;
    bool onWallClock_ = false;
};

} // namespace host
