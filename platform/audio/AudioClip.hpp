#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A file that is not a readable WAV, Ogg Vorbis or FLAC file; the message names the file.
class AudioDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoded audio: interleaved float samples in [-1, 1] at the clip's own sample rate.
class AudioClip {
public:
    // Refusal limits for outside files: channels, sample rate, and decoded sample values in all (2^24 values,
    // about six minutes of mono or three of stereo at 44.1 kHz), so that no header can ask for a huge buffer.
    static constexpr int MaxChannels = 8;
    static constexpr int MaxSampleRate = 384000;
    static constexpr int64_t MaxSampleValues = int64_t{1} << 24;

    // Decodes a whole file held in memory; `name` names it in errors. Throws AudioDecodeError.
    static std::shared_ptr<const AudioClip> Decode(std::string name, std::string_view bytes);
    // A clip made in code (tones in tests); `interleaved` holds frames x channels values.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<float> interleaved);

    const std::string& Name() const { return name_; }
    int Frequency() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Length in sample frames and in seconds.
    int64_t Samples() const { return frames_; }
    double Length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
    const std::vector<float>& Data() const { return data_; }
    // One sample; 0 outside the clip.
    float Sample(int64_t frame, int channel) const;

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> data);
    std::string name_;
    int sampleRate_;
    int channels_;
    int64_t frames_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace host
