// The play-audio nodes: which clip a play picks, the one-shot test on the node's own sound, and the
// descriptions the editor shows.
#include <set>

#include "AudioNodesFixture.hpp"
#include "engine/nodes/audio/PlayAudioAction.hpp"
#include "log/Log.hpp"

namespace AudioNodesTest {
namespace {

using namespace Wendle::Engine;
using Mode = PlayAudioPlayMode;

// An empty name becomes a JSON null that keeps its place in the list: {"a.wav", ""} gives
// [{"asset": "a.wav"}, null]. Tests use it for a clip slot that was left unset.
host::Json Clips(const std::vector<std::string>& names) {
    host::Json clips = host::Json::array();
    for (const auto& name : names)
        clips.push_back(name.empty() ? host::Json() : host::Json{{"asset", name}});
    return clips;
}

// The clip of the play the node asked for last.
std::string LastPlayOf(AudioWorld& world, host::Object* owner) {
    // The owner is the key under which the manager files a sound: the scene object for an
    // unlabelled local node, and the manager itself for a global one. No list, an empty list, a
    // dead player and a player without a clip all end in an empty string.
    auto* players = world.Manager().PlayersOf(owner);
    if (!players || players->empty() || !players->back())
        return {};
    auto clip = players->back().Get()->Clip();
    return clip ? clip->Name() : std::string();
}

// Four performs over three clips make the playlist wrap, so play 3 is "a.wav" again (3 % 3 = 0).
// Random over two clips must alternate, as no clip may follow itself. Over three, 24 performs make
// a missing clip very unlikely: if both other clips are equally likely each time, 22 picks in a
// row must avoid it, about one chance in four million.
TEST(PlayAudioAction, PlaylistAndRandomPickOverClipLists) {
    struct Case {
        Mode mode;
        std::vector<std::string> clips;
        int performs;
    } cases[] = {
        {Mode::Playlist, {"a.wav", "b.wav", "c.wav"}, 4},
        {Mode::Playlist, {"a.wav"}, 3},
        {Mode::Random, {"a.wav"}, 3},
        {Mode::Random, {"a.wav", "b.wav"}, 6},
        {Mode::Random, {"a.wav", "b.wav", "c.wav"}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.mode)) + " over " + std::to_string(c.clips.size()) + " clips");
        // A new world for each case means a new node, so a playlist starts from its first clip.
        AudioWorld world;
        auto& object = world.Object("Bird");
        auto& node = world.Add<PlayAudioAction>(
            object, {{"clips", Clips(c.clips)}, {"playMode", c.mode == Mode::Random ? "Random" : "Playlist"}});
        world.Build();
        std::vector<std::string> played;
        std::set<std::string> seen;
        for (int i = 0; i < c.performs; ++i) {
            ActionExtensions::Do(&node, nullptr);
            // Read before the step, while the player just started is still the last one in the
            // owner's list.
            played.push_back(LastPlayOf(world, &object));
            seen.insert(played.back());
            world.Step();
        }
        // The playlist is checked against its exact order; random play only against its rule that
        // a clip never follows itself, except when there is just one to choose from.
        for (size_t i = 0; i < played.size(); ++i) {
            if (c.mode == Mode::Playlist)
                EXPECT_EQ(played[i], c.clips[i % c.clips.size()]) << "play " << i;
            else if (c.clips.size() == 1)
                EXPECT_EQ(played[i], c.clips[0]);
            else if (i > 0)
                EXPECT_NE(played[i], played[i - 1]) << "play " << i << " repeats the last clip";
        }
        if (c.mode == Mode::Random)
            EXPECT_EQ(seen.size(), c.clips.size()) << "every clip comes up";
    }
}

TEST(PlayAudioAction, AMissingEntryWarnsAndGoesOnAtOnceAndPlayAllPlaysTheSequence) {
    AudioWorld world;
    auto& object = world.Object("Pond");
    auto& end = world.Add<RecordAction>(world.Object("End"));
    // The list has one entry and that entry is null, which is not the same as an empty list.
    auto& gap = world.Add<PlayAudioAction>(object, {{"clips", Clips({""})}});
    gap.onEnd = host::Ref<Action>(&end);
    auto& all = world.Add<PlayAudioAction>(object, {{"clips", Clips({"a.wav", "b.wav"})}, {"playAll", true}});
    world.Build();

    // The capture has to exist before the node runs, or the warning would be missed.
    host::LogCapture log;
    ActionExtensions::Do(&gap, nullptr);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, PlayAudioAction::NullClipWarning));
    // No step lies between the call and this check, so the end chain ran inside the call. Skipped
    // narration and a term without a clip wait for the next frame instead.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"End@" + std::to_string(world.Frame())}));

    ActionExtensions::Do(&all, nullptr);
    ASSERT_TRUE(all.lastAudioPlayer);
    EXPECT_EQ(world.Playing(), (std::multiset<std::string>{"a.wav"}));
    // "a.wav" lasts 4 frames, so after 5 the sequence has moved on to "b.wav".
    world.Step(5);
    EXPECT_EQ(world.Playing(), (std::multiset<std::string>{"b.wav"}));
}

// Narration that the reader switched off plays nothing; the node's end chain follows on the next frame, as
// the audio manager defers every skipped end, so that a chain looping through it cannot recurse.
TEST(PlayAudioAction, NarrationSwitchedOffGoesOnWithItsEndChainOnTheNextFrame) {
    AudioWorld world;
    auto& end = world.Add<RecordAction>(world.Object("End"));
    auto& narrator =
        world.Add<PlayAudioAction>(world.Object("Narrator"), {{"clips", Clips({"a.wav"})}, {"isNarration", true}});
    narrator.onEnd = host::Ref<Action>(&end);
    world.Build();
    // The switch is thrown after Build() and before the play, so the node has to consult it when
    // it performs.
    BookSession::SetNarrationIsEnabled(false);
    ActionExtensions::Do(&narrator, nullptr);
    EXPECT_TRUE(world.Playing().empty());
    EXPECT_TRUE(Journal().empty());
    world.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"End@" + std::to_string(world.Frame())}));
}

// A one-shot node waits for its own sound only: global music, or other unlabelled nodes of its object,
// do not block it, and a pooled player that another request took over no longer counts as its sound.
TEST(PlayAudioAction, AOneShotNodeWaitsForItsOwnSoundOnly) {
    AudioWorld world;
    auto& object = world.Object("Owl");
    // Loops for the whole test, so global sound is present at every one-shot decision below.
    auto& music = world.Add<PlayAudioAction>(
        world.Object("Music"), {{"clips", Clips({"long.wav"})}, {"global", true}, {"label", "music"}, {"loop", true}});
    auto& other = world.Add<PlayAudioAction>(object, {{"clips", Clips({"long.wav"})}});
    // Being global, its sound is filed under the manager together with the music, not under "Owl";
    // the one-shot test must still tell the two apart.
    auto& hoot = world.Add<PlayAudioAction>(object, {{"clips", Clips({"a.wav"})}, {"oneShot", true}, {"global", true}});
    auto& sequence = world.Add<PlayAudioAction>(
        object, {{"clips", Clips({"b.wav", "c.wav"})}, {"playAll", true}, {"oneShot", true}});
    world.Build();

    ActionExtensions::Do(&music, nullptr);
    ActionExtensions::Do(&other, nullptr);
    ActionExtensions::Do(&hoot, nullptr);
    EXPECT_EQ(world.Playing(), (std::multiset<std::string>{"music:long.wav", "long.wav", "a.wav"}));
    world.Step();
    ActionExtensions::Do(&hoot, nullptr); // its own hoot still plays
    EXPECT_EQ(world.Playing().count("a.wav"), 1u);
    // With the step above this makes 5 frames, one more than "a.wav" lasts.
    world.Step(4);
    ActionExtensions::Do(&hoot, nullptr); // ended and swept: it plays again
    EXPECT_EQ(world.Playing().count("a.wav"), 1u);
    // The music and the new hoot. A third entry would mean that the ended hoot was never swept
    // from the list.
    EXPECT_EQ(world.Manager().PlayersOf(&world.Manager())->size(), 2u);

    ActionExtensions::Do(&sequence, nullptr);
    world.Step();
    ActionExtensions::Do(&sequence, nullptr); // the sequence plays
    EXPECT_EQ(world.Playing().count("b.wav"), 1u);
    // Eleven frames have passed since the sequence began, and its two clips take 4 each, so it is
    // over.
    world.Step(10);
    ASSERT_FALSE(world.Playing().count("c.wav"));
    // Its old player now serves another request: the sequence is over, so the node plays again.
    ActionExtensions::Do(&other, nullptr);
    // Two idle players may be waiting in the pool, the hoot's and the sequence's. A second request
    // makes sure that the sequence's is taken too, whichever goes first.
    ActionExtensions::Do(&other, nullptr);
    // These three checks establish the situation under test: the node still refers to a player
    // that is busy, but with somebody else's clip. A one-shot test that only asked whether that
    // player is playing would wrongly block the node.
    ASSERT_TRUE(sequence.lastAudioPlayer);
    ASSERT_TRUE(sequence.lastAudioPlayer->IsPlaying());
    EXPECT_EQ(sequence.lastAudioPlayer->Clip()->Name(), "long.wav");
    ActionExtensions::Do(&sequence, nullptr);
    EXPECT_EQ(world.Playing().count("b.wav"), 1u);
}

// Nothing is built or played here, so the texts and versions come from the loaded fields alone. A
// label or the one-shot flag raises the minimum version to 0.19; playAll and random mode leave it
// at 0.0. An empty list still reads as a playlist, whereas a single null entry reads as a clip
// that is not set.
TEST(PlayAudioAction, DescriptionsAndMinimumVersions) {
    AudioWorld world;
    auto& object = world.Object("Nodes");
    struct Case {
        host::Json fields;
        std::string description;
        std::string version;
    } cases[] = {
        {{{"clips", Clips({""})}}, "Your AudioClip is not set", "0.0"},
        {{{"clips", Clips({"audio/owl-hoot.ogg"})}, {"oneShot", true}}, "Play AudioClip \"owl-hoot\"", "0.19"},
        {{{"clips", Clips({"a.wav", "b.wav"})}, {"playAll", true}},
         "Play all audio clips from the playlist,\n all clips will behave the same",
         "0.0"},
        {{{"clips", Clips({"a.wav", "b.wav"})}, {"playMode", "Random"}}, "Play a random audio clip", "0.0"},
        {{{"clips", Clips({})}, {"label", "wind"}}, "Play next audio clip from playlist", "0.19"},
    };
    std::vector<PlayAudioAction*> nodes;
    for (const Case& c : cases)
        nodes.push_back(&world.Add<PlayAudioAction>(object, c.fields));
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->ToString(), cases[i].description);
        EXPECT_EQ(nodes[i]->GetMinimumVersion().ToString(), cases[i].version);
    }
    // A term of "-" counts as no term.
    auto& localized = world.Add<LocalizedPlayAudioAction>(object, {{"clips", {{{"mTerm", "-"}}}}});
    EXPECT_EQ(localized.ToString(), "Your localized AudioClip is not set");
    // The text follows the current term and names it as it stands; this test loads no terms, so
    // nothing is resolved.
    localized.clips[0].mTerm = "pages/cover";
    EXPECT_EQ(localized.ToString(), "Play localized clip \"pages/cover\"");
}

} // namespace
} // namespace AudioNodesTest
