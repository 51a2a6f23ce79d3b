// The small interface widgets: screen shapes, text helpers, press feedback, the progress bar, the decorative
// lines, the picture switches, the info bubble and the one-purpose helpers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../../platform/HostTestComponents.hpp"
#include "app/ui/fitting/ScreenFitting.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "app/ui/widgets/CustomButtonPushController.hpp"
#include "app/ui/widgets/ProgressBar.hpp"
#include "app/ui/widgets/RandomPickers.hpp"
#include "app/ui/widgets/ScreenUtilities.hpp"
#include "app/ui/widgets/SmallHelpers.hpp"
#include "app/ui/widgets/SpriteStateToggle.hpp"
#include "app/ui/widgets/UIExtensions.hpp"
#include "audio/AudioSource.hpp"
#include "device/Device.hpp"
#include "input/PointerEventData.hpp"
#include "log/Log.hpp"
#include "physics2d/BoxCollider2D.hpp"
#include "physics2d/Rigidbody2D.hpp"
#include "render/SpriteRenderer.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Random.hpp"
#include "ui/Canvas.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/VectorImage.hpp"

using namespace Orlind::App::UI;
using Orlind::App::Screens::UISoundPlayer;

namespace {

// Looks for the text as a substring in the whole log history, so an entry logged earlier counts as
// well; pass wording that only the expected message can contain.
bool Logged(const std::string& text) {
    for (const auto& e : host::Log::History())
        if (e.text.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(ScreenShapes, EachBandEdgeOverATableOfScreens) {
    struct Case {
        // A height of 1 makes the width the ratio itself. The f suffix rounds an edge to float
        // before it widens to double, which differs slightly from the plain double literal, so
        // dropping it would test another value. 1920 by 1080 gives about 1.7778, inside the closed
        // band from 1.7523 to 1.7877.
        double width, height;
        AspectRatio want;
    } cases[] = {
        {1080, 1920, AspectRatio::NineXSixteen},
        {1920, 1080, AspectRatio::SixteenXNine},
        {2560, 1080, AspectRatio::NotFound},
        {1536, 2048, AspectRatio::ThreeXFour},
        {2048, 1536, AspectRatio::FourXThree},
        {2560, 1600, AspectRatio::SixteenXTen},
        {1600, 2560, AspectRatio::TenXSixteen},
        {1000, 1000, AspectRatio::NotFound},
        // Closed bands: their edges belong to them, just past them does not.
        {1.7523f, 1, AspectRatio::SixteenXNine},
        {1.7877f, 1, AspectRatio::SixteenXNine},
        {1.7522, 1, AspectRatio::NotFound},
        {1.7878, 1, AspectRatio::NotFound},
        {0.556875f, 1, AspectRatio::NineXSixteen},
        {0.568125f, 1, AspectRatio::NineXSixteen},
        {0.5568, 1, AspectRatio::NotFound},
        {0.7425f, 1, AspectRatio::ThreeXFour},
        {0.7576, 1, AspectRatio::NotFound},
        {1.3167f, 1, AspectRatio::FourXThree},
        {1.3434, 1, AspectRatio::NotFound},
        {1.584f, 1, AspectRatio::SixteenXTen},
        {1.6161, 1, AspectRatio::NotFound},
        {0.61875f, 1, AspectRatio::TenXSixteen},
        {0.63126, 1, AspectRatio::NotFound},
        // A screen of zero size has no shape.
        {0, 0, AspectRatio::NotFound},
        {1080, 0, AspectRatio::NotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenUtilities::CheckAspectRatio(c.width, c.height), c.want) << c.width << " x " << c.height;
}

TEST(TextHelpers, TruncateCountsUnitsAndNeverSplitsACharacter) {
    struct Case {
        std::string text;
        // Counts UTF-16 units, not bytes: "Märchen" cut at 2 keeps "Mä", which is three bytes of
        // UTF-8. Zero and negative limits both give an empty text. Bad bytes are replaced even
        // when nothing is cut, so the result can have more bytes than the input.
        int limit;
        std::string want;
    } cases[] = {
        {"abc", 10, "abc"},
        {"abcdef", 3, "abc"},
        {"abc", 0, ""},
        {"abc", -4, ""},
        {"Märchen", 2, "Mä"},
        {"Ølstue", 1, "Ø"},
        {"小さな月", 3, "小さな"},
        {"a🦊b", 2, "a"}, // the fox takes two units: cut before it
        {"a🦊b", 3, "a🦊"},
        {"", 5, ""},
        {"a\xff", 5, "a\xEF\xBF\xBD"}, // bad UTF-8 reads as the replacement character
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIExtensions::Truncate(c.text, c.limit), c.want) << c.text << " / " << c.limit;
}

TEST(TextHelpers, GetMatchLowerCasesTheCandidatesOnly) {
    const std::vector<std::string> titles{"The Moon Garden", "Ørkenens Æbler", "Die Kleine Raupe"};
    // The search text is compared as it stands, so a caller has to lower-case it first: "Moon" is
    // not found in "the moon garden", but "moon" is. Lower-casing reaches beyond ASCII, as "ørken"
    // and "æbler" show, and a match may begin anywhere in a title.
    struct Case {
        std::string search;
        bool want;
    } cases[] = {
        {"moon", true},   {"Moon", false}, {"ab", false},   {"Ab", false}, {"ørken", true},
        {"Ørken", false}, {"æbler", true}, {"raupe", true}, {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIExtensions::GetMatch(c.search, titles), c.want) << c.search;
    // An empty search matches when there is a title to match it against; with no titles the answer
    // is false.
    EXPECT_FALSE(UIExtensions::GetMatch("", {}));
}

TEST(DecorativeLines, EachPictureGetsALineAndDuplicatesWaitForEveryLine) {
    // The choice is random, so each count of lines gets twenty rounds, and the fixed seed makes a
    // failing round repeatable.
    host::Random::Seed(7);
    for (size_t lines : {1u, 2u, 3u}) {
        for (int round = 0; round < 20; ++round) {
            // Asks for three pictures with duplicates avoided. With two lines one of them has to
            // come twice, but both must appear: min(2, 3) gives two distinct values.
            auto chosen = DetailLineUnderTitle::ChooseLines(lines, 3, true);
            ASSERT_EQ(chosen.size(), 3u);
            std::set<int> distinct(chosen.begin(), chosen.end());
            for (int c : chosen)
                EXPECT_TRUE(c >= 0 && c < static_cast<int>(lines)) << lines;
            // As many different lines as there are, up to the number of pictures.
            EXPECT_EQ(distinct.size(), std::min<size_t>(lines, 3)) << lines << " lines";
        }
    }
    // Without avoiding duplicates, or with a single picture, any line may come.
    auto single = DetailLineUnderTitle::ChooseLines(3, 1, true);
    EXPECT_TRUE(single[0] >= 0 && single[0] < 3);
    // With no lines to choose from, each picture still gets its entry, and -1 stands for no line.
    EXPECT_EQ(DetailLineUnderTitle::ChooseLines(0, 2, true), (std::vector<int>{-1, -1}));
}

class Widgets : public hosttest::HostTest {
protected:
    // Returns the canvas object so that the caller can pass its address as the parent of further
    // objects. It only adds to the builder; the test still has to call Build.
    host::SceneObject& CanvasObject(host::SceneBuilder& b) {
        auto& canvas = b.Object("Canvas");
        b.Add<host::RectTransform>(canvas);
        b.Add<host::Canvas>(canvas);
        return canvas;
    }
};

TEST_F(Widgets, PushControllerShrinksOnTouchPlaysTheSoundAndSpringsBack) {
    host::SceneBuilder b("Push");
    auto& canvas = CanvasObject(b);
    auto& soundObject = b.Object("Sounds");
    b.Add<host::AudioSource>(soundObject);
    auto& sounds = b.Add<UISoundPlayer>(soundObject);
    auto& buttonObject = b.Object("Play", &canvas);
    b.Add<host::RectTransform>(buttonObject);
    b.Add<host::Button>(buttonObject);
    auto& push = b.Add<CustomButtonPushController>(buttonObject);
    // Starting from a scale of 2 shows that the shrink is relative: 2 times 0.9 is 1.8, where a
    // fixed target of 0.9 would fail the checks below.
    buttonObject.SetLocalScale({2, 2, 1});
    push.soundPlayerObject = host::Ref<UISoundPlayer>(&sounds);
    b.Build();
    runtime->Step();
    std::vector<UISoundPlayer::Category> played;
    auto token = UISoundPlayer::UISoundRequested.Subscribe([&](UISoundPlayer::Category c) { played.push_back(c); });

    host::PointerEventData data;
    // Entering shrinks the button without a sound; the sound belongs to the press.
    push.OnPointerEnter(data);
    EXPECT_FLOAT_EQ(buttonObject.LocalScale().x, 1.8f);
    EXPECT_TRUE(played.empty());
    // The press comes while the button is already small, and the scale stays at 1.8 instead of
    // shrinking again to 1.62.
    push.OnPointerDown(data);
    EXPECT_FLOAT_EQ(buttonObject.LocalScale().y, 1.8f);
    EXPECT_EQ(played, (std::vector<UISoundPlayer::Category>{UISoundPlayer::Category::Language1}));
    // Leaving restores the scale from before the touch on each axis, without a pointer-up event
    // first.
    push.OnPointerExit(data);
    EXPECT_FLOAT_EQ(buttonObject.LocalScale().x, 2);
    EXPECT_FLOAT_EQ(buttonObject.LocalScale().z, 1);

    // With no sound player set, a press adds no request, so the count stays at one.
    push.soundPlayerObject.Reset();
    push.OnPointerDown(data);
    EXPECT_EQ(played.size(), 1u);
    // The event is static and its handler holds a reference to the local vector, so the handler
    // has to go before the vector does.
    UISoundPlayer::UISoundRequested.Unsubscribe(token);
}

TEST_F(Widgets, ProgressBarKeepsItsCounterScaledChildAtTheFullWidth) {
    host::SceneBuilder b("Progress");
    auto& canvas = CanvasObject(b);
    auto& barObject = b.Object("Bar", &canvas);
    // Anchors over the whole parent with a zero sizeDelta make the width depend on the anchors
    // alone, so moving anchorMax.x is enough to fill the bar.
    auto& bar =
        b.Add<host::RectTransform>(barObject, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    auto& progress = b.Add<ProgressBar>(barObject);
    auto& child = b.Add<host::RectTransform>(b.Object("Fill", &barObject),
                                             {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    progress.counterScaledChild = host::Ref<host::RectTransform>(&child);
    b.Build();

    // The child's anchor is the reciprocal of the amount: 1 / 0.25 = 4. A quarter of the canvas
    // times 4 is the full canvas width again, so the child keeps its size while the bar around it
    // narrows.
    progress.SetFilledAmount(0.25f);
    EXPECT_FLOAT_EQ(bar.AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(child.AnchorMax().x, 4);
    EXPECT_FLOAT_EQ(child.Size().x, canvas.GetComponent<host::RectTransform>()->Size().x);

    // Zero has no reciprocal, which is why the child keeps the 4 from the call before.
    progress.SetFilledAmount(0); // collapses the bar, leaves the child
    EXPECT_FLOAT_EQ(bar.AnchorMax().x, 0);
    EXPECT_FLOAT_EQ(child.AnchorMax().x, 4);
    // A value that is not a number does not get into the anchor; the bar still reads 0.
    progress.SetFilledAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(bar.AnchorMax().x, 0);
    // Amounts above 1 are clamped to 1, and the child's anchor follows back from 4 to 1 / 1.
    progress.SetFilledAmount(3);
    EXPECT_FLOAT_EQ(bar.AnchorMax().x, 1);
    EXPECT_FLOAT_EQ(child.AnchorMax().x, 1);
}

TEST_F(Widgets, PictureSwitchesFollowTheirToggleOrOnlyTheirValue) {
    host::SceneBuilder b("Switches");
    auto& canvas = CanvasObject(b);
    // Builds one switch with its toggle and two pictures, and returns their addresses for the
    // checks after Build.
    auto make = [&](const std::string& name, bool controlled) {
        auto& o = b.Object(name, &canvas);
        b.Add<host::RectTransform>(o);
        auto& toggle = b.Add<host::Toggle>(o);
        auto& on = b.Object(name + "On", &o);
        auto& off = b.Object(name + "Off", &o);
        // The controlled kind derives from the plain one, so both branches give a base reference
        // and the wiring below is written once.
        SpriteStateToggle& s = controlled ? b.Add<ControlledSpriteStateToggle>(o) : b.Add<SpriteStateToggle>(o);
        s.toggle = host::Ref<host::Toggle>(&toggle);
        s.onImage = host::Ref<host::SceneObject>(&on);
        s.offImage = host::Ref<host::SceneObject>(&off);
        return std::tuple{&s, &toggle, &on, &off};
    };
    auto [plain, plainToggle, plainOn, plainOff] = make("Favourite", false);
    auto [controlled, controlledToggle, controlledOn, controlledOff] = make("Narration", true);
    b.Build();
    // After the first frame the pictures match the toggle, which is off, without any change having
    // been made to it.
    runtime->Step();
    EXPECT_FALSE(plainOn->ActiveSelf());
    EXPECT_TRUE(plainOff->ActiveSelf());

    plainToggle->SetIsOn(true);
    EXPECT_TRUE(plainOn->ActiveSelf());
    controlledToggle->SetIsOn(true); // a click alone: the pictures stay
    EXPECT_FALSE(controlledOn->ActiveSelf());
    // The toggle is already on from the click above, so SetValue has to set the pictures itself
    // and cannot rely on the toggle changing.
    controlled->SetValue(true);
    EXPECT_TRUE(controlledOn->ActiveSelf());
    EXPECT_FALSE(controlledOff->ActiveSelf());

    // Already on: SetValue(true) still shows the on picture.
    plainOn->SetActive(false);
    // The pictures are now deliberately the reverse of the value, so the checks below pass only if
    // SetValue sets them again when the value stays the same.
    plainOff->SetActive(true);
    int heard = 0;
    // Counts the notices: SetValue(true) on a switch that is already on sends none,
    // SetValue(false) sends one, and after RemoveListener the last change is not heard.
    auto token = plain->AddListener([&heard](bool) { ++heard; });
    plain->SetValue(true);
    EXPECT_TRUE(plainOn->ActiveSelf());
    EXPECT_FALSE(plainOff->ActiveSelf());
    plain->SetValue(false);
    EXPECT_EQ(heard, 1);
    plain->RemoveListener(token);
    plain->SetValue(true);
    EXPECT_EQ(heard, 1);
}

TEST_F(Widgets, InfoBubbleShowsTheLatestMessageForItsFullTime) {
    BubbleNotificationManager::showInfoBubble("nobody listens"); // without a manager: nothing happens
    host::SceneBuilder b("Bubble");
    auto& canvas = CanvasObject(b);
    auto& managerObject = b.Object("Bubbles", &canvas);
    auto& manager = b.Add<BubbleNotificationManager>(managerObject);
    // Created inactive, so finding it active later shows that the message opened it.
    auto& bubble = b.Object("Bubble", &managerObject, false);
    auto& labelObject = b.Object("Text", &bubble);
    b.Add<host::RectTransform>(labelObject);
    auto& label = b.Add<host::RichTextLabel>(labelObject);
    manager.bubbleContainer = host::Ref<host::SceneObject>(&bubble);
    manager.textContentGUI = host::Ref<host::RichTextLabel>(&label);
    b.Build();
    runtime->Step();

    BubbleNotificationManager::showInfoBubble(BubbleMessagesFormatter::DownloadComplete("The Moon Garden"));
    EXPECT_TRUE(bubble.ActiveSelf());
    EXPECT_EQ(label.text, "The Moon Garden download complete");
    // Thirty of the first message's 35 seconds pass before the second one arrives. Ten seconds
    // later the first would have run out, at 40, yet the bubble must stay, as the second is only
    // 10 seconds old. Another 26 seconds make it 36, and the bubble closes.
    runtime->StepSeconds(30);
    BubbleNotificationManager::showInfoBubble("Lantern Walk download complete");
    runtime->StepSeconds(10);
    EXPECT_TRUE(bubble.ActiveSelf()); // the second message has its own 35 seconds
    EXPECT_EQ(label.text, "Lantern Walk download complete");
    runtime->StepSeconds(26);
    EXPECT_FALSE(bubble.ActiveSelf());
}

TEST_F(Widgets, OnePurposeHelpers) {
    auto texture = host::RenderTexture::Create(64, 64);
    host::SceneBuilder b("Helpers");
    auto& canvas = CanvasObject(b);
    // Inactive at first, so that building and the first frame do not enable the component; the
    // clear count stays 0 until SetActive below.
    auto& clearObject = b.Object("Trail", &canvas, false);
    auto& clear = b.Add<ClearOnEnable>(clearObject);
    // The component and the test work on the same texture, so its clears can be counted through
    // the local variable.
    clear.destinationTexture = texture;
    b.Add<SetFrameRate>(b.Object("FrameRate"));

    auto& spriteObject = b.Object("Star");
    auto& renderer = b.Add<host::SpriteRenderer>(spriteObject);
    auto star = std::make_shared<host::Sprite>(host::Sprite{"star", {64, 64}, 100});
    renderer.SetSprite(star);
    // A colour other than plain white shows that the tint is carried over to the new image and not
    // just left at a default.
    renderer.color = {1, 0.8f, 0.2f, 1};
    b.Add<ReplaceSpriteRendererWithSvgImage>(spriteObject);
    b.Build();
    runtime->Step();

    EXPECT_EQ(host::Device::TargetFrameRate(), 45);
    EXPECT_EQ(texture.ClearCount(), 0);
    clearObject.SetActive(true);
    // One activation gives one clear, to transparent black, and the depth is left alone.
    EXPECT_EQ(texture.ClearCount(), 1);
    EXPECT_EQ(texture.ContentColor(), (host::Color{0, 0, 0, 0}));
    EXPECT_EQ(texture.DepthClearCount(), 0);

    // By the end of this second frame the swap is complete: the renderer is gone, the replacing
    // component has removed itself, and a RectTransform and a VectorImage hold the same sprite and
    // colour.
    runtime->Step();
    EXPECT_EQ(spriteObject.GetComponent<host::SpriteRenderer>(), nullptr);
    EXPECT_EQ(spriteObject.GetComponent<ReplaceSpriteRendererWithSvgImage>(), nullptr);
    ASSERT_NE(spriteObject.GetComponent<host::RectTransform>(), nullptr);
    auto* image = spriteObject.GetComponent<host::VectorImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(), star);
    EXPECT_EQ(image->GetColor(), (host::Color{1, 0.8f, 0.2f, 1}));
    // The test created the texture, so it releases it once the checks are done.
    texture.Release();
}

TEST_F(Widgets, DeviceFilterIntroPictureAndToggleGroupReport) {
    // The screen is set before the scene runs because the components decide by it. 1080 / 1920 is
    // 0.5625, inside the 9:16 band, and a diagonal of about 2203 pixels at 440 dpi is 5 inches.
    host::Device::SetScreen(1080, 1920);
    host::Device::SetDpi(440); // a 9:16 phone
    auto tall = std::make_shared<host::Sprite>(host::Sprite{"intro-tall", {1080, 1920}, 100});
    auto square = std::make_shared<host::Sprite>(host::Sprite{"intro-3x4", {1536, 2048}, 100});
    host::SceneBuilder b("Filters");
    auto& canvas = CanvasObject(b);
    auto& phoneOnly = b.Object("PhoneOnly", &canvas);
    b.Add<ShowObjectOnDevice>(phoneOnly).device = Orlind::App::Utility::DeviceType::Phone;
    auto& tabletOnly = b.Object("TabletOnly", &canvas);
    b.Add<ShowObjectOnDevice>(tabletOnly).device = Orlind::App::Utility::DeviceType::Tablet;
    auto& introObject = b.Object("Intro", &canvas);
    b.Add<host::RectTransform>(introObject);
    auto& intro = b.Add<host::Image>(introObject);
    b.Add<IntroImageHandler>(introObject).backgroundSprites = {tall, square};
    auto& groupObject = b.Object("Languages", &canvas);
    auto& group = b.Add<BetterToggleGroup>(groupObject);
    std::vector<host::Toggle*> toggles;
    for (const char* name : {"English", "Deutsch", "Dansk"}) {
        auto& t = b.Add<host::Toggle>(b.Object(name, &groupObject));
        t.SetGroup(&group);
        toggles.push_back(&t);
    }
    b.Object("Divider", &groupObject); // a child without a toggle is reported, not followed
    b.Build();
    std::vector<std::string> reported;
    // The group may report a null toggle, so the handler must check before it asks for a name.
    auto token = group.OnChange.Subscribe(
        [&reported](host::Toggle* t) { reported.push_back(t ? t->GetObject().Name() : "none"); });
    runtime->Step();

    EXPECT_TRUE(phoneOnly.ActiveSelf());
    EXPECT_FALSE(tabletOnly.ActiveSelf());
    EXPECT_EQ(intro.GetSprite(), tall);
    EXPECT_TRUE(Logged("Changed to 9x16 Image"));
    EXPECT_TRUE(Logged("The toggle group's child Divider has no toggle."));
    // Drops whatever was reported during the first frame, so that what follows comes from the
    // switch to the third toggle.
    reported.clear();
    toggles[2]->SetIsOn(true);
    // Calling back() on an empty vector is undefined, hence the assertion first. Only the last
    // report is checked, so a switch may send more than one.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), "Dansk");
    EXPECT_EQ(group.Active(), toggles[2]);
    group.OnChange.Unsubscribe(token);
}

// Fixed steps at 50 per second.
class ShapeSteps : public Widgets {
protected:
    // Changes only the fixed step and keeps the other options of the base; 0.02 seconds make 50
    // steps a second.
    host::RuntimeOptions Options() override {
        auto o = Widgets::Options();
        o.fixedDelta = 0.02;
        return o;
    }
};

TEST_F(ShapeSteps, ABackgroundShapeClimbsUntilItNoLongerTouchesTheOneBelow) {
    host::SceneBuilder b("Shapes");
    auto& canvas = CanvasObject(b);
    auto& belowObject = b.Object("Hill", &canvas);
    b.Add<host::RectTransform>(belowObject, {{"sizeDelta", {100, 100}}});
    auto& below = b.Add<host::BoxCollider2D>(belowObject, {{"size", {100, 100}}, {"isTrigger", true}});
    auto& shapeObject = b.Object("Cloud", &canvas);
    auto& shapeRect = b.Add<host::RectTransform>(shapeObject, {{"anchoredPosition", {0, 75}}, {"sizeDelta", {60, 60}}});
    b.Add<host::BoxCollider2D>(shapeObject, {{"size", {60, 60}}, {"isTrigger", true}});
    // Without gravity and with both colliders as triggers, physics neither pulls nor pushes the
    // shape, so its height comes from BackgroundShapeMove alone.
    b.Add<host::Rigidbody2D>(shapeObject, {{"gravityScale", 0}});
    auto& move = b.Add<BackgroundShapeMove>(shapeObject);
    move.shapeDown = host::Ref<host::Collider2D>(&below);
    b.Build();
    // One second is 50 fixed steps, far more than the single rise needed, so ending at 85 also
    // shows that the climb stops.
    runtime->StepSeconds(1);
    // Overlapping from 75 (its bottom at 45, the hill's top at 50) it rises in steps of 10 to 85, clear.
    EXPECT_FLOAT_EQ(shapeRect.AnchoredPosition().y, 85);
}

} // namespace
