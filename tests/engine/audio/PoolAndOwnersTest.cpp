/*
 * Checks how the manager hands out its players, who owns a sound, and how stops, fades and output
 * reads find the right ones. A player goes from playing, through ended but not yet handled, to
 * free, and only a free one may be reused. Sounds are found by owner, by label or as global ones,
 * and each way is tried against sounds that must not match. The last tests cover calls without a
 * manager and the choice of the music group. Clips of n samples last n frames, with their end
 * handled on frame n + 1.
 */
#include <gtest/gtest.h>

#include "AudioFixture.hpp"
#include "audio/AudioListener.hpp"
#include "audio/AudioSettings.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "time/Clock.hpp"

namespace AudioTest {
namespace {

using Wendle::Engine::AudioManager;
using Wendle::Engine::AudioPlayer;
using Wendle::Engine::BookSession;

void ExpectVolumes(const std::vector<float>& got, const std::vector<float>& expected) {
    // Stops at a length mismatch, because the loop below would otherwise read past the shorter
    // list.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-6) << "frame " << i + 1;
}

using PoolAndOwners = AudioFixture;

TEST_F(PoolAndOwners, ThePoolGrowsOnlyWhenEveryPlayerIsBusyAndReusesThemInOrder) {
    Build();
    EXPECT_NE(manager->GetComponent<host::AudioListener>(), nullptr);
    PlayFor(nodeA, Clip(4));
    PlayFor(nodeB, Clip(2));
    ASSERT_EQ(manager->audioPlayers.size(), 2u);
    EXPECT_EQ(Player(1).GetObject().Name(), "Audio Source [1]");
    EXPECT_EQ(Player(1).GetObject().Parent(), &manager->GetObject());
    EXPECT_FALSE(Player(1).audioSource->playOnAwake);
    // The longer clip lasts four frames and is handled on the fifth, so both players are free by
    // now.
    Step(6);
    EXPECT_TRUE(Player(0).IsFree());
    EXPECT_TRUE(Player(1).IsFree());
    // Both are free and the first in the list is taken; no third player is made.
    PlayFor(nodeB, Clip(4));
    EXPECT_TRUE(Player(0).IsPlaying());
    EXPECT_FALSE(Player(1).IsPlaying());
    EXPECT_EQ(manager->audioPlayers.size(), 2u);
}

// A clip ends in the audio phase; its end is handled in the next frame's update. A request that comes in
// between (touch input runs first) must not take the player and lose the first play's end.
TEST_F(PoolAndOwners, APlayerIsNotFreeBeforeTheEndOfItsPlayHasBeenHandled) {
    Build();
    // Played as narration so that a lost end would show twice: End1 would be missing and the
    // narration count would stay at 1.
    PlayFor(nodeA, Clip(4), End(1), /*narration*/ true);
    int64_t start = Frame();
    Step(4);
    // The state between: the sound is over, but its end action has not run, so the player must not
    // be given away.
    EXPECT_FALSE(Player(0).IsPlaying());
    EXPECT_FALSE(Player(0).IsFree());
    PlayFor(nodeB, Clip(4), End(2));
    // The request had to create a second player, since the first was still waiting for its end to
    // be handled.
    ASSERT_EQ(manager->audioPlayers.size(), 2u);
    Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{Ran("End1", start + 5)}));
    EXPECT_EQ(manager->numberOfNarrationTracksPlaying, 0);
    EXPECT_EQ(Mixer()->TargetSnapshot()->name, "Normal");
    Step(4);
    // The second clip began at start + 4, lasts four frames and is handled one later: 4 + 4 + 1 =
    // 9.
    EXPECT_EQ(Journal().back(), Ran("End2", start + 9));
}

TEST_F(PoolAndOwners, OwnersAndLabelsChooseWhatStopsAndWhatPlays) {
    Build();
    PlayFor(nodeA, Clip(100), End(1));                         // labelled node: label "bird"
    PlayFor(&nodeB->GetObject(), Clip(100), End(2));           // scene object: no label
    PlayFor(nodeB, Clip(100), End(3), false, /*global*/ true); // global: owned by the manager, label of B ("")
    EXPECT_TRUE(AudioManager::IsPlaying(nodeA, false));
    EXPECT_TRUE(AudioManager::IsPlaying(nullptr, true));
    // The sound asked for by B is global and belongs to the manager, so asking by B as owner does
    // not find it.
    EXPECT_FALSE(AudioManager::IsPlaying(nodeB, false));
    EXPECT_EQ(Player(0).Label, std::optional<std::string>("bird"));
    // A scene object gives no label at all, which is kept apart from the empty label of an action
    // without one.
    EXPECT_EQ(Player(1).Label, std::nullopt);
    EXPECT_EQ(Player(2).Label, std::optional<std::string>(""));
    EXPECT_TRUE(AudioManager::IsPlaying(std::optional<std::string>("bird")));
    EXPECT_TRUE(AudioManager::IsPlaying(std::optional<std::string>()));

    // The labelled sound fades out: from the stop on it no longer counts as playing.
    AudioManager::StopByLabelGlobal("", 0, true); // an empty label stops nothing
    // The last argument is false, so End1 still runs when the fade is over.
    AudioManager::StopByLabelGlobal("bird", 0.25f, false);
    EXPECT_FALSE(AudioManager::IsPlaying(std::optional<std::string>("bird")));
    // Being stopped and being silent differ: the label query already says no while the fade is
    // still audible.
    EXPECT_TRUE(Player(0).IsPlaying());
    // Stopping every global sound over 0.25 s runs none of their chains; the page's own sound goes on.
    AudioManager::Stop(nullptr, 0.25f, true, true);
    int64_t stop = Frame();
    Step(5);
    EXPECT_FALSE(Player(0).IsPlaying());
    EXPECT_FALSE(Player(2).IsPlaying());
    EXPECT_TRUE(Player(1).IsPlaying());
    // 0.25 s is four frames, reached on the fifth. The global sound ended in the same frame, but
    // it was stopped with its chain suppressed, so End3 is absent.
    EXPECT_EQ(Journal(), (std::vector<std::string>{Ran("End1", stop + 5)}));
    Step();
    EXPECT_FALSE(AudioManager::IsPlaying(nodeA, false));
    EXPECT_TRUE(AudioManager::IsPlaying(&nodeB->GetObject(), false));

    // Six frames after the first stop. With no fade, the end is handled in the next frame, which
    // gives the stop + 7 below.
    AudioManager::StopEverything(0, false);
    Step(2);
    EXPECT_FALSE(Player(1).IsPlaying());
    EXPECT_EQ(Journal().back(), Ran("End2", stop + 7));
}

TEST_F(PoolAndOwners, FadesReachTheirTargetsOnTheScaledClock) {
    Build();
    PlayFor(nodeA, Clip(100), nullptr, false, false, 0.8f, /*fadeIn*/ 0.25f);
    PlayFor(nodeB, Clip(100), nullptr, false, false, 0.8f, /*fadeIn*/ 0.0f);
    host::AudioSource& faded = *Player(0).audioSource;
    EXPECT_FLOAT_EQ(Player(1).audioSource->Volume(), 0.8f); // no fade-in: full from the first frame
    std::vector<float> volumes;
    for (int i = 0; i < 6; ++i) {
        Step();
        volumes.push_back(faded.Volume());
    }
    // 0.8 over 0.25 s is 0.2 a frame. The first frame shows the start value, and the target is
    // held once reached.
    ExpectVolumes(volumes, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.8f});

    // Half the time scale, twice the frames; pitch fades the same way.
    host::Clock::SetTimeScale(0.5);
    // At half speed a frame counts 1/32 s, so 0.125 s takes four frames: 0.4 less in steps of 0.1.
    // On an unscaled clock the fade would need just two.
    AudioManager::SetVolume(nodeA, 0.4f, 0.125f, false);
    AudioManager::SetPitch(nodeA, 2.0f, 0.125f, false);
    volumes.clear();
    for (int i = 0; i < 6; ++i) {
        Step();
        volumes.push_back(faded.Volume());
    }
    host::Clock::SetTimeScale(1);
    ExpectVolumes(volumes, {0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.4f});
    EXPECT_FLOAT_EQ(faded.Pitch(), 2.0f);
    // Both flags must drop at the target, showing that the fades have finished and are not merely
    // resting at their end value.
    EXPECT_FALSE(Player(0).fading);
    EXPECT_FALSE(Player(0).fadingPitch);
}

TEST_F(PoolAndOwners, OutputDataIsTheSumOfTheElementsPlayingPlayersReadOverACopyOfItsList) {
    Build();
    host::SceneObject* element = &nodeB->GetObject();
    PlayFor(element, Clip(2, 0.1f));
    PlayFor(element, Clip(2, 0.1f));
    PlayFor(element, Clip(100, 0.25f));
    PlayFor(element, Clip(100, 0.5f), nullptr, false, false, 0.5f);
    Step(3); // the two short clips ended, and their ends were handled after this frame's sweep
    // Finished players stay in the element's list for now; the read below is what removes them,
    // leaving two.
    ASSERT_EQ(manager->PlayersOf(element)->size(), 4u);
    // Longer than the DSP buffer, to show that the extra places are left untouched.
    std::vector<float> buffer(host::AudioSettings::DspBufferLength + 16, 0.0f);
    AudioManager::GetOutputData(element, buffer, 0);
    EXPECT_EQ(manager->PlayersOf(element)->size(), 2u);
    // The clip of 0.25 at full volume plus the clip of 0.5 at volume 0.5. The two short clips of
    // 0.1 have ended and add nothing.
    EXPECT_FLOAT_EQ(buffer[host::AudioSettings::DspBufferLength - 1], 0.25f + 0.25f);
    // Three frames give three samples, in the last three places of the DSP length, so the fourth
    // from the end is still silent.
    EXPECT_EQ(buffer[host::AudioSettings::DspBufferLength - 4], 0.0f); // before the clips started
    EXPECT_EQ(buffer.back(), 0.0f);                                    // beyond the DSP buffer length
    std::vector<float> none(8, 0.0f);
    AudioManager::GetOutputData(nodeA, none, 0); // no list: nothing added
    EXPECT_EQ(none, std::vector<float>(8, 0.0f));
}

TEST(AudioManagerMissing, OperationsNeedAManagerAndEnsureExistsMakesATemporaryOne) {
    host::Runtime rt;
    // Play and StopEverything throw when there is no manager, while the two queries answer false
    // and StopNarration returns quietly.
    EXPECT_THROW(AudioManager::Play(nullptr, false, 1, 1, 0, nullptr, nullptr, {}, true, false, nullptr),
                 std::runtime_error);
    EXPECT_THROW(AudioManager::StopEverything(0, true), std::runtime_error);
    EXPECT_FALSE(AudioManager::NarrationIsCurrentlyPlaying());
    EXPECT_FALSE(AudioManager::isNarrationModeSetUp());
    AudioManager::StopNarration(false);

    host::LogCapture log;
    // The second call finds the temporary manager made by the first, so there is one warning and
    // no second object.
    AudioManager::EnsureExists();
    AudioManager::EnsureExists();
    ASSERT_EQ(log.Count(host::LogLevel::Warning), 1u) << log.Dump();
    EXPECT_EQ(log.Entries()[0].text,
              "The application is trying to play audio wihtout an Wendle.Engine.AudioManager present. Having the "
              "main scene open when playing a title prevents this warning.");
    AudioManager* temporary = AudioManager::Instance();
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetObject().Name(), "Temporary Audio Manager");
    // Being in the persistent scene, it is not tied to the scene that was open when it was made.
    EXPECT_TRUE(temporary->GetObject().GetScene()->IsPersistent());
}

TEST_F(PoolAndOwners, TheMusicGroupIsSetByTheAuthorOrFoundInTheMixerAndABadLinkIsLogged) {
    // The linked group wins. Without a link the mixer is searched, and the last case shows that a
    // broken link falls back to that search after logging. With narration mode off the manager is
    // given no mixer at all, so no group is found.
    struct Case {
        bool narrationMode;
        host::Json fields;
        const char* musicPath; // null: none
        const char* error;
    } cases[] = {
        {true, host::Json::object(), "Master/Music", nullptr},
        {true,
         {{"musicGroup", {{"mixer", {{"asset", "Book.mixer.json"}}}, {"path", "Master/Effects"}}}},
         "Master/Effects",
         nullptr},
        {false, host::Json::object(), nullptr, nullptr},
        {true,
         {{"musicGroup", {{"mixer", {{"asset", "Missing.mixer.json"}}}, {"path", "Music"}}}},
         "Master/Music",
         "musicGroup: The mixer file 'Missing.mixer.json' was not found."},
    };
    // With music off, exactly the group taken as the music group is muted, which makes the
    // manager's choice visible from outside.
    BookSession::SetMusicEnabled(false);
    for (auto& c : cases) {
        // Opened before Build, because a bad link is logged while the manager is being set up.
        host::LogCapture log;
        Build(c.narrationMode, c.fields);
        for (const char* path : {"Master/Music", "Master/Effects"})
            EXPECT_EQ(AudioManager::IsGroupMuted(Group(path)), c.musicPath && std::string(c.musicPath) == path) << path;
        // A sound without a group must not count as music, even when no music group was found.
        EXPECT_FALSE(AudioManager::IsGroupMuted(nullptr));
        if (c.error)
            EXPECT_TRUE(log.Contains(host::LogLevel::Error, c.error)) << log.Dump();
        else
            EXPECT_EQ(log.Count(host::LogLevel::Error), 0u) << log.Dump();
    }
}

} // namespace
} // namespace AudioTest
