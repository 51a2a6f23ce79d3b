/*
 * Sets up the world the audio tests share: a fixed clock, a mixer served from memory, one audio
 * manager and a few nodes that log when they run. Tests start sounds through PlayFor, step frames,
 * and then compare the journal with the frames they expect. The journal and the session flags are
 * static, so the constructor resets them for each test. Build must run before anything that uses
 * the manager or the nodes.
 */
#include "AudioFixture.hpp"

#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"

namespace AudioTest {

using namespace Wendle::Engine;

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

HOST_REGISTER_COMPONENT(RecordAction, "Test.Audio.RecordAction");
HOST_REGISTER_COMPONENT(RepeatNarrationAction, "Test.Audio.RepeatNarrationAction");

void RecordAction::Perform() {
    Journal().push_back(GetObject().Name() + "@" + std::to_string(host::Clock::FrameCount()));
}

void RepeatNarrationAction::Perform() {
    ++runs;
    // The node is both the owner and the end action, so the end of a play calls Perform again.
    // With narration off this would recurse without end if the end action ran inside Play.
    AudioManager::Play(clip, false, 1, 1, 0, this, this, host::Ref<Action>(this), false, true, nullptr);
}

namespace {
const char* kMixer = R"({"groups": ["Master", "Master/Music", "Master/Narration", "Master/Effects"],
  "snapshots": [{"name": "Normal"}, {"name": "Narration", "volumes": {"Master/Music": 0.25}}]})";

host::RuntimeOptions Options() {
    host::RuntimeOptions o;
    // A sixteenth is exact in binary, so summed frame times carry no rounding error and tests can
    // name the exact frame where a fade ends.
    o.frameDelta = 1.0 / 16.0;
    return o;
}
} // namespace

AudioFixture::AudioFixture() : rt(Options()) {
    Journal().clear();
    BookSession::narrationIsAvailable = true;
    // Answers for one file name. Any other path gives nullopt, which a test uses to provoke a "not
    // found" error.
    host::AudioAssets::AddSource("test", [](const std::string& path) -> std::optional<std::string> {
        if (path == "Book.mixer.json")
            return std::string(kMixer);
        return std::nullopt;
    });
}

AudioFixture::~AudioFixture() = default;

void AudioFixture::Build(bool narrationMode, const host::Json& extraFields) {
    // A test may build more than once. The old manager is destroyed and a frame run before the
    // instance is reset, so the new manager does not meet its predecessor.
    if (manager) {
        host::Destroy(&manager->GetObject());
        rt.Step();
        AudioManager::ResetInstance();
    }
    host::Json fields = host::Json::object();
    auto mixer = host::Json{{"asset", "Book.mixer.json"}};
    if (narrationMode) {
        fields["narrationGroup"] = {{"mixer", mixer}, {"path", "Master/Narration"}};
        fields["narrationSnapshot"] = {{"mixer", mixer}, {"name", "Narration"}};
        fields["normalSnapshot"] = {{"mixer", mixer}, {"name", "Normal"}};
    }
    // Copied last, so a test's own field replaces a default of the same name.
    for (auto& [k, v] : extraFields.items())
        fields[k] = v;
    host::SceneBuilder b("Main");
    manager = &b.Add<AudioManager>(b.Object("Audio Manager"), fields);
    nodeA = &b.Add<RecordAction>(b.Object("A"), {{"label", "bird"}});
    nodeB = &b.Add<RecordAction>(b.Object("B"));
    for (int i = 0; i < 3; ++i)
        ends[i] = &b.Add<RecordAction>(b.Object("End" + std::to_string(i + 1)));
    b.Build();
}

host::AudioClipPtr AudioFixture::Clip(int frames, float value, std::string name) {
    // One channel at 16 Hz: 8 samples last 8/16 = 0.5 s, which is 8 frames.
    return host::AudioClip::FromSamples(std::move(name), 16, 1, std::vector<float>(size_t(frames), value));
}

std::shared_ptr<host::AudioMixer> AudioFixture::Mixer() {
    // Tests read volumes and snapshots here that the manager has changed, so this has to yield the
    // same mixer object the manager uses.
    return host::AudioAssets::LoadMixer("Book.mixer.json");
}
std::shared_ptr<host::AudioMixerGroup> AudioFixture::Group(const std::string& path) {
    return Mixer()->FindGroup(path);
}

int64_t AudioFixture::Frame() const {
    return host::Clock::FrameCount();
}

void AudioFixture::PlayFor(host::Object* owner, host::AudioClipPtr clip, RecordAction* onEnd, bool narration,
                           bool global, float volume, float fadeIn, std::shared_ptr<host::AudioMixerGroup> group) {
    // Without a group the request names the effects group; a narration play is still moved to the
    // narration group when that mode is set up.
    AudioManager::Play(std::move(clip), false, volume, 1.0f, fadeIn, owner, nullptr, host::Ref<Action>(onEnd), global,
                       narration, group ? group : Group("Master/Effects"));
}

} // namespace AudioTest
