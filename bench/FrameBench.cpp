// The host's frame loop against a bare loop of the same virtual calls, and the unload of many roots.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Opens the per-frame steps to the bare loop; the frame calls them through the host as usual.
class Steps : public host::Component {
public:
    using host::Component::FixedUpdate;
    using host::Component::LateUpdate;
    using host::Component::Update;
};

// A per-frame component with a little state, like most of the app's.
class Stepper : public Steps {
public:
    double angle = 0;
    float speed = 0.5f;

protected:
    void Update() override { angle += speed; }
};
HOST_REGISTER_COMPONENT(Stepper, "Bench.Stepper");

// Roots of 100 objects each (a root and 99 children), every object with a Stepper.
void BuildObjects(int count) {
    host::SceneBuilder b("Frame");
    host::SceneObject* root = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0)
            root = &b.Object("Root " + std::to_string(i));
        b.Add<Stepper>(i % 100 == 0 ? *root : b.Object("Object " + std::to_string(i), root));
    }
    b.Build();
}

double Nanoseconds(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// One frame (one fixed step, the per-frame and late steps of every component, and the rest of the frame)
// against the same components' fixed, per-frame and late steps called in a loop over a flat array, timed
// in turns. "ratio" is the frame's time over the bare loop's.
void BM_FrameOverBareLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    host::RuntimeOptions options;
    options.fixedDelta = options.frameDelta; // one fixed step a frame
    host::Runtime rt(options);
    BuildObjects(count);
    rt.Step();
    std::vector<Steps*> flat;
    for (auto* s : host::World::Current().FindAll<Stepper>())
        flat.push_back(s);
    auto bare = [&flat] {
        for (auto* s : flat)
            s->FixedUpdate();
        for (auto* s : flat)
            s->Update();
        for (auto* s : flat)
            s->LateUpdate();
    };
    Clock::duration frames{}, loops{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        rt.Step();
        auto t1 = Clock::now();
        state.PauseTiming();
        auto t2 = Clock::now();
        bare();
        auto t3 = Clock::now();
        benchmark::DoNotOptimize(flat.front());
        state.ResumeTiming();
        frames += t1 - t0;
        loops += t3 - t2;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["frame_ns_per_object"] = Nanoseconds(frames) / n / count;
    state.counters["bare_ns_per_object"] = Nanoseconds(loops) / n / count;
    state.counters["ratio"] = Nanoseconds(frames) / Nanoseconds(loops);
    if (flat.size() != static_cast<size_t>(count))
        state.SkipWithError("not every component was found");
}
BENCHMARK(BM_FrameOverBareLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Unloading a scene of root objects, each with a running component: its disable and destruction steps and
// the freeing. "ns_per_root" stays flat as the count grows when the unload is linear.
void BM_UnloadRoots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    host::Runtime rt;
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        host::SceneBuilder b("Roots");
        for (int i = 0; i < count; ++i)
            b.Add<Stepper>(b.Object("Root " + std::to_string(i)));
        auto& scene = b.Build();
        rt.Step();
        state.ResumeTiming();
        auto t0 = Clock::now();
        auto removed = host::World::Current().RemoveScene(scene);
        spent += Clock::now() - t0;
        state.PauseTiming();
        removed.reset();
        rt.Step();
        state.ResumeTiming();
    }
    state.counters["ns_per_root"] = Nanoseconds(spent) / static_cast<double>(state.iterations()) / count;
}
BENCHMARK(BM_UnloadRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
