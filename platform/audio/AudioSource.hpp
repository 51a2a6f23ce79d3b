#pragma once
#include <memory>
#include <span>
#include <vector>

#include "audio/AudioClip.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/AudioMixerRefs.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// Plays a clip on the simulated output. A playing source advances in the frame's audio phase by the
// unscaled frame time times its pitch, so a clip ends between frames, as on a device: the frame after
// its last sample, IsPlaying() reads false. One-shots play on the source beside its own clip, with its
// volume and pitch, and do not count for IsPlaying(). Disabling the source stops it.
class AudioSource : public Component {
public:
    // Serialised: the clip's asset, loaded through AudioAssets at creation.
    AssetRef clipAsset;
    bool playOnAwake = true;

    const AudioClipPtr& Clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);
    // Clamped to [0, 1].
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Clamped to [-3, 3]; a pitch at or below 0 holds the play position.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    std::shared_ptr<AudioMixerGroup> OutputGroup() const { return output_; }
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) { output_ = std::move(group); }

    // The play position in seconds.
    double Time() const { return time_; }
    void SetTime(double seconds);
    bool IsPlaying() const { return playing_; }

    // From the start of the clip; nothing without a clip, or while the source is not active and enabled.
    void Play();
    void Stop();
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    size_t OneShotCount() const { return oneShots_.size(); }

    // The last `out.size()` samples of `channel` that the source played, ending at the play position, times
    // its volume (before the mixer), one-shots included; silence where nothing plays. A mono clip feeds
    // every channel. The output runs at each clip's own sample rate.
    void GetOutputData(std::span<float> out, int channel) const;

    // Moves playing sources on by `seconds` of output time; the audio phase calls it.
    void Advance(double seconds);

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioClipPtr clip;
        float volumeScale;
        double time;
    };
    void Attach();
    static void AddWindow(std::span<float> out, const AudioClip& clip, double time, bool loop, double playedSeconds,
                          float gain, int channel);

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    AudioMixerGroupRef outputRef_;
    std::shared_ptr<AudioMixerGroup> output_;
    double time_ = 0;
    double played_ = 0; // since Play(), across loops
    bool playing_ = false;
    std::vector<OneShot> oneShots_;
};

} // namespace host
