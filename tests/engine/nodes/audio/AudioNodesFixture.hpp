#pragma once
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioAssets.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/graph/Action.hpp"
#include "engine/session/BookSession.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace AudioNodesTest {

// What the node chains did, in order: "NAME@FRAME".
std::vector<std::string>& Journal();

class RecordAction : public Wendle::Engine::Action {
public:
    void Perform() override;
};

// A mono 16-bit WAV file at 16384 Hz: one frame of the test clock (1/16 s) is 1024 samples, the length of
// the output window that level meters read. `frames` holds the value of each frame's samples.
std::string Wav(const std::vector<float>& frames);

// A runtime on a clock of 1/16 s a frame with the clips "a.wav", "b.wav", "c.wav" (4 frames each at 0.5),
// "long.wav" (64 frames) and "hoot.wav" (2 loud frames, 4 silent, 2 loud), and the book's audio manager
// in "Main", built by Build() with the objects the test added before.
class AudioWorld {
public:
    static constexpr double Dt = 1.0 / 16.0;

    AudioWorld();
    ~AudioWorld();

    host::SceneObject& Object(const std::string& name) { return builder_.Object(name); }
    template <class T> T& Add(host::SceneObject& object, const host::Json& fields = host::Json::object()) {
        return builder_.Add<T>(object, fields);
    }
    void Build() { builder_.Build(); }
    void Step(int frames = 1) { rt_.StepFrames(frames); }
    int64_t Frame() const;

    Wendle::Engine::AudioManager& Manager() { return *manager_; }
    // The clip names of the players that play now, each with its label when it has one ("music:long.wav").
    std::multiset<std::string> Playing() const;
    // The clip of the newest player that plays now.
    std::string NewestClip() const;

private:
    host::Runtime rt_;
    host::SceneBuilder builder_;
    Wendle::Engine::AudioManager* manager_ = nullptr;
};

} // namespace AudioNodesTest
