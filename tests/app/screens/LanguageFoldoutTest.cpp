// The language fold-out over a strip built in code: the languages it offers over a table of whitelists, the
// flags it makes, the strip's animation and a choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../../platform/ui/UiFixture.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/screens/AnimatedLanguageButtonsFoldout.hpp"
#include "app/ui/language/LanguageButton.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/AspectRatioFitter.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/Toggle.hpp"

namespace {

using Orlind::App::AnimatedLanguageButtonsFoldout;
using Orlind::App::LanguageButton;
using Orlind::App::Session;
using Orlind::App::Backend::RemoteConfigValues;

class LanguageFoldout : public uitest::UiTest {
protected:
    // A 64th of a second is exact in binary, so adding up frames brings no rounding error. At 1000
    // units a second the strip moves 15.625 units in each.
    static constexpr double kFrame = 1.0 / 64;

    host::RuntimeOptions Options() override {
        host::RuntimeOptions o = UiTest::Options();
        o.appResourcesFolder = (std::filesystem::path(ORLIND_SOURCE_DIR) / "app" / "resources").string();
        o.frameDelta = kFrame;
        return o;
    }
    void SetUp() override {
        UiTest::SetUp();
        host::Localization::SetEnabledLanguages({"english", "german", "french", "danish", "italian", "spanish"});
        ASSERT_TRUE(host::Localization::SetCurrentLanguage("english"));
    }
    // Each call installs a new configuration in which only the languages are set, so nothing from
    // an earlier whitelist is left over.
    static void Whitelist(std::vector<std::string> codes) {
        auto config = std::make_shared<RemoteConfigValues>();
        config->EnabledLanguages = std::move(codes);
        Session::SetRemoteConfig(config);
    }
    // A fold-out of 120-unit flags that unfolds in `dir`, as the collection screen has it.
    void Make(host::Vector2 dir, bool appMode = true, bool detailsPage = false) {
        // The scene is wired completely before Build and the first frame, since the fold-out reads
        // its starting position and finds the blur then. The defaults give the collection screen's
        // mode.
        auto& canvas = MakeRect("Canvas");
        Add<host::Canvas>(canvas);
        auto& root = MakeRect("Foldout", canvas, {{"sizeDelta", {120, 120}}});
        foldout = &Add<AnimatedLanguageButtonsFoldout>(root);
        // The blur is not assigned to a field below. The fold-out fills its backgroundBlur itself,
        // so this object has to exist under the root before the first frame.
        MakeRect("BackgroundBlur", root,
                 {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}, {"sizeDelta", {0, 120}}});
        strip = &MakeRect("Strip", root,
                          {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 0}}, {"sizeDelta", {0, 0}}});
        auto& group = MakeRect("RevealedFlags", *strip, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}});
        holder = &MakeRect("Holder", group, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}});
        auto& fitter = Add<host::AspectRatioFitter>(*holder, {{"aspectMode", "WidthControlsHeight"}});
        auto& flag = MakeRect("RequiredFlag", group, {{"sizeDelta", {120, 80}}});
        auto& flagImage = Add<host::Image>(flag);
        auto& flagButton = Add<host::Button>(flag);
        required = &Add<LanguageButton>(flag);
        required->button = host::Ref<host::Button>(&flagButton);
        required->flagImage = host::Ref<host::Image>(&flagImage);
        auto& toggleRect = MakeRect("Toggle", root, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}});
        toggle = &Add<host::Toggle>(toggleRect);

        foldout->revealedButtonsGroup = host::Ref<host::SceneObject>(&group.GetObject());
        foldout->toggleButton = host::Ref<host::Toggle>(toggle);
        foldout->applyGeneralAppLanguage = appMode;
        foldout->isDetailsPage = detailsPage;
        foldout->foldoutDir = dir;
        foldout->dynamicFoldoutAspect = host::Ref<host::AspectRatioFitter>(&fitter);
        foldout->dynamicFoldoutHolder = host::Ref<host::RectTransform>(holder);
        foldout->dynamicFoldoutRect = host::Ref<host::RectTransform>(strip);
        foldout->requiredFlagButton = host::Ref<LanguageButton>(required);
        foldout->languageButtonPrefab = "LanguageButton";
        Build();
        runtime->Step(); // the first frame records the default position and the background blur
    }
    // The flags in the holder, then the required flag.
    std::string Flags() {
        // With german, french and danish in the holder and italian on the required flag the text
        // is "german french danish | italian". With an empty holder it starts with the bar.
        std::string out;
        for (auto* child : holder->GetObject().Children())
            if (auto* b = child->GetComponent<LanguageButton>())
                out += b->_Language + " ";
        return out + "| " + required->_Language;
    }
    // The time is rounded to the nearest whole frame: 0.24 s is 15.36 frames and runs 15.
    void StepSeconds(double s) { runtime->StepFrames(static_cast<int>(s / kFrame + 0.5)); }

    AnimatedLanguageButtonsFoldout* foldout = nullptr;
    host::RectTransform* strip = nullptr;
    host::RectTransform* holder = nullptr;
    LanguageButton* required = nullptr;
    host::Toggle* toggle = nullptr;
};

TEST_F(LanguageFoldout, OnTheCollectionScreenEveryWhitelistedLanguageAndGermanAlways) {
    struct Case {
        const char* name;
        std::vector<std::string> whitelist;
        const char* current;
        const char* flags;
        const char* germanLog;
    } cases[] = {
        {"five whitelisted languages with German",
         {"en", "de", "fr", "da", "it"},
         "english",
         "german french danish | italian",
         "GERMAN POWERTrue"},
        {"five without German: German is appended",
         {"en", "fr", "da", "it", "es"},
         "english",
         "french danish italian spanish | german",
         "GERMAN POWERFalse"},
        {"the current language is left out", {"en", "de", "fr"}, "german", "english | french", "GERMAN POWERTrue"},
        {"a code the service does not know is left out", {"en", "xx"}, "english", "| german", "GERMAN POWERFalse"},
    };
    // One fold-out serves all the cases, so flags left over from the case before would show up in
    // the next one.
    Make({0, 1});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Whitelist(c.whitelist);
        ASSERT_TRUE(host::Localization::SetCurrentLanguage(c.current));
        // The capture has to exist before the toggle is switched, because the line about German is
        // logged during the reveal.
        host::LogCapture log;
        toggle->SetIsOn(true);
        // The last language offered goes to the required flag and the others to the holder, in the
        // whitelist's order. The current language is skipped, and German comes last when it had to
        // be added.
        EXPECT_EQ(Flags(), c.flags);
        EXPECT_TRUE(log.Contains(c.germanLog));
        toggle->SetIsOn(false);
        StepSeconds(1);
        EXPECT_FALSE(foldout->revealedButtonsGroup->ActiveSelf()) << "shut once the closing animation ended";
    }
}

TEST_F(LanguageFoldout, TheStripGrowsAndShrinksAtAThousandUnitsASecond) {
    Whitelist({"en", "de", "fr", "da", "it"});
    Make({0, 1});
    // Enabled: shut at (0, -0.5 a) with a = the strip's width, 120.
    EXPECT_NEAR(strip->SizeDelta().y, -60, 1e-3);
    toggle->SetIsOn(true);
    // Five languages less the current one leave four: three in the holder and one on the required
    // flag. The holder is one flag wide and three high, hence the ratio of 1/3.
    ASSERT_EQ(foldout->AnimationTarget(), 4);
    EXPECT_NEAR(foldout->dynamicFoldoutAspect->AspectRatio(), 1.0f / 3, 1e-5) << "three flags in the holder";
    EXPECT_TRUE(foldout->revealedButtonsGroup->ActiveSelf());
    // From -60 to a (4 - 0.5) = 420: 480 units in 0.48 s.
    StepSeconds(0.24);
    // Fifteen frames move the strip by 234 units, from -60 to about 174. The tolerance is one
    // frame's way plus 1, about 16.6, which takes in the rounding to whole frames.
    EXPECT_NEAR(strip->SizeDelta().y, 180, 120 * kFrame * 1000 / 120 + 1);
    StepSeconds(0.3);
    EXPECT_NEAR(strip->SizeDelta().y, 420, 1e-3);
    // The background blur covers the toggle and the four flags.
    EXPECT_NEAR(foldout->backgroundBlur->GetComponent<host::RectTransform>()->GetRect().height, 600, 1e-3);

    // Closing mid-way starts from where the strip stands.
    toggle->SetIsOn(false);
    StepSeconds(0.1);
    // Six frames bring the strip down by about 94 units, to roughly 326, so it stands well between
    // its two ends when the toggle is switched again.
    const float mid = strip->SizeDelta().y;
    EXPECT_LT(mid, 420);
    EXPECT_GT(mid, -60);
    toggle->SetIsOn(true);
    StepSeconds(0.05);
    EXPECT_GT(strip->SizeDelta().y, mid) << "a new reveal replaces the closing animation";
    StepSeconds(1);
    EXPECT_NEAR(strip->SizeDelta().y, 420, 1e-3);
    EXPECT_TRUE(foldout->revealedButtonsGroup->ActiveSelf());
}

TEST_F(LanguageFoldout, ADownwardStripMovesItsAnchorByTheLanguagesShown) {
    Whitelist({"en", "de", "fr"});
    Make({0, -1});
    const host::Vector2 start = strip->AnchoredPosition();
    toggle->SetIsOn(true); // german and french: t = 2
    // The anchor follows start.y - 120 * (t - 2). For t = 2 it stays at the start, and for t = 0
    // it lies 240 above. It is checked without a frame in between, as the anchor moves at once
    // while the size is animated.
    EXPECT_NEAR(strip->AnchoredPosition().y, start.y - 120 * (2 - 2), 1e-3);
    StepSeconds(1);
    toggle->SetIsOn(false); // t = 0
    EXPECT_NEAR(strip->AnchoredPosition().y, start.y + 240, 1e-3);
}

TEST_F(LanguageFoldout, ChoosingALanguageTellsTheScreensAndShutsTheStrip) {
    Whitelist({"en", "de", "fr"});
    Make({0, 1});
    toggle->SetIsOn(true);
    StepSeconds(1);
    int raised = 0;
    auto token = AnimatedLanguageButtonsFoldout::OnLanguageChanged()->Subscribe([&] { ++raised; });
    // Calling an empty std::function would throw, so the test stops here if the flag was given no
    // language.
    ASSERT_TRUE(required->setLanguageMethod);
    required->setLanguageMethod();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(foldout->AnimationTarget(), 0);
    // The event is static and outlives the test, while the callback holds a reference to the local
    // counter. Left subscribed, it would write to a dead variable when another test raises the
    // event.
    AnimatedLanguageButtonsFoldout::OnLanguageChanged()->Unsubscribe(token);
}

TEST_F(LanguageFoldout, OnTheDetailsScreenTheTitlesLanguagesWithoutGermanWhileItIsHidden) {
    Whitelist({"en", "de", "fr", "da", "it"});
    auto title = std::make_shared<Orlind::App::Backend::TitleData>();
    // The map sorts its codes, da before fr, yet the flags below read french before danish: the
    // order comes from the whitelist, and the title only decides which languages take part.
    title->Translations = std::map<std::string, Orlind::App::Backend::TranslationData>{
        {"en", {}}, {"de", {}}, {"fr", {}}, {"da", {}}, {"it", {}}};
    Session::SetSelectedTitle(title);
    Make({0, -1}, false, true);
    // HideGerman is "german" by default: German goes from the whitelist until the configuration is loaded.
    toggle->SetIsOn(true);
    EXPECT_EQ(Flags(), "french danish | italian");
    const auto& enabled = Session::RemoteConfig()->EnabledLanguages;
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), "de"), 0);

    // A title with two other languages after one with four: one flag made in the holder, none left over.
    title->Translations =
        std::map<std::string, Orlind::App::Backend::TranslationData>{{"en", {}}, {"fr", {}}, {"da", {}}};
    // The title was changed in place and not selected again, so the reveal itself has to read its
    // translations anew. The strip is reopened at once, before the old flags have had a frame to
    // go.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    runtime->Step();
    EXPECT_EQ(Flags(), "french | danish");
    // Of french and danish the last one sits on the required flag, which leaves a single child in
    // the holder. The frame above lets the removed flags disappear before they are counted.
    EXPECT_EQ(holder->GetObject().Children().size(), 1u);

    // A title only in the current language opens nothing.
    title->Translations = std::map<std::string, Orlind::App::Backend::TranslationData>{{"en", {}}};
    toggle->SetIsOn(false);
    StepSeconds(1);
    toggle->SetIsOn(true);
    // English is the current language and is left out, so no language remains and the target stays
    // 0 although the toggle was switched on.
    EXPECT_EQ(foldout->AnimationTarget(), 0);
}

} // namespace
