/*
 * Gives the node tests a small audio world: a runtime on a fixed clock, clips generated in memory
 * and an audio manager whose players can be queried. The clips reach the manager by name through
 * an asset source, so no sound files are needed. The journal is one list for the whole process:
 * RecordAction appends to it and constructing an AudioWorld empties it, so a test works with one
 * world at a time. A test adds its objects, calls Build(), then runs nodes and steps frames.
 */
#include "AudioNodesFixture.hpp"

#include <cstdint>
#include <cstring>
#include <set>

#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"

namespace AudioNodesTest {

using namespace Wendle::Engine;

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

HOST_REGISTER_COMPONENT(RecordAction, "Test.AudioNodes.RecordAction");

void RecordAction::Perform() {
    Journal().push_back(GetObject().Name() + "@" + std::to_string(host::Clock::FrameCount()));
}

std::string Wav(const std::vector<float>& frames) {
    constexpr uint32_t rate = 16384, perFrame = 1024;
    std::string pcm;
    for (float value : frames)
        for (uint32_t i = 0; i < perFrame; ++i) {
            // The cast cuts towards zero, so 0.5 becomes 16383; values must stay within -1 to 1 to
            // fit 16 bits.
            const auto sample = static_cast<int16_t>(value * 32767);
            pcm.append(reinterpret_cast<const char*>(&sample), 2);
        }
    // Both helpers copy bytes in the machine's own order, which is what WAV expects only on a
    // little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // Sizes are in bytes: four frames give 4 * 1024 * 2 = 8192 of data and a RIFF size of 8228.
    return "RIFF" + u32(uint32_t(36 + pcm.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(pcm.size())) + pcm;
}

namespace {
host::RuntimeOptions Options() {
    host::RuntimeOptions o;
    o.frameDelta = AudioWorld::Dt;
    return o;
}
} // namespace

AudioWorld::AudioWorld() : rt_(Options()), builder_("Main") {
    Journal().clear();
    BookSession::narrationIsAvailable = true;
    // Static storage lets the lambda below read the map without a capture, and keeps it alive
    // after this world is gone.
    static const std::map<std::string, std::string> files = {
        {"a.wav", Wav({0.5f, 0.5f, 0.5f, 0.5f})},
        {"b.wav", Wav({0.5f, 0.5f, 0.5f, 0.5f})},
        {"c.wav", Wav({0.5f, 0.5f, 0.5f, 0.5f})},
        {"long.wav", Wav(std::vector<float>(64, 0.25f))},
        {"hoot.wav", Wav({0.5f, 0.5f, 0, 0, 0, 0, 0.5f, 0.5f})},
    };
    host::AudioAssets::AddSource("test", [](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    manager_ = &builder_.Add<AudioManager>(builder_.Object("Audio Manager"));
}

AudioWorld::~AudioWorld() = default;

int64_t AudioWorld::Frame() const {
    return host::Clock::FrameCount();
}

std::multiset<std::string> AudioWorld::Playing() const {
    std::multiset<std::string> playing;
    for (auto& ref : manager_->audioPlayers)
        if (auto* p = ref.Get(); p && p->IsPlaying() && !p->IsStopping() && p->Clip())
            playing.insert((p->Label ? *p->Label + ":" : std::string()) + p->Clip()->Name());
    return playing;
}

// Searches from the back of the manager's list and, unlike Playing(), accepts a player that is
// stopping; empty when nothing plays.
std::string AudioWorld::NewestClip() const {
    for (auto it = manager_->audioPlayers.rbegin(); it != manager_->audioPlayers.rend(); ++it)
        if (auto* p = it->Get(); p && p->IsPlaying() && p->Clip())
            return p->Clip()->Name();
    return {};
}

} // namespace AudioNodesTest
