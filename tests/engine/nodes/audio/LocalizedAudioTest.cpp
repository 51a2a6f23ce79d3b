// Localised clips: by term for the current language, at every play and on every language change.
#include "AudioNodesFixture.hpp"
#include "engine/localization/LocalizedObject.hpp"
#include "engine/nodes/audio/LocalizeTarget_PlayAudioAction.hpp"
#include "engine/nodes/audio/PlayAudioAction.hpp"
#include "localization/Localization.hpp"
#include "localization/Localize.hpp"
#include "log/Log.hpp"

namespace AudioNodesTest {
namespace {

using namespace Wendle::Engine;
using host::Localization;

// Each term resolves to different clips in the two languages, so a test can tell from the clip
// name which language was used. "pages/english-only" has no German entry on purpose. Two tests
// below read English clips before they set a language, so English has to be the language in force
// at the start.
void AddTerms() {
    Localization::AddTitleSource(Localization::ParseTermFile("title.terms.json", R"({
      "languages": [{"name": "english", "code": "en"}, {"name": "german", "code": "de"}],
      "terms": {
        "pages/first": {"english": "a.wav", "german": "b.wav"},
        "pages/second": {"english": "c.wav", "german": "long.wav"},
        "a": {"english": "a.wav", "german": "c.wav"},
        "pages/english-only": {"english": "a.wav"}
      }})"));
}

// One world serves both languages, so each round has to let its sounds run out before the next
// begins.
TEST(LocalizedPlayAudioAction, PlaysTheClipOfTheCurrentLanguageAndAllClipsOfASequenceInOrder) {
    AudioWorld world;
    AddTerms();
    auto& page = world.Object("Page");
    auto& single = world.Add<LocalizedPlayAudioAction>(page, {{"clips", {{{"mTerm", "pages/first"}}}}});
    auto& both = world.Add<LocalizedPlayAudioAction>(
        page, {{"clips", {{{"mTerm", "pages/first"}}, {{"mTerm", "pages/second"}}}}, {"playAll", true}});
    world.Build();
    struct Case {
        const char* code;
        const char* single;
        const char* first;
        const char* second;
    } cases[] = {{"en", "a.wav", "a.wav", "c.wav"}, {"de", "b.wav", "b.wav", "long.wav"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(Localization::SetCurrentLanguageCode(c.code));
        ActionExtensions::Do(&single, nullptr);
        EXPECT_EQ(world.NewestClip(), c.single);
        // A clip of 4 frames is over after 6, so the single node's sound cannot show up in the
        // exact comparison below.
        world.Step(6);
        ActionExtensions::Do(&both, nullptr);
        // Only the first clip may sound here: playAll queues the second behind it and does not
        // start both together.
        EXPECT_EQ(world.Playing(), (std::multiset<std::string>{c.first}));
        // Five frames take the sequence past its first clip of 4 frames and into the second.
        world.Step(5);
        EXPECT_EQ(world.Playing(), (std::multiset<std::string>{c.second}));
        // The German second clip lasts 64 frames, so 70 are enough to silence either language.
        world.Step(70);
    }
}

TEST(LocalizedPlayAudioAction, ATermWithoutAClipInTheLanguagePlaysNothingAndGoesOnNextFrame) {
    AudioWorld world;
    AddTerms();
    auto& end = world.Add<RecordAction>(world.Object("End"));
    auto& node =
        world.Add<LocalizedPlayAudioAction>(world.Object("Page"), {{"clips", {{{"mTerm", "pages/english-only"}}}}});
    node.onEnd = host::Ref<Action>(&end);
    world.Build();
    Localization::SetCurrentLanguageCode("de");
    ActionExtensions::Do(&node, nullptr);
    EXPECT_TRUE(world.Playing().empty());
    // The end chain must not run inside the call itself; it is due one frame later. An empty entry
    // of a plain PlayAudioAction differs, as it goes on at once.
    EXPECT_TRUE(Journal().empty());
    world.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"End@" + std::to_string(world.Frame())}));
}

// The localise component swaps a play node's clip through the adapter registered when the app started,
// taking the term from the node's first clip, and again in the same call when the language changes.
TEST(LocalizeTarget_PlayAudioAction, IsRegisteredAtStartAndReLocalisesTheClipInTheSameFrame) {
    AudioWorld world;
    AddTerms();
    const host::ILocalizeTarget* target = host::LocalizeTargets::Find("(OBSOLETE) Play Audio Action");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Priority(), 100);
    EXPECT_EQ(target->PrimaryTermType(), host::TermType::AudioClip);
    EXPECT_EQ(target->SecondaryTermType(), host::TermType::None);
    EXPECT_FALSE(target->AllowRightToLeft());

    auto& page = world.Object("Page");
    // The asset has a folder in its path, while the term "a" resolves to plain "a.wav". The path
    // found after Build() therefore shows whether the clip was really replaced by the localised
    // one.
    auto& node = world.Add<PlayAudioAction>(page, {{"clips", host::Json::array({{{"asset", "audio/a.wav"}}})}});
    auto& localize = world.Add<host::Localize>(page);
    world.Build();
    EXPECT_EQ(localize.Target(), &node);
    // The term is the clip's file name without folder and extension: "audio/a.wav" gives "a".
    EXPECT_EQ(localize.mTerm, "a");
    ASSERT_EQ(node.clips.size(), 1u);
    EXPECT_EQ(node.clips[0].path, "a.wav");
    // No frame is stepped between here and the checks, so the new clip must be in place when
    // SetCurrentLanguageCode returns.
    const int64_t frame = world.Frame();
    Localization::SetCurrentLanguageCode("de");
    EXPECT_EQ(node.clips[0].path, "c.wav");
    EXPECT_EQ(world.Frame(), frame);
    ActionExtensions::Do(&node, nullptr);
    EXPECT_EQ(world.NewestClip(), "c.wav");
}

TEST(LocalizedObject, CopiesAndResolvesItsTerm) {
    AudioWorld world;
    AddTerms();
    Wendle::Engine::Localization::LocalizedAudioClip clip("pages/first");
    // The copy carries the term, not a clip resolved earlier: the same copy gives "a.wav" in
    // English and "b.wav" once the language is German.
    Wendle::Engine::Localization::LocalizedAudioClip copy = clip;
    EXPECT_EQ(copy.mTerm, "pages/first");
    ASSERT_TRUE(copy.GetObject());
    EXPECT_EQ(copy.GetObject()->Name(), "a.wav");
    host::Localization::SetCurrentLanguageCode("de");
    // The implicit conversion looks the term up at this moment, just as GetObject() does.
    std::shared_ptr<const host::AudioClip> converted = copy;
    EXPECT_EQ(converted->Name(), "b.wav");
    host::LogCapture log;
    // A term that no source knows resolves to null instead of failing.
    EXPECT_FALSE(Wendle::Engine::Localization::LocalizedAudioClip("pages/none").GetObject());
    EXPECT_FALSE(Wendle::Engine::Localization::LocalizedSprite("pages/first").GetObject()); // no picture under "b.wav"
}

} // namespace
} // namespace AudioNodesTest
