// One frame of 1,000 running animators whose states change by exit time, blends and triggers, against the
// bare loop of their time advance.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/Animator.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace {

constexpr int kAnimators = 1000;

// A walker that idles, walks when its speed is up, blends back, and jumps on a trigger from any state.
const char* kWalker = R"({
  "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Jump", "type": "Trigger"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle",
    "states": [{"name": "Idle", "length": 0.5, "loop": true}, {"name": "Walk", "length": 0.25, "speed": 1.5},
               {"name": "Jump", "length": 0.2}],
    "transitions": [
      {"from": "Idle", "to": "Walk", "exitTime": 1, "conditions": [{"parameter": "Speed", "mode": "Greater",
                                                                     "threshold": 0.5}]},
      {"from": "Walk", "to": "Idle", "exitTime": 1, "duration": 0.1},
      {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]},
      {"from": "Jump", "to": "Idle", "exitTime": 1}]}]})";

void BM_FrameOfRunningAnimators(benchmark::State& state) {
    host::Runtime runtime;
    auto controller = host::AnimatorController::Parse("Walker", kWalker);
    host::SceneBuilder b("Crowd");
    std::vector<host::Animator*> animators;
    for (int i = 0; i < kAnimators; ++i) {
        auto& a = b.Add<host::Animator>(b.Object("Walker " + std::to_string(i)));
        a.SetController(controller);
        animators.push_back(&a);
    }
    b.Build();
    for (int i = 0; i < kAnimators; ++i)
        animators[i]->SetFloat("Speed", (i % 3) * 0.5f);
    runtime.StepFrames(10);
    int frame = 0;
    for (auto _ : state) {
        // A tenth of them jump each frame.
        for (int i = frame % 10; i < kAnimators; i += 10)
            animators[i]->SetTrigger("Jump");
        ++frame;
        runtime.Step();
    }
    state.counters["animators"] = kAnimators;
}
BENCHMARK(BM_FrameOfRunningAnimators)->Unit(benchmark::kMicrosecond);

// The reference: the same number of clocks advanced by a frame in a plain loop.
void BM_BareTimeAdvanceOfAnimators(benchmark::State& state) {
    struct Clock {
        double time = 0;
        float speed = 1;
        float length = 0.5f;
    };
    std::vector<Clock> clocks(kAnimators);
    for (int i = 0; i < kAnimators; ++i)
        clocks[i].speed = 1 + (i % 3) * 0.25f;
    const double delta = 1.0 / 60;
    for (auto _ : state) {
        for (auto& c : clocks) {
            c.time += delta * c.speed / c.length;
            if (c.time >= 1)
                c.time -= 1;
        }
        benchmark::DoNotOptimize(clocks.data());
        benchmark::ClobberMemory();
    }
    state.counters["animators"] = kAnimators;
}
BENCHMARK(BM_BareTimeAdvanceOfAnimators)->Unit(benchmark::kMicrosecond);

} // namespace
