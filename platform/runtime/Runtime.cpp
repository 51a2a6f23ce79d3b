#include "runtime/Runtime.hpp"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

#include "files/FileWriter.hpp"
#include "files/UnfinishedDownloads.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/AppStart.hpp"
#include "scenes/SceneManager.hpp"
#include "store/RuntimeStore.hpp"
#include "time/Clock.hpp"
#include "time/Random.hpp"

namespace host {
namespace {
Runtime* g_runtime = nullptr;

// What is set with no runtime (a test's setup before it starts one); the next runtime takes it over.
std::unique_ptr<RuntimeStore>& DetachedStore() {
    static std::unique_ptr<RuntimeStore> store = std::make_unique<RuntimeStore>();
    return store;
}
} // namespace

RuntimeStore& Runtime::CurrentStore() {
    return g_runtime ? *g_runtime->store_ : *DetachedStore();
}
RuntimeStore& RuntimeStore::Current() {
    return Runtime::CurrentStore();
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), writer_(std::make_unique<files::FileWriter>()) {
    if (g_runtime)
        throw std::logic_error("Only one host::Runtime may exist at a time.");
    store_ = std::move(DetachedStore());
    DetachedStore() = std::make_unique<RuntimeStore>();
    g_runtime = this;
    Random::Seed(options_.seed);
    SceneManager::SetAppSceneFolder(options_.appSceneFolder);
    if (!options_.appDataFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.appDataFolder, ec);
        // No transfer of this run has started yet: what looks like one was left by a run that was killed.
        RemoveUnfinishedDownloads(options_.appDataFolder);
        Prefs::Open((std::filesystem::path(options_.appDataFolder) / "prefs.json").string(), writer_.get());
    } else {
        Prefs::Open("", writer_.get());
    }
    world_ = std::make_unique<World>();
    // The app's start hooks run before any scene can load.
    AppStart::RunHooks();
}

void Runtime::NotifyQuitting() {
    if (quitRaised_)
        return;
    quitRaised_ = true;
    quitting.Raise();
    // What the quit notification's listeners stored is on disk before the app goes on quitting.
    Prefs::SaveIfChanged();
    writer_->WaitAll();
}

Runtime::~Runtime() {
    NotifyQuitting();
    // The world goes first: disable and destruction steps may still set preferences, which the close saves.
    world_.reset();
    Prefs::Close();
    writer_->WaitAll();
    timers_.clear();
    // Suspended tasks end before the state they may reach goes.
    MainThread::Clear();
    MainThread::DestroyAllFrames();
    MainThread::Clear();
    // The facilities' state (the clock, the main-thread queue, preferences, loaded bundles, scene loads and
    // sources, shaders, the device, ...), the engine's and the app's go with the runtime, the latest made first.
    store_->Clear();
    g_runtime = nullptr;
    DetachedStore()->Clear();
}

Runtime& Runtime::Current() {
    if (!g_runtime)
        throw std::logic_error("There is no host::Runtime.");
    return *g_runtime;
}
bool Runtime::Exists() {
    return g_runtime != nullptr;
}

EventToken Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    return hooks_[static_cast<size_t>(phase)].Subscribe(std::move(hook));
}
void Runtime::RemoveHook(FramePhase phase, EventToken& token) {
    hooks_[static_cast<size_t>(phase)].Unsubscribe(token);
}

void Runtime::AddTimer(double seconds, bool realtime, TaskCompletionSource<void> source) {
    double now = realtime ? Clock::RealtimeSinceStartup() : Clock::Time();
    timers_.push_back(Timer{now + seconds, realtime, Clock::FrameCount() + 1, std::move(source)});
}

void Runtime::FireTimers() {
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        double now = it->realtime ? Clock::RealtimeSinceStartup() : Clock::Time();
        if (Clock::FrameCount() >= it->earliestFrame && now >= it->due - 1e-9) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due)
        t.source.TrySetResult();
}

void Runtime::RunPhase(FramePhase phase) {
    hooks_[static_cast<size_t>(phase)].Raise();
}

void Runtime::Step(double delta) {
    if (delta < 0)
        delta = options_.frameDelta;
    Clock::Advance(delta);
    World& w = *world_;
    struct FrameScope {
        bool& flag;
        explicit FrameScope(bool& f) : flag(f) { flag = true; }
        ~FrameScope() { flag = false; }
    } scope(inFrame_);

    writer_->Collect();
    SceneManager::Process();
    RunPhase(FramePhase::PollIO);
    RunPhase(FramePhase::Input);

    fixedAccumulator_ += Clock::DeltaTime();
    for (int steps = 0; fixedAccumulator_ >= options_.fixedDelta - 1e-9 && steps < 8; ++steps) {
        fixedAccumulator_ -= options_.fixedDelta;
        w.RunFixedUpdate();
        RunPhase(FramePhase::Physics);
    }
    if (fixedAccumulator_ > options_.fixedDelta)
        fixedAccumulator_ = 0;

    w.RunUpdate();
    RunPhase(FramePhase::Update);

    FireTimers();
    MainThread::Drain();
    RunPhase(FramePhase::Continuations);

    w.RunFrameTasks(Clock::FrameCount());
    RunPhase(FramePhase::FrameTasks);
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Tweens);
    w.RunLateUpdate();
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Layout);
    RunPhase(FramePhase::Audio);
    RunPhase(FramePhase::Render);

    RunPhase(FramePhase::EndOfFrame);
    w.ProcessDestroyQueue();
    Prefs::SaveIfChanged();
}

void Runtime::StepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i)
        Step();
}

void Runtime::StepSeconds(double seconds) {
    // Counted in 64 bits and saturated: a long wait on a small step never overflows into no wait at all.
    double frames = std::ceil(seconds / options_.frameDelta - 1e-9);
    int64_t count = !(frames > 0)      ? 0
                    : frames >= 9.2e18 ? std::numeric_limits<int64_t>::max()
                                       : static_cast<int64_t>(frames);
    for (int64_t i = 0; i < count && !quitRequested_; ++i)
        Step();
}

bool Runtime::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Step();
    }
    return done();
}

int64_t Runtime::RunWallClock(int64_t maxFrames, double maxSeconds, double fps) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto last = start;
    auto frameTime = std::chrono::duration<double>(1.0 / fps);
    int64_t frames = 0;
    auto timeUp = [&](clock::time_point at) {
        return maxSeconds >= 0 && std::chrono::duration<double>(at - start).count() >= maxSeconds;
    };
    auto more = [&] { return !quitRequested_ && !(maxFrames >= 0 && frames >= maxFrames); };
    struct WallClock {
        bool& on;
        explicit WallClock(bool& flag) : on(flag) { on = true; }
        ~WallClock() { on = false; }
    } wallClock(onWallClock_);
    while (more() && !timeUp(clock::now())) {
        auto now = clock::now();
        double delta = frames == 0 ? 1.0 / fps : std::chrono::duration<double>(now - last).count();
        last = now;
        Step(delta);
        ++frames;
        // The run ends with its last frame: no wait for a frame that will not come.
        auto next = now + std::chrono::duration_cast<clock::duration>(frameTime);
        if (!more() || timeUp(next))
            break;
        std::this_thread::sleep_until(next);
    }
    return frames;
}

// Task helpers that need the frame loop.
Task<void> NextFrame() {
    TaskCompletionSource<void> source;
    Runtime::Current().AddTimer(0, false, source);
    return source.GetTask();
}
Task<void> Delay(double seconds) {
    TaskCompletionSource<void> source;
    Runtime::Current().AddTimer(seconds, false, source);
    return source.GetTask();
}
Task<void> DelayRealtime(double seconds) {
    TaskCompletionSource<void> source;
    Runtime::Current().AddTimer(seconds, true, source);
    return source.GetTask();
}

} // namespace host
