// Book-type styling: the packaged book-type records applied to shapes, icons and labels, the type characters
// (animated and on video) and the dimming of filter buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "../../../platform/HostTestComponents.hpp"
#include "animation/Animator.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/ui/booktypes/ApplyBookType.hpp"
#include "app/ui/booktypes/ChangeGraphicsColor.hpp"
#include "app/ui/booktypes/TypeCharacters.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "files/Files.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"
#include "video/VideoPlayer.hpp"

// Checks how a book type reaches the screen, from the packaged records to colours, sprites, texts,
// an animated character and a character on video. Apart from the check of the sample catalogue,
// the tests describe a scene as JSON, add and load it, fetch the live components by object name
// and then drive them directly or through runtime steps. Inside the JSON a numeric id names an
// object or a component, and a "ref" points at that id. Most tests use the types "interactive",
// "animated" and "basic", which have records, against "naked", which has none, because the
// components react differently to a missing record.
HOSTTEST_REGISTER_COMPONENTS();

namespace {

using namespace Orlind::App;
using host::Color;

// The value differs from the type colours and from the cleared colour, so a graphic that still
// shows it has not been touched by the styling.
const Color kBefore{0.1f, 0.2f, 0.3f, 0.4f};
// What a switched-on colour becomes when the type has no record: alpha is zero too, so the graphic
// disappears and does not merely turn black.
const Color kTransparent{0, 0, 0, 0};

// The fixture differs from its base only in where the app resources come from, so the records,
// sprites and translations under test are the ones in the source tree.
class BookTypes : public hosttest::HostTest {
protected:
    host::RuntimeOptions Options() override {
        // Starting from the base options keeps whatever else the host test sets up; only the
        // resources folder is replaced.
        auto o = HostTest::Options();
        o.appResourcesFolder = (std::filesystem::path(ORLIND_SOURCE_DIR) / "app" / "resources").string();
        return o;
    }
};

// The types are gathered from the sample titles and not listed here, so a sample title with a new
// type makes this test demand a record, a character and translations for it.
TEST_F(BookTypes, EveryBookTypeOfTheSampleCatalogueHasItsLookAndCharacterInEveryLanguage) {
    namespace fs = std::filesystem;
    // The capture starts before the lists are loaded, so that a warning raised while loading also
    // counts in the final check.
    host::LogCapture log;
    auto types = BookTypeItemList::Load("BookTypes");
    auto characters = AnimationSettingList::Load("TypeCharacters");
    // Both lists are dereferenced in the loop below, so the test has to stop here if either failed
    // to load.
    ASSERT_TRUE(types && characters);
    std::set<std::string> seen;
    const fs::path titles = fs::path(ORLIND_SOURCE_DIR) / "samples/cloud/documents/environments/prod/titles";
    for (const auto& entry : fs::directory_iterator(titles)) {
        const std::string text = *host::files::ReadAll(entry.path().string());
        // This is a plain text search, not a JSON parse: it takes the first match and needs
        // exactly one space after the colon. A title file formatted in another way stops the test
        // here.
        const auto at = text.find("\"titleType\": \"");
        ASSERT_NE(at, std::string::npos) << entry.path();
        // The searched text is 14 characters long including the opening quote of the value, so
        // start is the value's first character. For "basic" found at offset 0, start is 14, the
        // closing quote is at 19 and the length is 5.
        const auto start = at + 14;
        seen.insert(text.substr(start, text.find('"', start) - start));
    }
    // Without this lower bound the loop below would pass on an empty or nearly empty set and prove
    // nothing.
    ASSERT_GE(seen.size(), 3u);
    for (const std::string& type : seen) {
        const BookTypeItem* item = types->getInfoByMetadataName(type);
        // The record is dereferenced from here on, so a missing one ends the test instead of
        // crashing it.
        ASSERT_NE(item, nullptr) << type;
        EXPECT_TRUE(item->ShapeSprite() && item->IconSprite()) << type;
        ASSERT_NE(item->characterAnimationVideoClip, nullptr) << type;
        // The lookup yields a reference, so there is no null to test; what can be absent are the
        // poster frame and the clip inside the setting.
        const AnimationSetting& character = characters->GetByName(type);
        EXPECT_NE(character.FirstFrameTexture(), nullptr) << type;
        EXPECT_NE(character.characterAnimationVideoClip, nullptr) << type;
        // realName and description hold localization keys, not texts, so each has to resolve to
        // something in all four languages.
        for (const char* language : {"english", "german", "french", "danish"}) {
            // If the switch failed, the next two checks would quietly look at the previous
            // language again.
            ASSERT_TRUE(host::Localization::SetCurrentLanguage(language));
            EXPECT_FALSE(host::Localization::Translate(item->realName).empty()) << type << " " << language;
            EXPECT_FALSE(host::Localization::Translate(item->description).empty()) << type << " " << language;
        }
    }
    // Read last, so it covers loading, the sprite and clip lookups and the translations of all the
    // types.
    EXPECT_EQ(log.Count(host::LogLevel::Warning) + log.Count(host::LogLevel::Error), 0u);
}

// Nine switch settings are run with two types and eight parts, 9 x 2 x 8 = 144 comparisons. A part
// whose switch is off has to stay untouched, while one whose switch is on is styled from the
// record or, without a record, cleared.
TEST_F(BookTypes, EverySwitchOfTheStylingDecidesWhetherItsPartIsStyledOrCleared) {
    // The four references name component ids (2, 4, 6, 8), not the ids of the objects that hold
    // them.
    AddScene("Type", R"([
      {"id": 1, "name": "Shape", "components": [{"id": 2, "type": "Host.VectorImage"}]},
      {"id": 3, "name": "Icon", "components": [{"id": 4, "type": "Host.VectorImage"}]},
      {"id": 5, "name": "Name", "components": [{"id": 6, "type": "Host.RichTextLabel"}]},
      {"id": 7, "name": "Description", "components": [{"id": 8, "type": "Host.RichTextLabel"}]},
      {"id": 9, "name": "Styling", "components": [{"id": 10, "type": "Orlind.App.ApplyBookType", "fields": {
        "shapeObject": {"ref": 2}, "iconObject": {"ref": 4}, "titleText": {"ref": 6}, "descriptionText": {"ref": 8}}}]}])");
    Load("Type");
    auto& styling = Comp<ApplyBookType>("Styling");
    auto& shape = Comp<host::VectorImage>("Shape");
    auto& icon = Comp<host::VectorImage>("Icon");
    auto& name = Comp<host::RichTextLabel>("Name");
    auto& description = Comp<host::RichTextLabel>("Description");
    // The sprite's name is what gets compared, so "before" reads the same for an untouched sprite
    // as for an untouched label.
    const auto marker = std::make_shared<const host::Sprite>(host::Sprite{"before"});
    const Color interactive{0.47f, 0.75f, 0.35f, 1};

    // Each switch with what its part shows when it is on, for a type with a record and for one without.
    struct Part {
        const char* name;
        // A pointer to member lets the loops below read and flip a switch by its index, without a
        // branch for each name.
        bool ApplyBookType::*flag;
        // Reading each part as text lets sprites, labels and colours share one comparison; the
        // function runs at the moment of the check, after the styling.
        std::function<std::string()> shown;
        std::string styled, cleared;
    };
    // std::to_string writes six decimals, so two colours compare equal when each channel agrees to
    // that precision.
    auto colour = [](const host::Graphic& g) {
        const Color c = g.GetColor();
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
    };
    // An absent sprite reads as "none", which is the cleared value expected for the shape and the
    // icon.
    auto sprite = [](const host::VectorImage& v) { return v.GetSprite() ? v.GetSprite()->name : std::string("none"); };
    // Expected colours go through a graphic's own setter and getter, so anything a graphic does to
    // a colour on the way affects both sides of the comparison alike.
    host::VectorImage probe;
    probe.SetColor(interactive);
    const std::string typeColour = colour(probe);
    probe.SetColor(kTransparent);
    const std::string clearColour = colour(probe);
    probe.SetColor(kBefore);
    const std::string beforeColour = colour(probe);
    // The order matters: the loops address these rows by index, the array of untouched values
    // below follows the same order, and index 7, the description colour, is the one switch that is
    // off by default.
    const Part parts[] = {
        {"shape", &ApplyBookType::applyShapeForShape, [&] { return sprite(shape); }, "booktype_shape_interactive",
         "none"},
        {"shape colour", &ApplyBookType::applyColorForShape, [&] { return colour(shape); }, typeColour, clearColour},
        {"icon", &ApplyBookType::applyIconShape, [&] { return sprite(icon); }, "booktype_icon_interactive", "none"},
        {"icon colour", &ApplyBookType::applyColorForIcon, [&] { return colour(icon); }, typeColour, clearColour},
        {"name", &ApplyBookType::applyTitle, [&] { return name.text; }, "Play book", ""},
        {"name colour", &ApplyBookType::useColorForTitle, [&] { return colour(name); }, typeColour, clearColour},
        {"description", &ApplyBookType::applyDescription, [&] { return description.text; },
         "Tap, swipe and shake to play with every page.", ""},
        {"description colour", &ApplyBookType::useColorForDescription, [&] { return colour(description); }, typeColour,
         clearColour},
    };
    // Sprites or texts alternate with colours, as in the rows above.
    const std::string before[] = {"before", beforeColour, "before", beforeColour,
                                  "before", beforeColour, "before", beforeColour};
    // The defaults, then each switch turned the other way.
    for (int flipped = -1; flipped < 8; ++flipped) {
        for (const char* type : {"interactive", "naked"}) {
            // All the switches are written again on each pass, which undoes the flip of the
            // previous one. With flipped at 7 the description colour is turned on, so that pass
            // has all eight on.
            for (int i = 0; i < 8; ++i)
                styling.*(parts[i].flag) = i != 7;
            if (flipped >= 0)
                styling.*(parts[flipped].flag) = !(styling.*(parts[flipped].flag));
            // The previous pass left these parts styled or cleared, so they have to be put back
            // before the next change of type; otherwise an untouched part would show old styling.
            shape.SetSprite(marker);
            icon.SetSprite(marker);
            name.SetText("before");
            description.SetText("before");
            // The element type is spelled out because the list mixes pointers to two classes, from
            // which no common type would be deduced.
            for (host::Graphic* g : std::initializer_list<host::Graphic*>{&shape, &icon, &name, &description})
                g->SetColor(kBefore);
            // This single call applies the styling at once: no frame is stepped between it and the
            // checks.
            styling.changeMetaname(type);
            // Converted to a string first, since comparing two character pointers would compare
            // addresses and not the text.
            const bool found = std::string(type) == "interactive";
            // A type without a record leaves the pointer null, and this is the state in which the
            // switched-on parts are cleared.
            EXPECT_EQ(styling.bookInfo != nullptr, found);
            for (int i = 0; i < 8; ++i) {
                const bool on = styling.*(parts[i].flag);
                // With flipped at 0 and "interactive", part 0 is off and expects "before", part 1
                // expects the type colour and part 7, off by default, the earlier colour. With
                // "naked", parts 0 and 7 expect the same as before, but part 1 expects the
                // transparent colour.
                const std::string expected = !on ? before[i] : found ? parts[i].styled : parts[i].cleared;
                EXPECT_EQ(parts[i].shown(), expected) << type << ", " << parts[i].name << ", flipped " << flipped;
            }
        }
    }
    // The last pass used "naked": the name is kept even though no record was found for it.
    EXPECT_EQ(styling.getMetaname(), "naked");
}

// The component follows the session's selected title while it is enabled and catches up when it is
// enabled again. Unlike the styling above, it keeps the last colour when a type has no record.
TEST_F(BookTypes, TheSelectedTitlesTypeColoursAGraphicWhileEnabled) {
    AddScene(
        "Colour",
        R"([{"id": 1, "name": "Band", "components": [{"id": 2, "type": "Host.Image", "fields": {"color": [0.1, 0.2, 0.3, 0.4]}},
        {"id": 3, "type": "Orlind.App.ApplyBookTypeColorOnEnable", "fields": {"graphic": {"ref": 2}}}]}])");
    Load("Colour");
    auto& band = Comp<host::Image>("Band");
    // Each call makes a new title with only its type filled in, since that is what picks the
    // colour.
    auto select = [](const std::string& type) {
        auto title = std::make_shared<Backend::TitleData>();
        title->TitleType = type;
        Session::SetSelectedTitle(title);
    };
    // Loading alone leaves the colour written in the scene, because the test has not selected a
    // title yet.
    EXPECT_EQ(band.GetColor(), kBefore);
    select("animated");
    // The colour changes inside the selection call, without a frame in between.
    EXPECT_EQ(band.GetColor(), (Color{0.94f, 0.55f, 0.24f, 1}));
    select("naked");
    // "naked" has no record, so the band stays in the colour of "animated" and is not cleared.
    EXPECT_EQ(band.GetColor(), (Color{0.94f, 0.55f, 0.24f, 1}));
    Obj("Band").SetActive(false);
    select("basic");
    // The selection made while the object is inactive does not reach the band.
    EXPECT_EQ(band.GetColor(), (Color{0.94f, 0.55f, 0.24f, 1}));
    Obj("Band").SetActive(true);
    // Enabling reads the current selection, so the "basic" title chosen in the meantime takes
    // effect now.
    EXPECT_EQ(band.GetColor(), (Color{0.35f, 0.63f, 0.86f, 1}));
}

// IsPlaying alone moves the character between the two states. Only Play carries a loop event,
// raised at the end of each one-second loop; these events are what the character's loop count
// rests on.
const char* kCharacterController = R"({"parameters": [{"name": "IsPlaying", "type": "Bool"}],
  "layers": [{"name": "Base", "defaultState": "Idle",
    "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Play", "length": 1, "loop": true, "loopEvent": "OnHasEnded"}],
    "transitions": [{"from": "Idle", "to": "Play", "conditions": [{"parameter": "IsPlaying", "mode": "If"}]},
                    {"from": "Play", "to": "Idle", "conditions": [{"parameter": "IsPlaying", "mode": "IfNot"}]}]}]})";

// Frames are 0.1 s and a loop lasts 1 s, so the frame counts below are tenths of a second. With
// loopCount at 3 the character plays three loops, stops itself and then waits for a tap or a new
// enable.
TEST_F(BookTypes, TheTypeCharacterPlaysItsLoopsOnEveryEnableAndATapReplaysThemOnceEnded) {
    // The object starts inactive because its animator has no controller yet, and enabling is what
    // starts the loops.
    AddScene("Character", R"([{"id": 1, "name": "Character", "active": false, "components": [
        {"id": 2, "type": "Host.Animator"}, {"id": 3, "type": "Host.Button"},
        {"id": 4, "type": "Orlind.App.TypeCharacterAnimationController", "fields": {"animationButton": {"ref": 3}, "animationName": "interactive", "loopCount": 3}}]}])");
    Load("Character");
    auto& animator = *Obj("Character").GetComponent<host::Animator>();
    animator.SetController(host::AnimatorController::Parse("Character", kCharacterController));
    // This has to follow SetController: enabling sets IsPlaying, which is a parameter of that
    // controller.
    Obj("Character").SetActive(true);
    auto& character = Comp<TypeCharacterAnimationController>("Character");
    auto& button = Comp<host::Button>("Character");
    auto stepTo = [this](int frames) {
        for (int i = 0; i < frames; ++i)
            runtime->Step(0.1);
    };
    stepTo(15);
    // After 1.5 s one loop has ended and the second is half way through.
    EXPECT_EQ(character.currentLoop, 1);
    button.Press(); // playing: nothing
    stepTo(20);
    // By 3.5 s the third loop has ended. The count stands at the limit and the flag is cleared, so
    // the tap at 1.5 s did not restart anything.
    EXPECT_EQ(character.currentLoop, 3);
    EXPECT_FALSE(animator.GetBool("IsPlaying"));
    stepTo(20);
    // Two more seconds add nothing to the count, as Idle raises no loop event.
    EXPECT_EQ(character.currentLoop, 3);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Idle");
    button.Press();
    // A tap after the end resets the count at once, before a frame has run.
    EXPECT_EQ(character.currentLoop, 0);
    // Four seconds leave room for all three loops and the change of state.
    stepTo(40);
    EXPECT_EQ(character.currentLoop, 3);
    EXPECT_FALSE(animator.GetBool("IsPlaying"));
    // Disabled and enabled again, it plays its loops anew.
    Obj("Character").SetActive(false);
    Obj("Character").SetActive(true);
    // The count was 3 before the object was disabled, so 0 shows that enabling starts over and
    // does not resume.
    EXPECT_EQ(character.currentLoop, 0);
    EXPECT_TRUE(animator.GetBool("IsPlaying"));
}

// One render texture links the controller, the image that shows it and the player that draws into
// it. The test follows it through the poster, playback, a loss of its contents and the destruction
// of its owner.
TEST_F(BookTypes, TheTypeCharacterVideoShowsItsPosterFramePlaysWhenPreparedAndSurvivesALostTexture) {
    AddScene("Video", R"([{"id": 1, "name": "Character", "components": [
        {"id": 2, "type": "Host.RawImage"}, {"id": 3, "type": "Host.VideoPlayer"},
        {"id": 4, "type": "Orlind.App.TypeCharactersVideoController", "fields": {"animationName": "animated"}}]}])");
    std::vector<std::string> sounds;
    // Subscribed before the scene loads, so that a sound requested by the automatic start would be
    // noticed as well.
    auto token = Screens::UISoundPlayer::UISoundRequested.Subscribe(
        [&sounds](Screens::UISoundPlayer::Category c) { sounds.push_back(std::string(host::EnumToString(c))); });
    Load("Video");
    auto& video = Comp<TypeCharactersVideoController>("Character");
    auto& player = Comp<host::VideoPlayer>("Character");
    auto& image = Comp<host::RawImage>("Character");
    ASSERT_TRUE(video.targetTexture.IsAlive());
    // Image and player have to hold the same texture; if either kept another one, the picture on
    // screen would not be the video.
    EXPECT_EQ(image.GetRenderTexture(), video.targetTexture);
    EXPECT_EQ(player.targetTexture, video.targetTexture);
    EXPECT_EQ(video.targetTexture.Width(), 480);
    auto poster = video.targetTexture.BlitSource();
    ASSERT_NE(poster, nullptr);
    // The source is 96 wide while the texture is 480, which shows that the picture comes from the
    // poster and not from the clip.
    EXPECT_EQ(poster->Width(), 96);
    EXPECT_FALSE(player.isPlaying());
    // Playing has been requested but the player is not prepared, so the request is held as a
    // pending task.
    EXPECT_TRUE(video.currentPlayAsSoonAsPossibleTask);
    // One frame more than the preparation takes, so that the pending task can see the player ready
    // and start it.
    runtime->StepFrames(host::VideoPlayer::PrepareFrames + 1);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(video.currentPlayAsSoonAsPossibleTask);
    EXPECT_TRUE(sounds.empty());

    // The device lost the texture's contents: it is made again, with the poster frame, on the next frame.
    host::RenderTexture lost = video.targetTexture;
    // The copy refers to the same texture as the controller, so losing its contents here is what
    // the controller notices. The copy also lets the test check the old texture after the
    // controller has moved on to a new one.
    lost.LoseContents();
    runtime->Step(0.02);
    EXPECT_FALSE(lost.IsAlive());
    EXPECT_TRUE(video.targetTexture.IsCreated());
    // The image has to be pointed at the new texture too, or it would go on showing the released
    // one.
    EXPECT_EQ(image.GetRenderTexture(), video.targetTexture);
    EXPECT_NE(video.targetTexture.BlitSource(), nullptr);

    // Taps during playback are dropped, not queued: no sound follows here, and only one is
    // recorded after the later tap.
    video.ClickTypeCharacter();
    video.ClickTypeCharacter();
    runtime->Step(0.02);
    EXPECT_TRUE(sounds.empty());
    // Long enough for the clip to run out; it does not loop.
    runtime->StepSeconds(3.2);
    EXPECT_FALSE(player.isPlaying());
    video.ClickTypeCharacter();
    runtime->Step(0.02);
    EXPECT_TRUE(player.isPlaying());
    // Only a tap that starts playback asks for the sound; the automatic start and the two ignored
    // taps left the list empty.
    EXPECT_EQ(sounds, std::vector<std::string>{"Language1"});
    // The handler holds a reference to the local list, so it has to be removed before the test
    // returns.
    Screens::UISoundPlayer::UISoundRequested.Unsubscribe(token);

    host::RenderTexture shown = video.targetTexture; // the controller is freed with its object
    host::Destroy(&Obj("Character"));
    // The step lets the destruction go through, after which the copied handle reports that the
    // texture is gone.
    runtime->Step(0.02);
    EXPECT_FALSE(shown.IsAlive());
}

// The three gaps end differently: an empty name and an unknown name throw, each with its own
// exception type, while a setting without a clip is only logged.
TEST_F(BookTypes, AMissingAnimationNameOrSettingOrClipLeavesTheCharacterWithoutVideo) {
    AddScene("Video", R"([{"id": 1, "name": "Character", "components": [
        {"id": 2, "type": "Host.RawImage"}, {"id": 3, "type": "Host.VideoPlayer"},
        {"id": 4, "type": "Orlind.App.TypeCharactersVideoController"}]}])");
    Load("Video");
    auto& video = Comp<TypeCharactersVideoController>("Character");
    try {
        video.SetupFromAnimationSettings("");
        // Reached only if nothing was thrown; an exception of another type is not caught here and
        // fails the test too.
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "animationSettingsName can not be null or empty (Character)");
    }
    try {
        video.SetupFromAnimationSettings("naked");
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "\"naked\" does not exist in TypeCharacters");
    }
    auto list = std::make_shared<AnimationSettingList>();
    list->name = "Broken";
    // The poster is named and the clip alone is null, so the missing clip has to be what stops the
    // setup.
    list->animationSettingList.push_back(AnimationSetting{"clipless", "typecharacter_basic_poster", nullptr});
    // The controller now searches this list instead of the packaged one, which makes "clipless" a
    // known name.
    video.SetLookup(list);
    host::LogCapture log;
    video.SetupFromAnimationSettings("clipless");
    EXPECT_TRUE(log.Contains("has no video clip"));
    // No texture is made even though a poster was named.
    EXPECT_FALSE(video.targetTexture.IsAlive());
}

// The dimmer remembers the colours it first found and can restore them; the filter button uses it
// to dim itself while a different filter is in use.
TEST_F(BookTypes, DimmingKeepsTheFirstColoursAndTheFilterButtonsDimWhileAnotherFilterIsUsed) {
    // Here the graphics are given as objects, not components, and the label object carries two
    // graphics, both of which have to change.
    AddScene("Filters", R"([
      {"id": 1, "name": "Animated", "components": [{"id": 2, "type": "Host.Button"},
        {"id": 3, "type": "Orlind.App.ChangeGraphicsColor", "fields": {"graphics": [{"ref": 10}, {"ref": 20}]}},
        {"id": 4, "type": "Orlind.App.TitleFilterButton", "fields": {"filter": "Animated"}}]},
      {"id": 10, "name": "Icon", "parent": 1, "components": [{"id": 11, "type": "Host.VectorImage", "fields": {"color": [1, 0.5, 0, 0.5]}}]},
      {"id": 20, "name": "Label", "parent": 1, "components": [{"id": 21, "type": "Host.RichTextLabel", "fields": {"color": [0, 0, 1, 1]}},
        {"id": 22, "type": "Host.RawImage", "fields": {"color": [0, 1, 0, 1]}}]}])");
    Load("Filters");
    auto& icon = Comp<host::VectorImage>("Icon");
    auto& label = Comp<host::RichTextLabel>("Label");
    auto& raw = Comp<host::RawImage>("Label");
    auto& dimmer = Comp<ChangeGraphicsColor>("Animated");
    dimmer.ChangeColor();
    // The second call meets colours that are already dimmed. If it remembered those, the reset
    // below would bring back an alpha of 0.2.
    dimmer.ChangeColor();
    // The alpha is set to 0.2 and not multiplied: the icon began at 0.5 and the raw image at 1,
    // and both end at 0.2 with red, green and blue unchanged.
    EXPECT_EQ(icon.GetColor(), (Color{1, 0.5f, 0, 0.2f}));
    EXPECT_EQ(raw.GetColor(), (Color{0, 1, 0, 0.2f}));
    dimmer.ResetColor();
    EXPECT_EQ(icon.GetColor(), (Color{1, 0.5f, 0, 0.5f}));
    EXPECT_EQ(label.GetColor(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(raw.GetColor(), (Color{0, 1, 0, 1}));
    // This mode replaces the whole colour, alpha included.
    dimmer.colorChangeMode = ChangeGraphicsColor::ColorChangeMode::Override;
    dimmer.overrideColor = {0.5f, 0.5f, 0.5f, 1};
    dimmer.ChangeColor();
    EXPECT_EQ(label.GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The first colours have to be back before the mode changes, because the filter cases compare
    // against the icon's own alpha of 0.5.
    dimmer.ResetColor();
    dimmer.colorChangeMode = ChangeGraphicsColor::ColorChangeMode::Desaturate;

    using F = TitleFilterButton::TitleFilter;
    auto& filter = Comp<TitleFilterButton>("Animated");
    std::vector<F> clicked;
    // The handler receives the button's own filter, so one listener could serve several buttons.
    filter.OnClick.Subscribe([&clicked](F f) { clicked.push_back(f); });
    Comp<host::Button>("Animated").Press();
    EXPECT_EQ(clicked, std::vector<F>{F::Animated});
    struct Case {
        F current;
        bool dimmed;
    };
    // Only a different filter dims the button; no filter and its own filter do not. The cases
    // alternate, so both the dimming and the way back are exercised.
    for (const Case& c : {Case{F::Interactive, true}, Case{F::None, false}, Case{F::Favourites, true},
                          Case{F::Animated, false}, Case{F::Naked, true}}) {
        filter.UpdateButtonBasedOnCurrentFilter(c.current);
        // Undimmed means the icon's authored 0.5, not full opacity.
        EXPECT_EQ(icon.GetColor().a, c.dimmed ? 0.2f : 0.5f) << static_cast<int>(c.current);
    }
}

} // namespace
