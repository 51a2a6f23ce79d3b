/*
 * Decodes tones made in memory and compares each clip with the same tone computed again, then
 * feeds in damaged copies and expects an AudioDecodeError that names the file and the reason. The
 * asset test registers a folder and then an in-memory bundle with AudioAssets and follows paths
 * through them: the source added first wins, and a repeated load gives back the same clip. Paths
 * that leave the folder, pass through a link or lead to no readable sound must throw with a
 * message that names the trouble.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "AudioTestFiles.hpp"
#include "audio/AudioAssets.hpp"
#include "audio/AudioClip.hpp"
#include "runtime/Runtime.hpp"

namespace {

// Works on its own copy, so the caller's good file stays whole for the other rows; a `keep` beyond
// the end gives back the full string.
std::string Cut(std::string bytes, size_t keep) {
    return bytes.substr(0, keep);
}

TEST(AudioClipDecode, GoodFilesAndRefusals) {
    const std::string wav = audiotest::Wav(2205, 22050, 1);
    const std::string ogg = audiotest::Ogg(22050, 22050, 2);
    // The two WAV cuts fall in different places. Half the file still has its header but lacks
    // samples the header promises, while 30 bytes end inside the format chunk, before the sample
    // layout is complete, so the messages differ.
    struct Case {
        const char* name;
        std::string bytes;
        int rate, channels;
        int64_t frames;
        const char* error; // part of the message; null for a good file
    } cases[] = {
        {"tone.wav", wav, 22050, 1, 2205, nullptr},
        {"tone.ogg", ogg, 22050, 2, 22050, nullptr},
        {"cut.wav", Cut(wav, wav.size() / 2), 0, 0, 0, "it is truncated"},
        {"cut-header.wav", Cut(wav, 30), 0, 0, 0, "not a supported audio file"},
        {"cut.ogg", Cut(ogg, ogg.size() / 2), 0, 0, 0, "could not be read"},
        {"notes.txt", "These are the reading notes of page one, not sound.", 0, 0, 0, "not a supported audio file"},
        {"empty.wav", "", 0, 0, 0, "it is empty"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.error) {
            auto clip = host::AudioClip::Decode(c.name, c.bytes);
            EXPECT_EQ(clip->Name(), c.name);
            EXPECT_EQ(clip->Frequency(), c.rate);
            EXPECT_EQ(clip->Channels(), c.channels);
            EXPECT_EQ(clip->Samples(), c.frames);
            EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(c.frames) / c.rate);
            // The samples are the tone that was written (Vorbis is lossy, and so is 16-bit PCM, a little).
            auto tone = audiotest::Tone(c.frames, c.rate, c.channels);
            // Compares the second quarter, frames 551 to 1101 of the 2205-frame WAV, which leaves
            // out the clip's edges. It reads the last channel: in the stereo file that is 200 Hz
            // against 100 Hz in the first, so swapped channels would miss the 0.05 limit.
            double worst = 0;
            for (int64_t i = c.frames / 4; i < c.frames / 2; ++i)
                worst = std::max(worst, std::abs(double(clip->Sample(i, c.channels - 1)) -
                                                 tone[size_t(i * c.channels + c.channels - 1)]));
            EXPECT_LT(worst, 0.05);
            continue;
        }
        try {
            // A decode that returns reaches ADD_FAILURE, which records the failure and lets the
            // remaining rows run.
            host::AudioClip::Decode(c.name, c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const host::AudioDecodeError& e) {
            std::string text = e.what();
            EXPECT_NE(text.find(std::string("The audio file '") + c.name + "'"), std::string::npos) << text;
            EXPECT_NE(text.find(c.error), std::string::npos) << text;
        }
    }
}

TEST(AudioClipDecode, AHeaderThatClaimsAHugeLengthIsRefusedWithoutAllocatingIt) {
    std::string wav = audiotest::Wav(100, 8000, 1);
    // Claim 2 GB of sample data in the data chunk.
    size_t data = wav.find("data");
    // Without a match the writes below would index from npos.
    ASSERT_NE(data, std::string::npos);
    // The chunk's size follows its four-letter id, low byte first: 00 00 00 7f is 0x7f000000, or
    // 2130706432 bytes, against the 200 bytes that 100 mono 16-bit frames take.
    wav[data + 4] = '\x00';
    wav[data + 5] = '\x00';
    wav[data + 6] = '\x00';
    wav[data + 7] = '\x7f';
    try {
        host::AudioClip::Decode("huge.wav", wav);
        ADD_FAILURE() << "decoded";
    } catch (const host::AudioDecodeError& e) {
        EXPECT_NE(std::string(e.what()).find("it is truncated"), std::string::npos) << e.what();
    }
}

class AudioAssetsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // This overload reports through `ec` instead of throwing from teardown. remove_all deletes
        // links themselves, so the target of a link made by the test is left alone.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The process id keeps test processes that run at the same time out of each other's folder.
    // The test body creates it.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orlind-audio-" + std::to_string(::getpid()));
    host::Runtime runtime;
};

TEST_F(AudioAssetsTest, SourcesAreSearchedInOrderAndAClipIsLoadedOnce) {
    std::filesystem::create_directories(folder / "Audio");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // load reads it.
    std::ofstream(folder / "Audio" / "page1.wav", std::ios::binary) << audiotest::Wav(800, 8000, 1);
    std::ofstream(folder / "Audio" / "broken.wav", std::ios::binary) << "RIFF";
    int bundleReads = 0;
    // page1.wav is in both sources with different lengths, 800 frames in the folder and 1600 here,
    // so the sample count tells which one answered.
    std::map<std::string, std::string> bundle{{"Audio/page1.wav", audiotest::Wav(1600, 8000, 1)},
                                              {"Audio/bundle.wav", audiotest::Wav(400, 8000, 1)}};
    host::AudioAssets::AddFolder("title", folder.string());
    // The lambda holds `bundle` and `bundleReads` by reference, so loads that may reach it have to
    // happen while these locals live.
    host::AudioAssets::AddSource("bundle", [&](const std::string& path) -> std::optional<std::string> {
        ++bundleReads;
        auto it = bundle.find(path);
        return it == bundle.end() ? std::nullopt : std::optional<std::string>(it->second);
    });

    auto first = host::AudioAssets::LoadClip("Audio/page1.wav");
    EXPECT_EQ(first->Samples(), 800); // the title's folder was added first
    EXPECT_EQ(host::AudioAssets::LoadClip("Audio/page1.wav"), first);
    EXPECT_EQ(host::AudioAssets::LoadClip("Audio/bundle.wav")->Samples(), 400);
    EXPECT_EQ(host::AudioAssets::LoadClip("Audio/bundle.wav")->Samples(), 400);
    // Four loads cost the bundle one read: page1.wav was found in the folder, and the second
    // bundle.wav came from the clip already loaded. This is checked before the refusals, whose
    // lookups may ask the bundle too.
    EXPECT_EQ(bundleReads, 1);

    struct Refusal {
        const char* path;
        const char* text;
    } refusals[] = {
        {"Audio/missing.wav", "The audio clip 'Audio/missing.wav' was not found."},
        {"../outside.wav", "is not a relative asset path"},
        {"/etc/passwd", "is not a relative asset path"},
        {"Audio/broken.wav", "The audio file 'Audio/broken.wav' could not be read"},
        // The rule of every file a title names: no link, in or out of the title's folder.
        {"Audio/passwd.wav", "The audio asset 'Audio/passwd.wav' goes through a link."},
        {"Linked/page1.wav", "The audio asset 'Linked/page1.wav' goes through a link."},
    };
    std::filesystem::create_symlink("/etc/passwd", folder / "Audio" / "passwd.wav");
    // This link stays inside the title's folder and leads to a clip that loaded above, yet the
    // path through it is refused.
    std::filesystem::create_directory_symlink(folder / "Audio", folder / "Linked");
    for (auto& r : refusals) {
        try {
            host::AudioAssets::LoadClip(r.path);
            ADD_FAILURE() << r.path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(r.text), std::string::npos) << e.what();
        }
    }
}

} // namespace
