// Stopping, fading and measuring the sound of play-audio nodes, and the yes/no audio nodes.
#include "AudioNodesFixture.hpp"
#include "engine/nodes/audio/AudioLevelListener.hpp"
#include "engine/nodes/audio/AudioTestActions.hpp"
#include "engine/nodes/audio/PlayAudioAction.hpp"
#include "engine/nodes/audio/SetVolumeAction.hpp"
#include "engine/nodes/audio/StopAudioAction.hpp"

namespace AudioNodesTest {
namespace {

using namespace Wendle::Engine;
using Sounds = std::multiset<std::string>;

// Adds the clip to the given fields, replacing any "clips" among them. At 64 frames it outlasts
// the steps of every test that uses it, so a sound that is gone was stopped and did not just end.
host::Json Long(host::Json fields = host::Json::object()) {
    fields["clips"] = host::Json::array({{{"asset", "long.wav"}}});
    return fields;
}

// On "Page": nodes labelled "bird" and "wind" and an unlabelled one; global "music" and an unlabelled
// global one; on "Other" an unlabelled one. The stop node sits on "Page".
TEST(StopAudioAction, StopsByLabelOrEverythingOfItsObjectOrAllGlobalSound) {
    // The three plain "long.wav" entries are the unlabelled sounds of "Page", of the manager and
    // of "Other". They look alike, so the expected sets below show how many of them remain, not
    // which.
    const Sounds all{"bird:long.wav", "wind:long.wav", "long.wav", "music:long.wav", "long.wav", "long.wav"};
    // A label of spaces counts as no label. Without one, a local stop takes three sounds, bird,
    // wind and the plain one of "Page", while a global stop takes the music and the plain global
    // one. The global nodes also sit on "Page", yet a local stop leaves them alone, because their
    // sound belongs to the manager.
    struct Case {
        const char* name;
        host::Json fields;
        Sounds left;
    } cases[] = {
        {"global with a label",
         {{"global", true}, {"label", "music"}},
         {"bird:long.wav", "wind:long.wav", "long.wav", "long.wav", "long.wav"}},
        {"global without a label", {{"global", true}}, {"bird:long.wav", "wind:long.wav", "long.wav", "long.wav"}},
        {"global with a label of spaces",
         {{"global", true}, {"label", "   "}},
         {"bird:long.wav", "wind:long.wav", "long.wav", "long.wav"}},
        {"local with a label",
         {{"label", "bird"}},
         {"wind:long.wav", "long.wav", "music:long.wav", "long.wav", "long.wav"}},
        {"local with the label of an older layout",
         {{"oldLabelReference", "bird"}},
         {"wind:long.wav", "long.wav", "music:long.wav", "long.wav", "long.wav"}},
        {"local without a label", host::Json::object(), {"music:long.wav", "long.wav", "long.wav"}},
        {"local with a label of spaces", {{"label", "  "}}, {"music:long.wav", "long.wav", "long.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioWorld world;
        auto& page = world.Object("Page");
        std::vector<PlayAudioAction*> plays{
            &world.Add<PlayAudioAction>(page, Long({{"label", "bird"}})),
            &world.Add<PlayAudioAction>(page, Long({{"label", "wind"}})),
            &world.Add<PlayAudioAction>(page, Long()),
            &world.Add<PlayAudioAction>(page, Long({{"label", "music"}, {"global", true}})),
            &world.Add<PlayAudioAction>(page, Long({{"global", true}})),
            &world.Add<PlayAudioAction>(world.Object("Other"), Long()),
        };
        auto& stop = world.Add<StopAudioAction>(page, c.fields);
        world.Build();
        // Build() has to leave the old field empty in every case; the case that sets it then
        // behaves exactly like the one with label "bird", so the value must have moved to the
        // label.
        EXPECT_TRUE(stop.oldLabelReference.empty());
        for (auto* play : plays)
            ActionExtensions::Do(play, nullptr);
        world.Step();
        // Makes sure that all six sounds run before the stop, or the sets compared afterwards
        // would prove nothing.
        ASSERT_EQ(world.Playing(), all);
        ActionExtensions::Do(&stop, nullptr);
        world.Step();
        EXPECT_EQ(world.Playing(), c.left);
    }
}

// The nodes are never built, so the texts depend on their fields only. A label of one space reads
// like no label, in line with how the stop itself treats it.
TEST(StopAudioAction, DescriptionsNameTheLabel) {
    AudioWorld world;
    auto& object = world.Object("Nodes");
    EXPECT_EQ(world.Add<StopAudioAction>(object).ToString(), "Stops audio started by this element");
    EXPECT_EQ(world.Add<StopAudioAction>(object, {{"label", " "}}).ToString(), "Stops audio started by this element");
    auto& labelled = world.Add<StopAudioAction>(object, {{"label", "music"}});
    EXPECT_EQ(labelled.ToString(), "Stops audio started by label \"music\"");
    EXPECT_EQ(labelled.GetMinimumVersion().ToString(), "0.19");
    EXPECT_EQ(world.Add<SetVolumeAction>(object).ToString(), "Set volume of audio on this layer");
    EXPECT_EQ(world.Add<SetPitchAction>(object, {{"affectedLabel", "wind"}}).ToString(),
              "Set pitch of audio with label \"wind\"");
}

// Equal minimum and maximum leave 0.25 as the only possible target. With the label "wind" the
// plain sound must keep its volume of 1; with an empty label both sounds of the object fade.
TEST(SetVolumeAction, FadesTheSoundOfItsLabelOrOfItsWholeObject) {
    for (const char* label : {"wind", ""}) {
        SCOPED_TRACE(label);
        AudioWorld world;
        auto& page = world.Object("Page");
        auto& wind = world.Add<PlayAudioAction>(page, Long({{"label", "wind"}}));
        auto& plain = world.Add<PlayAudioAction>(page, Long());
        auto& volume = world.Add<SetVolumeAction>(
            page, {{"affectedLabel", label}, {"minVolume", 0.25}, {"maxVolume", 0.25}, {"fadeTime", 0.25}});
        world.Build();
        ActionExtensions::Do(&wind, nullptr);
        ActionExtensions::Do(&plain, nullptr);
        world.Step();
        ActionExtensions::Do(&volume, nullptr);
        // The fade takes 0.25 s, which is 4 frames of 1/16 s, so after 6 it has finished and the
        // volume can be compared with its target.
        world.Step(6);
        // A labelled sound is filed under its node and an unlabelled one under its scene object,
        // hence the two different owners.
        const float windVolume = world.Manager().PlayersOf(&wind)->front()->audioSource->Volume();
        const float plainVolume = world.Manager().PlayersOf(&page)->front()->audioSource->Volume();
        EXPECT_FLOAT_EQ(windVolume, 0.25f);
        // The first character of an empty label is the terminating zero, so this picks 0.25 for
        // the round without a label.
        EXPECT_FLOAT_EQ(plainVolume, *label ? 1.0f : 0.25f);
    }
}

TEST(AudioTestActions, AnswerWhetherLabelledAudioOrNarrationPlaysAndWhetherNarrationIsOn) {
    AudioWorld world;
    auto& page = world.Object("Page");
    auto& yes = world.Add<RecordAction>(world.Object("Yes"));
    auto& no = world.Add<RecordAction>(world.Object("No"));
    auto& music = world.Add<PlayAudioAction>(page, Long({{"label", "music"}, {"global", true}}));
    auto& isMusic = world.Add<CheckIfAudioWithLabelIsPlayingAction>(page, {{"label", "music"}});
    auto& isNarration = world.Add<IsNarrationCurrentlyPlayingAction>(page);
    auto& narratorOn = world.Add<IsNarratorEnabledAction>(page);
    // The element type is spelled out because pointers to three different node classes give the
    // list no common type to deduce.
    for (ConditionAction* node : std::initializer_list<ConditionAction*>{&isMusic, &isNarration, &narratorOn}) {
        node->yes = host::Ref<Action>(&yes);
        node->no = host::Ref<Action>(&no);
    }
    world.Build();
    // Returns the name of the chain that ran, so "Yes@3" gives "Yes". The journal is emptied first
    // so that an earlier answer cannot be read again, and no frame is stepped, so a node that
    // answered late would give an empty string.
    auto answer = [&](ConditionAction& node) {
        Journal().clear();
        ActionExtensions::Do(&node, nullptr);
        return Journal().empty() ? std::string() : Journal().front().substr(0, Journal().front().find('@'));
    };
    EXPECT_EQ(answer(isMusic), "No");
    // The same node is asked before and after this play, so the change of answer can only come
    // from the music.
    ActionExtensions::Do(&music, nullptr);
    EXPECT_EQ(answer(isMusic), "Yes");
    EXPECT_EQ(answer(isNarration), "No"); // no narration mode without the mixer's snapshots
    EXPECT_EQ(answer(narratorOn), "Yes");
    // Only the enabled switch changes between the two questions to the narrator node.
    BookSession::SetNarrationIsEnabled(false);
    EXPECT_EQ(answer(narratorOn), "No");
    EXPECT_EQ(isMusic.ToString(), "Is audio with label \"music\" playing?");
}

// The hoot: two loud frames, four silent ones, two loud ones, played from frame 2 on. A frame's level is the
// output of the frame before (the clip is heard from frame 4 on; its last frame is never heard, as the
// clip ends before it is measured). After each crossing the next waits for the hold time: with two frames
// the last fall comes one frame late, with four frames the second call falls within the hold and is missed.
TEST(AudioLevelListener, RisesAndFallsWithTheSoundOfItsElementAfterTheHoldTime) {
    // Holds are in seconds: 0.125 is 2 frames and 0.25 is 4. With 2, the rise at 10 blocks the
    // fall due at 11 until 12. With 4, the rise at 4 delays the fall from 6 to 8, and that fall
    // blocks the next rise until 12, when the second call is already over.
    struct Case {
        const char* name;
        double hold;
        bool withElement;
        std::vector<std::string> expected;
    } cases[] = {
        {"no hold", 0, true, {"Rise@4", "Fall@6", "Rise@10", "Fall@11"}},
        {"a hold of two frames", 0.125, true, {"Rise@4", "Fall@6", "Rise@10", "Fall@12"}},
        {"a hold of four frames", 0.25, true, {"Rise@4", "Fall@8"}},
        {"no element reads level 0", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioWorld world;
        auto& owl = world.Object("Owl");
        auto& hoot = world.Add<PlayAudioAction>(owl, {{"clips", host::Json::array({{{"asset", "hoot.wav"}}})}});
        auto& rise = world.Add<RecordAction>(world.Object("Rise"));
        auto& fall = world.Add<RecordAction>(world.Object("Fall"));
        // The threshold of 0.1 lies between the silent frames at 0 and the loud ones at 0.5.
        auto& listener =
            world.Add<AudioLevelListener>(world.Object("Ears"), {{"amplitudeThreshold", 0.1}, {"hold", c.hold}});
        // The last case leaves the element unset while the hoot plays all the same, so an empty
        // journal shows that the listener does not pick up sound from elsewhere.
        if (c.withElement)
            listener.element = host::Ref<host::SceneObject>(&owl);
        listener.onLevelAboveThreshold = host::Ref<Action>(&rise);
        listener.onLevelBelowThreshold = host::Ref<Action>(&fall);
        world.Build();
        // Fixes the start of the hoot at frame 2; the frame numbers in the table depend on it.
        world.Step(2);
        ActionExtensions::Do(&hoot, nullptr);
        // Runs well past the 8 frames of the clip and the longest hold, so a late or surplus
        // crossing would still reach the journal.
        world.Step(20);
        EXPECT_EQ(Journal(), c.expected);
        // Whatever the hold, the listener must end below the threshold and not stay stuck after
        // its last rise.
        EXPECT_FALSE(listener.IsAbove());
    }
    AudioWorld world;
    auto& ears = world.Add<AudioLevelListener>(world.Object("Ears"));
    EXPECT_EQ(ears.ToString(), "Start action when audio passes \na threshold");
    // The text takes the name from the referenced object, and changes as soon as the element is
    // set, without a build.
    ears.element = host::Ref<host::SceneObject>(&world.Object("Owl"));
    EXPECT_EQ(ears.ToString(), "Start action when audio for Owl \npasses a threshold");
}

} // namespace
} // namespace AudioNodesTest
