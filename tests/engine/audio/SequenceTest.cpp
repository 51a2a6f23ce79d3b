#include <gtest/gtest.h>

#include "AudioFixture.hpp"

namespace AudioTest {
namespace {

using Wendle::Engine::Action;
using Wendle::Engine::AudioManager;
using Wendle::Engine::AudioPlayer;

using Sequences = AudioFixture;

host::Ref<AudioPlayer> PlaySequence(host::Object* owner, std::vector<host::AudioClipPtr> clips, RecordAction* onEnd,
                                    bool narration) {
    return AudioManager::PlayAll(std::move(clips), 1, 1, 0, owner, nullptr, host::Ref<Action>(onEnd), false, narration,
                                 nullptr);
}

TEST_F(Sequences, ClipsPlayInOrderOnOnePlayerAndTheEndIsHandledOnceAfterTheLast) {
    Build();
    auto one = Clip(2, 0.5f, "one"), three = Clip(3, 0.5f, "three");
    struct Case {
        const char* name;
        std::vector<host::AudioClipPtr> clips;
        // The clip playing after each frame ("-": none); a clip ends in the audio phase and the next one starts
        // in the following frame.
        std::vector<std::string> heard;
    } cases[] = {
        {"a missing clip in the middle is passed over", {one, nullptr, three}, {"one", "-", "three", "three", "-"}},
        {"a missing last clip still ends the sequence", {one, three, nullptr}, {"one", "-", "three", "three", "-"}},
        {"no clips at all end on the next frame", {}, {"-"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        int64_t start = Frame();
        auto player = PlaySequence(nodeA, c.clips, End(1), /*narration*/ true);
        ASSERT_TRUE(player);
        EXPECT_EQ(Mixer()->TargetSnapshot()->name, "Narration");
        std::vector<std::string> heard;
        for (size_t i = 0; i < c.heard.size(); ++i) {
            if (!c.clips.empty() && i + 1 < c.heard.size()) {
                EXPECT_TRUE(AudioManager::IsPlaying(nodeA, false)); // the owner keeps it between clips
            }
            Step();
            heard.push_back(player->IsPlaying() ? player->Clip()->Name() : "-");
        }
        EXPECT_EQ(heard, c.heard);
        Step(3);
        EXPECT_EQ(Journal(),
                  (std::vector<std::string>{Ran("End1", start + int64_t(c.heard.size()) + (c.clips.empty() ? 0 : 1))}));
        EXPECT_EQ(manager->numberOfNarrationTracksPlaying, 0);
        EXPECT_EQ(Mixer()->TargetSnapshot()->name, "Normal");
        EXPECT_TRUE(player->IsFree());
    }
}

TEST_F(Sequences, StoppingAPlayerStopsItsSequence) {
    Build();
    auto clip = Clip(4);
    for (bool skipOnEnd : {true, false}) {
        SCOPED_TRACE(skipOnEnd ? "skipping the end" : "with the end");
        Journal().clear();
        auto player = PlaySequence(nodeA, {clip, clip, clip}, End(1), false);
        Step(2);
        int64_t stop = Frame();
        AudioManager::Stop(nodeA, 0.125f, false, skipOnEnd);
        Step(3);
        EXPECT_FALSE(player->IsPlaying());
        Step(12);
        EXPECT_FALSE(player->IsPlaying()); // the rest of the sequence never started
        EXPECT_TRUE(player->IsFree());
        if (skipOnEnd)
            EXPECT_TRUE(Journal().empty());
        else
            EXPECT_EQ(Journal(), (std::vector<std::string>{Ran("End1", stop + 3)}));
    }
    // Narration switched off in the title menu ends a narration sequence the same way.
    Journal().clear();
    int64_t start = Frame();
    auto narration = PlaySequence(nodeB, {clip, clip}, End(2), true);
    AudioManager::StopNarration(false);
    Step(30);
    // The first clip ends on its own before the one-second fade is over; the second never starts.
    EXPECT_EQ(Journal(), (std::vector<std::string>{Ran("End2", start + 5)}));
    EXPECT_FALSE(narration->IsPlaying());
    EXPECT_EQ(manager->numberOfNarrationTracksPlaying, 0);
}

// Between two clips of a sequence the source is silent for a moment; a request in that moment gets
// another player.
TEST_F(Sequences, APlayerBetweenTwoClipsIsNotFree) {
    Build();
    auto player = PlaySequence(nodeA, {Clip(2, 0.5f, "one"), Clip(2, 0.5f, "two")}, End(1), false);
    Step(2);
    EXPECT_FALSE(player->IsPlaying());
    PlayFor(nodeB, Clip(8), End(2));
    EXPECT_EQ(manager->audioPlayers.size(), 2u);
    Step();
    EXPECT_EQ(player->Clip()->Name(), "two");
    Step(3);
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0].substr(0, 5), "End1@");
}

} // namespace
} // namespace AudioTest
