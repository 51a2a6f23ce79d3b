/*
 * Lets libsndfile write to a string through five callbacks that share one MemoryWriter, passed to
 * them as an untyped pointer. EncodeTone computes the samples with Tone, writes them through this
 * sink and returns the bytes once the file is closed. Tests also call Tone directly to get the
 * expected samples for a decoded clip.
 */
#pragma once
// Audio files for the tests, written in memory with libsndfile: sine tones, nothing recorded.
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace audiotest {

// `position` is the shared read and write offset. It may lie beyond the end of `bytes` after a
// seek, but not before the start.
struct MemoryWriter {
    std::string bytes;
    sf_count_t position = 0;
};

inline sf_count_t WLength(void* u) {
    return static_cast<sf_count_t>(static_cast<MemoryWriter*>(u)->bytes.size());
}
inline sf_count_t WSeek(sf_count_t offset, int whence, void* u) {
    auto* w = static_cast<MemoryWriter*>(u);
    // Anything other than SEEK_SET and SEEK_CUR counts from the end: with 100 bytes, an offset of
    // -10 gives 90.
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? w->position : WLength(u);
    if (base + offset < 0)
        return -1;
    w->position = base + offset;
    return w->position;
}
inline sf_count_t WRead(void* out, sf_count_t n, void* u) {
    auto* w = static_cast<MemoryWriter*>(u);
    sf_count_t left = WLength(u) - w->position;
    // Shortens the read to what is left; a position past the end would make that negative, so it
    // counts as zero.
    if (n > left)
        n = left < 0 ? 0 : left;
    std::memcpy(out, w->bytes.data() + w->position, static_cast<size_t>(n));
    w->position += n;
    return n;
}
inline sf_count_t WWrite(const void* in, sf_count_t n, void* u) {
    auto* w = static_cast<MemoryWriter*>(u);
    size_t end = static_cast<size_t>(w->position + n);
    // Grows the string but does not shrink it, because the encoder also seeks back to rewrite
    // header fields. A gap left by a seek is filled with zeros.
    if (w->bytes.size() < end)
        w->bytes.resize(end);
    std::memcpy(w->bytes.data() + w->position, in, static_cast<size_t>(n));
    w->position += n;
    return n;
}
inline sf_count_t WTell(void* u) {
    return static_cast<MemoryWriter*>(u)->position;
}

// A tone of `frames` frames: channel c is a sine of 100 * (c + 1) Hz at half amplitude.
inline std::vector<float> Tone(int64_t frames, int rate, int channels) {
    // Samples are interleaved by frame: channel 1 of frame 3 in a stereo tone is at index 3 * 2 +
    // 1 = 7.
    std::vector<float> s(static_cast<size_t>(frames * channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i * channels + c)] =
                0.5f * static_cast<float>(std::sin(2 * M_PI * 100.0 * (c + 1) * static_cast<double>(i) / rate));
    return s;
}

// A whole file of the given libsndfile format (SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_OGG | ...).
inline std::string EncodeTone(int format, int64_t frames, int rate, int channels) {
    MemoryWriter w;
    // The order of the callbacks is fixed by the library's struct. The open file keeps the address
    // of `w`, so `w` has to outlive it.
    SF_VIRTUAL_IO io{WLength, WSeek, WRead, WWrite, WTell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &w);
    // There is no handle to ask after a failed open, so the error text is requested with null.
    if (!f)
        throw std::runtime_error(std::string("cannot write a test tone: ") + sf_strerror(nullptr));
    auto samples = Tone(frames, rate, channels);
    sf_writef_float(f, samples.data(), frames);
    // Closing writes out what the encoder still holds and the final header, so `w.bytes` is a
    // whole file only after this.
    sf_close(f);
    return w.bytes;
}

inline std::string Wav(int64_t frames = 2205, int rate = 22050, int channels = 1) {
    return EncodeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, frames, rate, channels);
}
// Vorbis is lossy, so its decoded samples need a tolerance when compared with Tone.
inline std::string Ogg(int64_t frames = 22050, int rate = 22050, int channels = 2) {
    return EncodeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, frames, rate, channels);
}

} // namespace audiotest
