/*
 * Checks what narration and the music setting do to playing sounds: the switch between mixer
 * snapshots, the muting of music players, and the end actions of narration that is stopped or
 * never starts. Timing is counted in frames of 1/16 s, and two offsets recur. The end of a clip is
 * handled one frame after its last sample, and a fade shows its starting value on its first frame.
 * A fade of n frames therefore arrives on frame n + 1.
 */
#include <gtest/gtest.h>

#include "AudioFixture.hpp"
#include "log/Log.hpp"

namespace AudioTest {
namespace {

using Wendle::Engine::AudioManager;
using Wendle::Engine::BookSession;

using NarrationAndSettings = AudioFixture;

TEST_F(NarrationAndSettings, NarrationModeFollowsTheNumberOfNarrationPlays) {
    Build();
    auto music = Group("Master/Music");
    auto mixer = Mixer();
    PlayFor(nodeA, Clip(8), End(1), true);
    PlayFor(nodeB, Clip(16), End(2), true);
    EXPECT_EQ(Player(0).Output(), Group("Master/Narration")); // not the group of the request
    EXPECT_EQ(manager->numberOfNarrationTracksPlaying, 2);
    EXPECT_TRUE(AudioManager::NarrationIsCurrentlyPlaying());
    EXPECT_EQ(mixer->TargetSnapshot()->name, "Narration");
    Step(2); // 0.125 s of the 0.3 s transition
    // Music falls from 1 to 0.25. After 0.125 of 0.3 s it has covered 0.4167 of the 0.75
    // difference, giving 0.6875.
    EXPECT_NEAR(mixer->GroupVolume(*music), 1.0f - 0.75f * 0.125f / 0.3f, 1e-5);
    // Frame 9 in all: the 8-frame clip has ended and its end has been handled. The second
    // narration still plays, so the snapshot must stay.
    Step(7);
    EXPECT_EQ(manager->numberOfNarrationTracksPlaying, 1);
    EXPECT_EQ(mixer->TargetSnapshot()->name, "Narration");
    // Frame 17, one after the 16-frame clip ran out. The count reaches 0, and only that starts the
    // way back to "Normal".
    Step(8);
    EXPECT_EQ(manager->numberOfNarrationTracksPlaying, 0);
    EXPECT_FALSE(AudioManager::NarrationIsCurrentlyPlaying());
    EXPECT_EQ(mixer->TargetSnapshot()->name, "Normal");
    Step(24); // 1.5 s of the 3 s transition back
    // Halfway through the 3 s: 0.25 + 0.375 = 0.625.
    EXPECT_NEAR(mixer->GroupVolume(*music), 0.25f + 0.75f * 0.5f, 1e-5);

    // Without the snapshots narration mode is not set up: the count never moves.
    Build(false);
    // The clip still plays as an ordinary sound, although it was asked for as narration.
    PlayFor(nodeA, Clip(8), nullptr, true);
    EXPECT_EQ(manager->numberOfNarrationTracksPlaying, 0);
    EXPECT_TRUE(Player(0).IsPlaying());
    AudioManager::StopNarration(true); // only where narration mode is set up
    Step();
    EXPECT_TRUE(Player(0).IsPlaying());
}

// Narration that does not play still lets its chain go on, on the next frame and never inside the request.
TEST_F(NarrationAndSettings, NarrationThatWillNotPlayEndsOnTheNextFrame) {
    Build();
    auto clip = Clip(30);
    struct Case {
        const char* name;
        bool narrationOn, available, alreadyPlaying, sequence;
    } cases[] = {
        {"narration off", false, true, false, false},
        {"no narration in the language", true, false, false, false},
        {"the owner already plays the clip", true, true, true, false},
        {"a sequence with narration off", false, true, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends whatever the last case left, without running its end actions. The two frames let
        // the stops be handled before the journal is cleared, so nothing from one case shows up in
        // the next.
        AudioManager::StopEverything(0, true);
        Step(2);
        Journal().clear();
        // Narration is switched on for the preparing play, which would otherwise not start; the
        // case's own flags are set after it.
        BookSession::SetNarrationIsEnabled(true);
        BookSession::narrationIsAvailable = true;
        if (c.alreadyPlaying)
            PlayFor(nodeA, clip, nullptr, true);
        BookSession::SetNarrationIsEnabled(c.narrationOn);
        BookSession::narrationIsAvailable = c.available;
        // 1 when the owner already plays the clip, otherwise 0. The refused request must leave it
        // as it is, or narration mode would never end.
        int countBefore = manager->numberOfNarrationTracksPlaying;
        size_t playing = 0;
        for (auto& p : manager->audioPlayers)
            playing += p->IsPlaying();
        if (c.sequence)
            EXPECT_FALSE(AudioManager::PlayAll({clip, clip}, 1, 1, 0, nodeA, nullptr,
                                               host::Ref<Wendle::Engine::Action>(End(1)), false, true, nullptr));
        else
            PlayFor(nodeA, clip, End(1), true);
        // Nothing has run yet: the end action must wait until the caller has returned.
        EXPECT_TRUE(Journal().empty());
        size_t playingAfter = 0;
        for (auto& p : manager->audioPlayers)
            playingAfter += p->IsPlaying();
        EXPECT_EQ(playingAfter, playing);
        EXPECT_EQ(manager->numberOfNarrationTracksPlaying, countBefore);
        int64_t asked = Frame();
        Step(3);
        // Three frames were stepped, yet End1 appears once and on the first of them, so the
        // deferred end is not repeated.
        EXPECT_EQ(Journal(), (std::vector<std::string>{Ran("End1", asked + 1)}));
    }
}

TEST_F(NarrationAndSettings, ANarrationChainThatRepeatsItselfWhileNarrationIsOffRunsOnceAFrame) {
    Build();
    host::SceneBuilder b("Page");
    auto& repeat = b.Add<RepeatNarrationAction>(b.Object("Voice"));
    b.Build();
    repeat.clip = Clip(4);
    BookSession::SetNarrationIsEnabled(false);
    host::LogCapture log;
    Wendle::Engine::ActionExtensions::Do(&repeat, nullptr);
    // Do performs the node at once. The narration it asks for does not play, and its end waits for
    // the next frame.
    EXPECT_EQ(repeat.runs, 1);
    Step(3);
    // One run from Do plus one in each of three frames.
    EXPECT_EQ(repeat.runs, 4);
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(NarrationAndSettings, MusicOffSilencesMusicPlayersAndMusicOnRestoresTheirVolume) {
    Build();
    auto music = Group("Master/Music");
    PlayFor(nodeA, Clip(200), nullptr, false, false, 0.6f, 0, music);
    PlayFor(nodeB, Clip(200), nullptr, false, false, 0.5f, 0, Group("Master/Effects"));
    host::AudioSource& musicSource = *Player(0).audioSource;
    // The fade takes 0.3 s. The first frame adds no time, so five frames make 4/16 = 0.25 s and
    // the sound is still audible; the sixth makes 0.3125 s and it is silent.
    BookSession::SetMusicEnabled(false);
    Step(5);
    EXPECT_GT(musicSource.Volume(), 0.0f);
    Step();
    EXPECT_EQ(musicSource.Volume(), 0.0f); // 0.3 s
    BookSession::SetMusicEnabled(true);
    Step(5);
    EXPECT_LT(musicSource.Volume(), 0.6f);
    Step();
    EXPECT_FLOAT_EQ(musicSource.Volume(), 0.6f); // the authored volume, not full volume
    EXPECT_FLOAT_EQ(Player(1).audioSource->Volume(), 0.5f);
}

TEST_F(NarrationAndSettings, AReusedPlayerTakesTheSilencingOfItsNewGroupAtEveryPlay) {
    Build();
    auto music = Group("Master/Music");
    BookSession::SetMusicEnabled(false);
    PlayFor(nodeA, Clip(4), nullptr, false, false, 1.0f, 0.25f, music);
    // Four frames of sound and one more to handle the end; after that the player can be taken
    // again.
    Step(6); // the first page's music has ended
    ASSERT_TRUE(Player(0).IsFree());
    // The next page's music takes the same player: still silent while music is off.
    PlayFor(nodeA, Clip(40), nullptr, false, false, 1.0f, 0.25f, music);
    // Still one player, so the second piece of music did reuse the first one.
    ASSERT_EQ(manager->audioPlayers.size(), 1u);
    // Eight frames are twice the length of the 0.25 s fade-in, so the fade has run its course
    // without lifting the muted volume.
    for (int i = 0; i < 8; ++i) {
        Step();
        EXPECT_EQ(Player(0).audioSource->Volume(), 0.0f) << "frame " << i;
    }
    // Frees the muted player so that the effect below has to take it over.
    AudioManager::Stop(nodeA, 0, false, true);
    Step(2);
    // An effect on another group: its own volume and fade-in, not forced to full volume.
    PlayFor(nodeB, Clip(40), nullptr, false, false, 0.5f, 0.25f);
    ASSERT_EQ(manager->audioPlayers.size(), 1u);
    std::vector<float> volumes;
    for (int i = 0; i < 6; ++i) {
        Step();
        volumes.push_back(Player(0).audioSource->Volume());
    }
    // 0.5 over four frames is 0.125 a frame, starting from 0 on the first. The fifth frame reaches
    // the requested 0.5 and the volume stays there.
    std::vector<float> expected{0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.5f};
    for (size_t i = 0; i < volumes.size(); ++i)
        EXPECT_NEAR(volumes[i], expected[i], 1e-6) << i;
}

TEST_F(NarrationAndSettings, StopNarrationFadesOutOverOneSecondAndThenRunsTheChain) {
    Build();
    PlayFor(nodeA, Clip(100), End(1), true);
    PlayFor(nodeB, Clip(100), End(2), false);
    int64_t stop = Frame();
    AudioManager::StopNarration(false);
    // Sixteen frames hold 15/16 s of fading, so 1/16 of the volume is left and the player still
    // runs.
    Step(16);
    EXPECT_TRUE(Player(0).IsPlaying());
    EXPECT_NEAR(Player(0).audioSource->Volume(), 1.0f / 16.0f, 1e-6);
    // The seventeenth frame completes the second: the player stops, its end action runs in the
    // same frame, and the narration count drops.
    Step();
    EXPECT_FALSE(Player(0).IsPlaying());
    EXPECT_TRUE(Player(1).IsPlaying());
    EXPECT_EQ(Journal(), (std::vector<std::string>{Ran("End1", stop + 17)}));
    EXPECT_EQ(manager->numberOfNarrationTracksPlaying, 0);
}

} // namespace
} // namespace AudioTest
