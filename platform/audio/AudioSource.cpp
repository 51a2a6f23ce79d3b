/*
 * Simulates playback by keeping play positions in seconds and computing samples from them on
 * demand. Play and PlayOneShot put a source into a list shared by the current runtime, whose audio
 * phase calls AdvanceAll to move each source on and drop those with nothing left to play.
 * GetOutputData changes no state, so it can be called several times in a frame. Play needs a clip,
 * from Awake or SetClip, before it has any effect.
 */
#include "audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioAssets.hpp"
#include "audio/AudioListener.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"
#include "store/RuntimeValue.hpp"
#include "time/Clock.hpp"

namespace host {

HOST_REGISTER_COMPONENT(AudioSource, "Host.AudioSource");
HOST_REGISTER_COMPONENT(AudioListener, "Host.AudioListener");
// The names of the first titles' scenes, which stored bundles still carry.
HOST_REGISTER_FORMER_NAME(AudioSource, "host.AudioSource");
HOST_REGISTER_FORMER_NAME(AudioListener, "host.AudioListener");

namespace {
// The sources with something to play, advanced once a frame in the audio phase of the runtime that
// installed the step. A runtime that goes removes its step, and the next one installs it again.
struct Output {
    std::vector<Ref<AudioSource>> sources;
    Runtime* runtime = nullptr;
    EventToken step;
    EventToken quitting;
};
Output& Out() {
    static const RuntimeValue<Output> out;
    return out.Value();
}

void AdvanceAll() {
    auto& sources = Out().sources;
    std::vector<Ref<AudioSource>> running = sources; // a source may be stopped or destroyed meanwhile
    double seconds = Clock::UnscaledDeltaTime();
    for (auto& ref : running)
        if (auto* source = ref.Get())
            source->Advance(seconds);
    // Works on the live list, not the copy, so a source that started during the loop stays in. One
    // that ended in this frame leaves now, and its next play attaches it again.
    std::erase_if(sources, [](const Ref<AudioSource>& r) {
        auto* s = r.Get();
        return !s || (!s->IsPlaying() && s->OneShotCount() == 0);
    });
}

// Installs the audio step once for each runtime and does nothing while there is none. The list is
// emptied first, because its entries come from the previous runtime.
void EnsureStep() {
    auto& out = Out();
    if (!Runtime::Exists() || out.runtime == &Runtime::Current())
        return;
    Runtime& runtime = Runtime::Current();
    out.sources.clear();
    out.runtime = &runtime;
    out.step = runtime.AddHook(FramePhase::Audio, AdvanceAll);
    out.quitting = runtime.quitting.Subscribe([&runtime] {
        auto& o = Out();
        runtime.RemoveHook(FramePhase::Audio, o.step);
        runtime.quitting.Unsubscribe(o.quitting);
        o.sources.clear();
        // Without this, a later runtime created at the same address would be taken for this one
        // and get no step.
        o.runtime = nullptr;
    });
}
} // namespace

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", clipAsset);
    v.Field("volume", volume_);
    v.Field("pitch", pitch_);
    v.Field("loop", loop_);
    v.Field("playOnAwake", playOnAwake);
    v.Field("outputAudioMixerGroup", outputRef_);
    // Reading writes straight into the fields, so the values go through the setters to be brought
    // into range: a stored volume of 1.5 becomes 1.
    if (v.Reading()) {
        SetVolume(volume_);
        SetPitch(pitch_);
    }
}

// A clip or group already set in code is kept. A failed load is logged instead of thrown, and what
// could not be loaded stays null.
void AudioSource::Awake() {
    try {
        if (clipAsset.IsSet() && !clip_)
            clip_ = AudioAssets::LoadClip(clipAsset.path);
        if (outputRef_.IsSet() && !output_)
            output_ = outputRef_.Get();
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + " (audio source on '" + GetObject().Name() + "')");
    }
}

// A source that plays on awake starts whenever it becomes active and enabled.
void AudioSource::OnEnable() {
    // A source that is already playing is not sent back to the start.
    if (playOnAwake && !playing_)
        Play();
}

void AudioSource::OnDisable() {
    // Stop leaves one-shots running, so they are cleared separately.
    Stop();
    oneShots_.clear();
}

void AudioSource::OnDestroy() {
    playing_ = false;
    oneShots_.clear();
}

// A playing source goes on in the new clip from the same position, cut to its length: at 5
// seconds, a change to a 3-second clip moves it to 3. The clip is assigned first because SetTime
// reads its length.
void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    if (!clip_)
        Stop();
    else
        SetTime(time_);
}

void AudioSource::SetVolume(float volume) {
    // Clamping would let NaN through, so a non-finite volume becomes silence; a non-finite pitch,
    // below, becomes normal speed.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, -3.0f, 3.0f) : 1.0f;
}

// Without a clip the length is 0, so the position can only be 0.
void AudioSource::SetTime(double seconds) {
    double length = clip_ ? clip_->Length() : 0.0;
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
}

int64_t AudioSource::TimeSamples() const {
    return clip_ ? static_cast<int64_t>(std::floor(time_ * clip_->Frequency())) : 0;
}

// A source is listed once however often it is started; a second entry would advance it twice a
// frame.
void AudioSource::Attach() {
    EnsureStep();
    auto& sources = Out().sources;
    if (std::find(sources.begin(), sources.end(), Ref<AudioSource>(this)) == sources.end())
        sources.emplace_back(this);
}

// Calling this on a playing source restarts it. One-shots are not touched.
void AudioSource::Play() {
    if (!clip_ || !IsActiveAndEnabled())
        return;
    time_ = 0;
    played_ = 0;
    playing_ = true;
    Attach();
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled())
        return;
    // The scale has no upper limit, so a one-shot may be louder than the source's own volume;
    // negative or non-finite scales make it silent.
    oneShots_.push_back(OneShot{std::move(clip), std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f, 0});
    Attach();
}

void AudioSource::Advance(double seconds) {
    // Position moves in clip seconds: 0.02 seconds at pitch 2 is a step of 0.04. A negative pitch
    // gives 0, so nothing moves or ends.
    double step = seconds * std::max(pitch_, 0.0f);
    if (playing_ && clip_) {
        double length = clip_->Length();
        time_ += step;
        played_ += step;
        if (time_ >= length) {
            // The remainder keeps the overshoot, so a 2-second loop that reaches 2.03 goes on at
            // 0.03. A clip of length 0 stops even when looping, as there is nothing to wrap
            // around.
            if (loop_ && length > 0) {
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (auto& shot : oneShots_)
        shot.time += step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->Length(); });
}

// Adds one clip's part of the window to what is already in `out`. The window ends at `time`, and
// out[i] corresponds to clip frame first + i.
void AudioSource::AddWindow(std::span<float> out, const AudioClip& clip, double time, bool loop, double playedSeconds,
                            float gain, int channel) {
    const int64_t frames = clip.Samples();
    if (frames == 0 || gain == 0.0f || out.empty())
        return;
    const int channels = clip.Channels();
    // Points at the wanted channel in the first frame; from there, each step of `channels` is one
    // frame. A channel the clip lacks falls back to its last one.
    const float* data = clip.Data().data() + std::min(channel, channels - 1);
    const int64_t count = static_cast<int64_t>(out.size());
    // At 1 second of a 48000 Hz clip, a window of 1024 starts at frame 46976. Near the start of
    // the clip the result is negative.
    const int64_t first = static_cast<int64_t>(std::floor(time * clip.Frequency())) - count;
    if (loop) {
        // Walk the clip from the window's first frame, wrapping at its end; before the play began it is silent.
        const int64_t played = static_cast<int64_t>(std::floor(playedSeconds * clip.Frequency()));
        // With 300 frames played and a window of 1024, the first 724 values stay silent.
        const int64_t skip = std::clamp<int64_t>(count - played, 0, count);
        // The remainder of a negative number is negative, hence the second step. At frame 200 of a
        // 1000-frame loop, after 1200 frames played, first is -824 and the walk starts at frame
        // 176.
        int64_t frame = (((first + skip) % frames) + frames) % frames;
        for (int64_t i = skip; i < count; ++i) {
            out[static_cast<size_t>(i)] += gain * data[frame * channels];
            if (++frame == frames)
                frame = 0;
        }
        return;
    }
    // Only the part of the window that lies inside the clip sounds.
    const int64_t from = std::max<int64_t>(first, 0), to = std::min(first + count, frames);
    // If the clip started 300 frames ago, first is -724 and frame 0 lands in out[724]. The loop
    // does not run when window and clip do not overlap.
    for (int64_t frame = from; frame < to; ++frame)
        out[static_cast<size_t>(frame - first)] += gain * data[frame * channels];
}

void AudioSource::GetOutputData(std::span<float> out, int channel) const {
    // AddWindow only adds, so the buffer must start at zero. The sum is not clamped and may leave
    // [-1, 1] when several sounds overlap.
    std::fill(out.begin(), out.end(), 0.0f);
    if (channel < 0 || channel >= AudioClip::MaxChannels)
        return;
    if (playing_ && clip_)
        AddWindow(out, *clip_, time_, loop_, played_, volume_, channel);
    for (const auto& shot : oneShots_)
        AddWindow(out, *shot.clip, shot.time, false, shot.time, volume_ * shot.volumeScale, channel);
}

} // namespace host
