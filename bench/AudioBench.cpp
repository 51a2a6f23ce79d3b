// One frame of the book's audio with 64 playing players, and a level meter's read of their output data.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/AudioClip.hpp"
#include "audio/AudioSettings.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/session/BookSession.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace {

using Wendle::Engine::AudioManager;

constexpr int kPlayers = 64;

struct AudioWorld {
    host::Runtime rt;
    AudioManager* manager = nullptr;
    host::SceneObject* element = nullptr;

    AudioWorld() {
        host::SceneBuilder b("Main");
        manager = &b.Add<AudioManager>(b.Object("Audio Manager"));
        element = &b.Object("Element");
        b.Build();
        // A one-minute looping tone at 8 kHz, so that no player ends during the run.
        std::vector<float> samples(8000 * 60, 0.25f);
        auto clip = host::AudioClip::FromSamples("tone", 8000, 1, std::move(samples));
        for (int i = 0; i < kPlayers; ++i)
            AudioManager::Play(clip, true, 0.8f, 1.0f, 0.5f, element, nullptr, {}, false, false, nullptr);
    }
};

// A whole frame of the scene: the players' fades and end checks, the manager's sweep and the sources' advance.
void BM_AudioFrame64Players(benchmark::State& state) {
    AudioWorld world;
    for (auto _ : state)
        world.rt.Step();
    state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_AudioFrame64Players);

// The element's summed output over one DSP buffer, as a level meter reads it every frame.
void BM_OutputData64Players(benchmark::State& state) {
    AudioWorld world;
    world.rt.StepFrames(2);
    std::vector<float> buffer(host::AudioSettings::DspBufferLength);
    for (auto _ : state) {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        AudioManager::GetOutputData(world.element, buffer, 0);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_OutputData64Players);

} // namespace
