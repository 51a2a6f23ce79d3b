/*
 * Parses small mixer descriptions from text and checks group lookup, volume blending and refusal
 * of bad input. A group's effective volume is its own level multiplied by those of the groups
 * above it, and a snapshot transition moves these levels as the runtime steps its frames. The
 * blending test therefore needs a fixed frame time, so that each expected volume can be worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include "audio/AudioMixer.hpp"
#include "runtime/Runtime.hpp"

namespace {

// "Master/Musical" begins like "Master/Music", so a match on part of a segment would show up as an
// extra result. "Normal" sets no volumes, which leaves its groups at 1.
const char* kMixer =
    R"({"groups": ["Master", "Master/Music", "Master/Musical", "Master/Music/Drums", "Master/Narration"],
  "snapshots": [{"name": "Normal"}, {"name": "Narration", "volumes": {"Master/Music": 0.2, "Master": 0.5}}]})";

TEST(AudioMixer, GroupsMatchByTheirLastPathSegments) {
    auto mixer = host::AudioMixer::Parse("Book.mixer.json", kMixer);
    // "Music" finds the group that ends in that segment, not Drums below it; "Drum" is part of a
    // segment and finds nothing, as does an empty query.
    struct Case {
        const char* query;
        std::vector<std::string> paths;
    } cases[] = {
        {"Music", {"Master/Music"}},
        {"Music/Drums", {"Master/Music/Drums"}},
        {"Master", {"Master"}},
        {"Drum", {}},
        {"", {}},
    };
    for (auto& c : cases) {
        std::vector<std::string> got;
        for (auto& g : mixer->FindMatchingGroups(c.query))
            got.push_back(g->path);
        EXPECT_EQ(got, c.paths) << c.query;
    }
    EXPECT_EQ(mixer->FindGroup("Master/Music")->Name(), "Music");
}

TEST(AudioMixer, SnapshotTransitionsBlendOnTheUnscaledClock) {
    host::RuntimeOptions o;
    o.frameDelta = 0.1;
    host::Runtime rt(o);
    auto mixer = host::AudioMixer::Parse("Book.mixer.json", kMixer);
    auto music = mixer->FindGroup("Master/Music");
    auto drums = mixer->FindGroup("Master/Music/Drums");
    EXPECT_EQ(mixer->TargetSnapshot()->name, "Normal");
    EXPECT_FLOAT_EQ(mixer->GroupVolume(*music), 1.0f);

    // Two frames of 0.1 s are half of 0.4 s, so Music is halfway from 1 to 0.2, at 0.6, and Master
    // halfway from 1 to 0.5, at 0.75. Drums has no level of its own in the snapshot and gets 0.6 *
    // 0.75 = 0.45.
    mixer->FindSnapshot("Narration")->TransitionTo(0.4);
    rt.StepFrames(2);
    EXPECT_TRUE(mixer->InTransition());
    EXPECT_FLOAT_EQ(mixer->GroupVolume(*music), 0.6f);
    EXPECT_FLOAT_EQ(mixer->EffectiveVolume(*drums), 0.6f * 0.75f);
    // Back to normal from where the blend is now.
    mixer->FindSnapshot("Normal")->TransitionTo(1.0);
    rt.StepFrames(5);
    // Halfway from 0.6 to 1 is 0.8; a blend that started again from the snapshot's 0.2 would read
    // 0.6 here.
    EXPECT_FLOAT_EQ(mixer->GroupVolume(*music), 0.8f);
    rt.StepFrames(5);
    EXPECT_FALSE(mixer->InTransition());
    EXPECT_FLOAT_EQ(mixer->EffectiveVolume(*drums), 1.0f);
}

TEST(AudioMixer, MalformedFilesAreRefusedNamingTheFile) {
    // A parent has to be listed before its child, and an empty group list gets the same message as
    // a missing list. The deep brackets appear twice: at the top level they are no object, inside
    // "groups" they break the nesting limit.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"not json", "it is not a JSON object"},
        {R"({"groups": []})", "\"groups\" must be a list"},
        {R"({"groups": ["Master/Music"]})", "is not listed before it"},
        {R"({"groups": ["Master", "Master"]})", "is listed twice"},
        {R"({"groups": ["Master"], "snapshots": [{"name": "A", "volumes": {"Other": 1}}]})", "unknown group 'Other'"},
        {R"({"groups": ["Master"], "snapshots": [{"name": "A", "volumes": {"Master": 9}}]})",
         "not a number from 0 to 4"},
        {R"({"groups": ["Master"], "snapshots": [{"volumes": {}}]})", "a snapshot has no name"},
        {std::string(host::AudioMixer::MaxFileBytes + 1, ' '), "larger than"},
        {std::string(30000, '[') + std::string(30000, ']'), "it is not a JSON object"},
        {R"({"groups": [)" + std::string(30000, '[') + std::string(30000, ']') + "]}", "nest deeper than"},
    };
    for (auto& c : cases) {
        try {
            host::AudioMixer::Parse("Bad.mixer.json", c.text);
            // Some rows are tens of thousands of characters long, so the failure message shows
            // just the start.
            ADD_FAILURE() << c.text.substr(0, 60);
        } catch (const std::runtime_error& e) {
            std::string text = e.what();
            EXPECT_NE(text.find("The mixer file 'Bad.mixer.json' could not be read: "), std::string::npos) << text;
            EXPECT_NE(text.find(c.error), std::string::npos) << text;
        }
    }
}

} // namespace
