/*
 * Decodes audio files held in memory into interleaved float samples with libsndfile, or wraps
 * samples made in code. Decode first looks for a cut WAV file, then opens the bytes through the
 * Mem callbacks, checks the header against the limits, reads block by block and compares the
 * result with the declared length. Both ways in check channels and sample rate before the
 * constructor runs, and the finished clip is handed out as const.
 */
#include "audio/AudioClip.hpp"

#include <algorithm>
#include <cstring>
#include <sndfile.h>

namespace host {
namespace {

// libsndfile reads the file from memory through these callbacks.
struct MemoryFile {
    std::string_view bytes;
    // Stays from 0 to the size: MemSeek refuses anything else and MemRead stops at the end, so the
    // count of bytes left cannot be negative.
    sf_count_t position = 0;
};
sf_count_t MemLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->position : size;
    sf_count_t to = base + offset;
    // Seeking exactly to the end is allowed, and a refused seek leaves the position as it was.
    if (to < 0 || to > size)
        return -1;
    f->position = to;
    return to;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t left = static_cast<sf_count_t>(f->bytes.size()) - f->position;
    sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
    std::memcpy(out, f->bytes.data() + f->position, static_cast<size_t>(n));
    f->position += n;
    return n;
}
// SF_VIRTUAL_IO has a slot for writing; the file is opened with SFM_READ, so this one takes
// nothing.
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

uint32_t ReadLE32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// libsndfile decodes a WAV file cut inside its data as a shorter clip; the data chunk's declared size tells.
// Returns the declared and present byte counts of a data chunk that runs past the end of the file.
bool WavDataIsCut(std::string_view b, uint64_t& declared, uint64_t& present) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return false;
    size_t at = 12;
    // A chunk header is 8 bytes, a 4-byte name and a little-endian size, and has to be there whole
    // before it is read.
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint32_t size = ReadLE32(b, at + 4);
        if (id == "data") {
            // 0 and 0xFFFFFFFF are written by streaming writers that did not know the length.
            if (size == 0 || size == 0xFFFFFFFFu)
                return false;
            declared = size;
            present = b.size() - (at + 8);
            return declared > present;
        }
        // RIFF chunks are padded to an even length that the size does not count: a size of 3 moves
        // on by 8 + 3 + 1 = 12 bytes.
        at += 8 + static_cast<size_t>(size) + (size & 1u);
    }
    return false;
}

} // namespace

// Members are initialised in the order they are declared, so frames_ has to be declared before
// data_: it takes its count from data before that is moved away.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> data)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels),
      frames_(channels > 0 ? static_cast<int64_t>(data.size()) / channels : 0), data_(std::move(data)) {}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_)
        return 0.0f;
    // In a stereo clip, frame 3 of channel 1 is at 3 * 2 + 1 = 7.
    return data_[static_cast<size_t>(frame * channels_ + channel)];
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<float> interleaved) {
    // An incomplete last frame is refused: 5 values for 2 channels leave a remainder of 1. The
    // channel count is tested first, so the remainder is not taken by zero.
    if (sampleRate <= 0 || sampleRate > MaxSampleRate || channels <= 0 || channels > MaxChannels ||
        interleaved.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("The audio clip '" + name + "' has an impossible sample rate or channel count.");
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(interleaved)));
}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::string name, std::string_view bytes) {
    auto fail = [&](const std::string& why) {
        return AudioDecodeError("The audio file '" + name + "' could not be read: " + why + ".");
    };
    if (bytes.empty())
        throw fail("it is empty");
    uint64_t declared = 0, present = 0;
    if (WavDataIsCut(bytes, declared, present))
        throw fail("it is truncated: its sample data should hold " + std::to_string(declared) + " bytes, but " +
                   std::to_string(present) + " are there");

    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    // libsndfile keeps using file while sf is open, so file has to outlive it; closer is declared
    // later and is therefore destroyed first, on a throw as well.
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf)
        throw fail(std::string("it is not a supported audio file (") + sf_strerror(nullptr) + ")");
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{sf};

    if (info.channels <= 0 || info.channels > MaxChannels)
        throw fail("it has " + std::to_string(info.channels) + " channels, more than " + std::to_string(MaxChannels));
    if (info.samplerate <= 0 || info.samplerate > MaxSampleRate)
        throw fail("its sample rate " + std::to_string(info.samplerate) + " is not supported");
    auto tooLong = [&] {
        return fail("it is too long: more than " + std::to_string(MaxSampleValues) + " sample values");
    };
    // Divided instead of multiplied, so a huge declared frame count cannot overflow.
    if (info.frames > MaxSampleValues / info.channels)
        throw tooLong();

    // Read in blocks, trusting the header's length for nothing but an early refusal.
    std::vector<float> data;
    data.reserve(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0) * info.channels));
    constexpr sf_count_t kBlockFrames = 4096;
    std::vector<float> block(static_cast<size_t>(kBlockFrames * info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(sf, block.data(), kBlockFrames);
        if (got <= 0)
            break;
        // got counts frames, not values: a full stereo block of 4096 frames adds 8192. The limit
        // is checked again here because the decoder may yield more than the header declared.
        if (static_cast<int64_t>(data.size()) + got * info.channels > MaxSampleValues)
            throw tooLong();
        data.insert(data.end(), block.begin(), block.begin() + got * info.channels);
    }
    // The loop ends the same way at the end of the data and on an error; the error state tells
    // them apart.
    if (sf_error(sf) != SF_ERR_NO_ERROR)
        throw fail(std::string("its sample data is damaged (") + sf_strerror(sf) + ")");
    if (info.frames > 0 && static_cast<int64_t>(data.size()) / info.channels < info.frames)
        throw fail("it is truncated: it should hold " + std::to_string(info.frames) + " sample frames, but " +
                   std::to_string(data.size() / static_cast<size_t>(info.channels)) + " are there");
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), info.samplerate, info.channels, std::move(data)));
}

} // namespace host
