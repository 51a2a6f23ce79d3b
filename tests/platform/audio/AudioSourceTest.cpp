/*
 * Drives an audio source with fixed frames of 0.1 s and reads back its position, playing state and
 * output samples. The clips are ramps at 100 Hz, so one frame moves the position by 10 samples at
 * pitch 1 and a sample's value gives away its index. Most tests share a fixture that builds a
 * scene with one silent source; the later ones build their own scenes, to check fields loaded from
 * assets and sources under successive runtimes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AudioTestFiles.hpp"
#include "audio/AudioAssets.hpp"
#include "audio/AudioClip.hpp"
#include "audio/AudioSettings.hpp"
#include "audio/AudioSource.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Clock.hpp"

namespace {

// A mono clip at 100 Hz whose sample i is i / 100, so a sample tells where the source is.
host::AudioClipPtr Ramp(int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<float>(i) / 100.0f;
    return host::AudioClip::FromSamples("ramp", 100, 1, std::move(s));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // `rt` is initialized before this body runs, so the scene is built inside a live runtime.
    // Auto-play is off, which lets each test decide when the sound starts.
    AudioSourceTest() : rt(Options()) {
        host::SceneBuilder b("Scene");
        auto& o = b.Object("Speaker");
        source = &b.Add<host::AudioSource>(o, {{"playOnAwake", false}});
        b.Build();
    }
    // Static because the constructor calls it while the fixture's members are still being
    // initialized.
    static host::RuntimeOptions Options() {
        host::RuntimeOptions o;
        o.frameDelta = 0.1;
        return o;
    }
    host::Runtime rt;
    // Borrowed from the scene, which owns the component; the fixture does not delete it.
    host::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipEndsBetweenFramesByUnscaledTimeTimesPitch) {
    struct Case {
        float pitch;
        double timeScale;
        bool loop;
        int framesPlaying; // frames after which IsPlaying() still reads true
    } cases[] = {
        {1.0f, 1.0, false, 4}, // 0.45 s: playing after 0.4 s, over after 0.5 s
        {2.0f, 1.0, false, 2}, // twice as fast: over after 0.3 s
        {1.0f, 0.0, false, 4}, // a paused game clock does not hold the sound
        {1.0f, 1.0, true, 50}, // looping never ends
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " timeScale " << c.timeScale << " loop " << c.loop);
        // The time scale is global and outlives the row, so it is set for each case and put back
        // to 1 after the loop.
        host::Clock::SetTimeScale(c.timeScale);
        source->SetClip(Ramp(45));
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        source->Play();
        // Playing is true at once, before a frame has passed.
        EXPECT_TRUE(source->IsPlaying());
        for (int i = 0; i < c.framesPlaying; ++i) {
            rt.Step();
            ASSERT_TRUE(source->IsPlaying()) << "frame " << i;
        }
        // The looping row runs 5.0 s, which is 11 passes of 0.45 s and 0.05 s more. For the other
        // rows the position is still below 0.45 s, so fmod leaves it as it is: 2 frames at pitch 2
        // give 0.4 s.
        EXPECT_NEAR(source->Time(), std::fmod(c.framesPlaying * 0.1 * c.pitch, 0.45), 1e-9);
        if (!c.loop) {
            rt.Step();
            EXPECT_FALSE(source->IsPlaying());
            // A clip that ran out goes back to the start instead of resting at its end.
            EXPECT_EQ(source->Time(), 0.0);
        }
        // Ends the looping row, which would otherwise still be playing when the next clip is set.
        source->Stop();
    }
    host::Clock::SetTimeScale(1);
}

TEST_F(AudioSourceTest, WithoutAClipOrWhileDisabledNothingPlays) {
    // Playing with no clip is allowed and simply starts nothing.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(Ramp(100));
    source->Play();
    // Disabling silences a source that is already playing, and a new Play() does not start it
    // while it stays disabled.
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OutputDataIsTheWindowEndingAtThePlayPositionTimesVolume) {
    source->SetClip(Ramp(300));
    source->SetVolume(0.5f);
    source->Play();
    rt.StepFrames(2); // 0.2 s: frame 20
    // Filled with 9 so that a slot the call does not write is noticed. The window is samples 12 to
    // 19, and the first output is 0.5 * 0.12 = 0.06.
    std::vector<float> out(8, 9.0f);
    source->GetOutputData(out, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(out[size_t(i)], 0.5f * (12 + i) / 100.0f) << i;
    // A mono clip feeds every channel; a window that starts before the clip is silent there.
    std::vector<float> wide(host::AudioSettings::DspBufferLength);
    source->GetOutputData(wide, 1);
    EXPECT_EQ(wide.front(), 0.0f);
    // The last slot holds sample 19, the one just before the play position: 0.5 * 0.19 = 0.095.
    EXPECT_FLOAT_EQ(wide.back(), 0.5f * 19 / 100.0f);

    // A looping clip's window wraps to the clip's end, but nothing before the play began.
    source->SetClip(Ramp(30));
    source->SetLoop(true);
    source->Play();
    rt.Step();
    // After 0.1 s the position is 10, so a window of 16 begins at -6: six silent slots, then
    // samples 0 to 9.
    std::vector<float> window(16);
    source->GetOutputData(window, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(window[size_t(i)], i < 6 ? 0.0f : 0.5f * (i - 6) / 100.0f) << i;
    rt.StepFrames(3); // 0.4 s: 0.1 s into the second pass
    source->GetOutputData(window, 0);
    // At 0.4 s, 40 samples have played, so the window covers played samples 24 to 39. On a clip of
    // 30 those are samples 24 to 29 and then 0 to 9 of the next pass.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(window[size_t(i)], 0.5f * (i < 6 ? 24 + i : i - 6) / 100.0f, 1e-6) << i;
    source->SetLoop(false);

    // One-shots add to the output, do not count as playing, and end on their own.
    source->Stop();
    // The clip lasts 0.15 s: after one frame its sample 9 is last in the window, 0.5 * 2 * 0.09 =
    // 0.09, and after the second frame it is over and no longer counted.
    source->PlayOneShot(Ramp(15), 2.0f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 1u);
    rt.Step();
    source->GetOutputData(out, 0);
    EXPECT_FLOAT_EQ(out.back(), 0.5f * 2.0f * 9 / 100.0f);
    rt.Step();
    EXPECT_EQ(source->OneShotCount(), 0u);
    source->GetOutputData(out, 0);
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(AudioSourceFields, ASceneSourceLoadsItsClipAndGroupAndPlaysOnCreation) {
    host::Runtime rt;
    // Serves two files from memory; nullopt for other paths is how a source says it does not have
    // the file.
    host::AudioAssets::AddSource("scene", [](const std::string& path) -> std::optional<std::string> {
        if (path == "Audio/tone.wav")
            return audiotest::Wav(800, 8000, 1);
        if (path == "Audio/Book.mixer.json")
            return std::string(R"({"groups": ["Master", "Master/Music"]})");
        return std::nullopt;
    });
    auto group = [](const char* path) {
        return host::Json{{"mixer", {{"asset", "Audio/Book.mixer.json"}}}, {"path", path}};
    };
    // Must exist before Build(), since the failed load is reported to the log while the scene is
    // created.
    host::LogCapture log;
    host::SceneBuilder b("Scene");
    auto& good = b.Add<host::AudioSource>(b.Object("Good"), {{"clip", {{"asset", "Audio/tone.wav"}}},
                                                             {"outputAudioMixerGroup", group("Master/Music")},
                                                             {"volume", 0.5},
                                                             {"loop", true}});
    // Both references fail here: the clip is missing and the mixer has no "Master/Voice". Build()
    // still finishes, and the other source plays.
    auto& bad = b.Add<host::AudioSource>(b.Object("Bad"), {{"clip", {{"asset", "Audio/missing.wav"}}},
                                                           {"outputAudioMixerGroup", group("Master/Voice")}});
    b.Build();
    EXPECT_TRUE(good.IsPlaying());
    EXPECT_EQ(good.Clip()->Samples(), 800);
    EXPECT_EQ(good.OutputGroup()->path, "Master/Music");
    EXPECT_FLOAT_EQ(good.Volume(), 0.5f);
    EXPECT_TRUE(good.Loop());
    EXPECT_FALSE(bad.IsPlaying());
    EXPECT_TRUE(log.Contains(host::LogLevel::Error,
                             "The audio clip 'Audio/missing.wav' was not found. (audio source on "
                             "'Bad')"))
        << log.Dump();
}

TEST(AudioSourceRuntimes, EachRuntimeAdvancesItsSourcesOnce) {
    // Each run ends by destroying its runtime. If the first left its audio update registered, the
    // second source would move twice per frame and read 0.6 s instead of 0.3 s.
    for (int run = 0; run < 2; ++run) {
        host::RuntimeOptions o;
        o.frameDelta = 0.1;
        host::Runtime rt(o);
        host::SceneBuilder b("Scene");
        auto& s = b.Add<host::AudioSource>(b.Object("Speaker"), {{"playOnAwake", false}});
        b.Build();
        s.SetClip(Ramp(100));
        s.Play();
        rt.StepFrames(3);
        EXPECT_NEAR(s.Time(), 0.3, 1e-9) << "run " << run;
    }
}

} // namespace
