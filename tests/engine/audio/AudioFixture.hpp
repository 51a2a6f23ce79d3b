#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/AudioAssets.hpp"
#include "audio/AudioClip.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/graph/Action.hpp"
#include "engine/session/BookSession.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace AudioTest {

// What the node chains did, in order: "NAME@FRAME".
std::vector<std::string>& Journal();

// A node that writes its object's name and the frame into the journal.
class RecordAction : public Wendle::Engine::Action {
public:
    void Perform() override;
};

// A node that asks for narration and continues with itself when it ends: a repeating voice line.
class RepeatNarrationAction : public Wendle::Engine::Action {
public:
    host::AudioClipPtr clip;
    int runs = 0;
    void Perform() override;
};

// The book main scene's audio manager over a mixer with the groups Master, Master/Music, Master/Narration and
// Master/Effects and the snapshots "Normal" and "Narration" (music at 0.25), on a clock of 1/16 s a frame.
// Clips run at 16 Hz, so a clip of n samples lasts n frames.
class AudioFixture : public ::testing::Test {
protected:
    static constexpr double Dt = 1.0 / 16.0;

    AudioFixture();
    ~AudioFixture() override;

    // Builds "Main" with the manager (narration mode set up unless told) and nodes "A" (label "bird"), "B"
    // (no label), "End1", "End2", "End3".
    void Build(bool narrationMode = true, const host::Json& extraFields = host::Json::object());
    static host::AudioClipPtr Clip(int frames, float value = 0.5f, std::string name = "clip");

    Wendle::Engine::AudioPlayer& Player(size_t i) { return *manager->audioPlayers.at(i); }
    RecordAction* End(int i) { return ends[i - 1]; }
    std::shared_ptr<host::AudioMixerGroup> Group(const std::string& path);
    std::shared_ptr<host::AudioMixer> Mixer();
    void Step(int frames = 1) { rt.StepFrames(frames); }
    int64_t Frame() const;
    std::string Ran(const char* name, int64_t frame) const { return std::string(name) + "@" + std::to_string(frame); }

    // A play for `owner` with the given end node; volume 1, pitch 1, no fade, on the effects group.
    void PlayFor(host::Object* owner, host::AudioClipPtr clip, RecordAction* onEnd = nullptr, bool narration = false,
                 bool global = false, float volume = 1.0f, float fadeIn = 0.0f,
                 std::shared_ptr<host::AudioMixerGroup> group = nullptr);

    host::Runtime rt;
    Wendle::Engine::AudioManager* manager = nullptr;
    RecordAction* nodeA = nullptr;
    RecordAction* nodeB = nullptr;
    RecordAction* ends[3] = {};
};

} // namespace AudioTest
