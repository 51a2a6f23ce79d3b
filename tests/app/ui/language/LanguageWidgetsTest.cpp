// Flag buttons that change the interface language behind the curtain, the rows of them, and the choice of a
// title's translation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../../platform/HostTestComponents.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/ui/language/LanguageButton.hpp"
#include "app/ui/language/LanguageButtonList.hpp"
#include "app/ui/language/LanguageRefreshers.hpp"
#include "app/ui/language/LocalizationUtility.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/session/BookSession.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"

// Drives the language flags, the row of flags, the translation picker and the language refreshers
// through small JSON scenes, and checks their effect on the current language. The fixture clears a
// shared journal, then sets five enabled languages, English as the current one and a matching
// whitelist of codes. A test adjusts the whitelist or the selected title, loads a scene, presses
// buttons and steps the runtime to let time pass. Sounds, analytics events, language changes and
// callbacks write to the one journal, so comparing it checks their order as well as their
// occurrence.
HOSTTEST_REGISTER_COMPONENTS();

namespace {

using namespace Orlind::App;
using host::Localization;
using Wendle::Engine::Analytics::AnalyticsEngine;

// A function-local static, returned by reference so that the sink and the listeners append to the
// same list. It outlives a single test, which is why SetUp clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Sink : public AnalyticsEngine {
public:
    // The constructor installs the object as the engine's instance, so creating a Sink is enough
    // to route events into the journal.
    Sink() { InstallAsInstance(); }
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& e, std::string_view name) override {
        // The dictionary is kept in a local because Find returns a pointer that is read on the
        // following lines. An event without a "value" entry is written with nothing after its
        // name, and a value that is not a string would make std::get throw.
        const auto values = ToDictionary(e);
        const auto* value = values.Find("value");
        Journal().push_back("event " + std::string(name) + " " + (value ? std::get<std::string>(*value) : ""));
    }
};

class LanguageWidgets : public hosttest::HostTest {
protected:
    // Keeps the base options and replaces just the resources folder, so that flag images and the
    // button template come from the source tree.
    host::RuntimeOptions Options() override {
        auto o = HostTest::Options();
        o.appResourcesFolder = (std::filesystem::path(ORLIND_SOURCE_DIR) / "app" / "resources").string();
        return o;
    }
    void SetUp() override {
        HostTest::SetUp();
        Journal().clear();
        sink = std::make_unique<Sink>();
        // Languages are enabled here by name but whitelisted below by code, so the two lists have
        // to describe the same five. The order given here is also the order in which the row lists
        // its languages.
        Localization::SetEnabledLanguages({"english", "german", "french", "danish", "spanish"});
        Localization::SetCurrentLanguage("english");
        SetWhitelist({"en", "de", "fr", "da", "es"});
    }
    void TearDown() override {
        // The sink goes before the base class takes the runtime down.
        sink.reset();
        HostTest::TearDown();
    }
    static void SetWhitelist(std::vector<std::string> codes) {
        // A new config object replaces the former one, so values other than the language list go
        // back to their defaults. A row that is already built is brought up to date by calling
        // RevealLanguageButtons.
        auto config = std::make_shared<Backend::RemoteConfigValues>();
        config->EnabledLanguages = std::move(codes);
        Session::SetRemoteConfig(config);
    }
    static void SelectTitleIn(std::vector<std::string> codes) {
        auto title = std::make_shared<Backend::TitleData>();
        title->Id = "t";
        // Translations is optional. Filling it first means that an empty list of codes gives a
        // title with an empty map of translations, not one with no map.
        title->Translations.emplace();
        for (auto& code : codes)
            (*title->Translations)[code] = Backend::TranslationData{};
        Session::SetSelectedTitle(title);
    }
    // A curtain, a flag button for `language`, and a row of flags built from the packaged template.
    void LoadFlags(const std::string& language) {
        // The language is pasted into the JSON as it stands, so it must hold no quotes or
        // backslashes. The curtain's image starts disabled, and the row's container is the row
        // object itself, so the flags become direct children of "Row".
        AddScene("Flags", R"([
          {"id": 1, "name": "Curtain", "components": [
            {"id": 2, "type": "Host.Image", "enabled": false, "fields": {"color": [0, 0, 0, 1]}},
            {"id": 3, "type": "Transition", "fields": {"image": {"ref": 2}}}]},
          {"id": 10, "name": "Flag", "components": [
            {"id": 11, "type": "Host.Image"}, {"id": 12, "type": "Host.Button"},
            {"id": 13, "type": "Orlind.App.LanguageButton", "fields": {"button": {"ref": 12}, "flagImage": {"ref": 11}, "_Language": ")" +
                              language + R"("}}]},
          {"id": 20, "name": "Row", "components": [
            {"id": 21, "type": "Host.RectTransform"},
            {"id": 22, "type": "Orlind.App.LanguageButtonList", "fields": {"languageButtonContainer": {"ref": 21}, "languageButtonPrefab": "LanguageButton"}}]}])");
        // Loading the scene already builds the row: the rebuilding test finds flags there before
        // it calls RevealLanguageButtons.
        Load("Flags");
    }
    // Reads the languages in child order. Children whose Ref tests false are skipped, and the
    // others must carry a LanguageButton because the pointer is used unchecked.
    std::vector<std::string> RowLanguages() {
        std::vector<std::string> names;
        for (auto* child : Obj("Row").Children())
            if (host::Ref<host::SceneObject>(child))
                names.push_back(child->GetComponent<LanguageButton>()->_Language);
        return names;
    }
    std::unique_ptr<Sink> sink;
};

// Follows one press over time: sound and event at once, still English after 0.2 s, German and then
// the callback by 0.4 s with the curtain opaque, and the curtain gone by 0.8 s.
TEST_F(LanguageWidgets, AFlagChangesTheLanguageBehindTheCurtainInItsOrderOverFrames) {
    LoadFlags("german");
    auto* curtain = Screens::Transition::Find();
    ASSERT_NE(curtain, nullptr);
    // The event is static and would keep the lambda after the test, so the token is held for the
    // Unsubscribe at the end.
    auto sound = Screens::UISoundPlayer::UISoundRequested.Subscribe(
        [](Screens::UISoundPlayer::Category c) { Journal().push_back("sound " + std::string(host::EnumToString(c))); });
    // This listener captures the scene's curtain, so it has to be removed before the scene goes
    // away.
    auto localised = Localization::OnLocalize().Subscribe([curtain] {
        Journal().push_back("language " + Localization::CurrentLanguage() +
                            (curtain->Alpha() == 1 ? " behind the curtain" : " in view"));
    });
    auto& flag = Comp<LanguageButton>("Flag");
    EXPECT_NE(Obj("Flag").GetComponent<host::Image>()->GetSprite(), nullptr);
    // The callback reads the book session's language instead of Localization's, which shows that
    // the session has been updated too by the time it runs.
    flag.SetCallback([curtain] {
        Journal().push_back("callback " + Wendle::Engine::BookSession::selectedLanguage +
                            (curtain->Alpha() == 1 ? " behind the curtain" : " in view"));
    });
    Comp<host::Button>("Flag").Press();
    // No frame has been stepped yet, so these two entries come from the press itself, while the
    // language still has to wait for the curtain.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sound Language2", "event LanguageChangedEvent german"}));
    EXPECT_EQ(Localization::CurrentLanguage(), "english");
    runtime->StepSeconds(0.2);
    EXPECT_EQ(Localization::CurrentLanguage(), "english");
    EXPECT_GT(curtain->Alpha(), 0);
    runtime->StepSeconds(0.2);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"sound Language2", "event LanguageChangedEvent german",
                                        "language german behind the curtain", "callback german behind the curtain"}));
    EXPECT_GT(curtain->Alpha(), 0);
    runtime->StepSeconds(0.4);
    EXPECT_EQ(curtain->Alpha(), 0);
    // Still the four entries from before: lifting the curtain triggers no second change or
    // callback.
    EXPECT_EQ(Journal().size(), 4u);
    Screens::UISoundPlayer::UISoundRequested.Unsubscribe(sound);
    Localization::OnLocalize().Unsubscribe(localised);
}

TEST_F(LanguageWidgets, AFlagOfALanguageTheServiceLacksDoesNothing) {
    LoadFlags("klingon");
    EXPECT_EQ(Obj("Flag").GetComponent<host::Image>()->GetSprite(), nullptr);
    EXPECT_FALSE(Comp<LanguageButton>("Flag").SetLanguage("klingon"));
    Comp<host::Button>("Flag").Press();
    // One second is longer than the 0.8 s a successful change takes above, so a delayed change
    // would show here.
    runtime->StepSeconds(1);
    // No sound or language listener is subscribed in this test, so an empty journal means that no
    // analytics event was sent.
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Screens::Transition::Find()->Alpha(), 0);
    EXPECT_EQ(Localization::CurrentLanguage(), "english");
}

// The result is the enabled languages in their own order, cut down by the whitelist, by the
// title's translations when not in app mode, and by the current language unless it is included.
// The whitelist da, en, de therefore gives german, danish: English is current and drops out, and
// the whitelist's order does not count.
TEST_F(LanguageWidgets, TheRowOffersWhitelistedLanguagesOfTheAppOrOfTheTitle) {
    LoadFlags("german");
    auto& row = Comp<LanguageButtonList>("Row");
    struct Case {
        bool appMode;
        bool includeCurrent;
        std::vector<std::string> whitelist;
        std::vector<std::string> titleCodes;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> all = {"en", "de", "fr", "da", "es"};
    const Case cases[] = {
        {true, false, all, {}, {"german", "french", "danish", "spanish"}},
        {true, true, all, {}, {"english", "german", "french", "danish", "spanish"}},
        {true, false, {"da", "en", "de"}, {}, {"german", "danish"}},
        // A code the service does not know takes no language in.
        {true, false, {"xx", "fr"}, {}, {"french"}},
        {false, false, all, {"en", "fr"}, {"french"}},
        {false, true, all, {"en", "fr"}, {"english", "french"}},
        // The whitelist hides a language the title has.
        {false, false, {"en", "de"}, {"en", "fr", "de"}, {"german"}},
        {false, false, all, {}, {}},
    };
    for (const Case& c : cases) {
        row.applyGeneralAppLanguage = c.appMode;
        row.includeCurrentLanguage = c.includeCurrent;
        SetWhitelist(c.whitelist);
        // The app-mode cases select a title without translations and still expect languages, so
        // the title plays no part in them.
        SelectTitleIn(c.titleCodes);
        EXPECT_EQ(row.Languages(), c.expected) << c.appMode << c.includeCurrent << c.whitelist.size();
    }
}

TEST_F(LanguageWidgets, RebuildingTheRowKeepsTheFirstChildrenAndDropsTheRest) {
    LoadFlags("german");
    auto& row = Comp<LanguageButtonList>("Row");
    // Built on an empty container, the flags stand in reverse order.
    EXPECT_EQ(RowLanguages(), (std::vector<std::string>{"spanish", "danish", "french", "german"}));
    row.includeCurrentLanguage = true;
    row.RevealLanguageButtons();
    // The object is remembered by identity, to show later that the first flag is reused: it stands
    // for English here and for German after the next rebuild.
    const auto first = Obj("Row").Children()[0];
    EXPECT_EQ(RowLanguages(), (std::vector<std::string>{"english", "german", "french", "danish", "spanish"}));
    // English is now off the whitelist, so it disappears although includeCurrentLanguage is still
    // true. Five flags shrink to two.
    SetWhitelist({"de", "fr"});
    row.RevealLanguageButtons();
    runtime->Step();
    EXPECT_EQ(Obj("Row").Children()[0], first);
    EXPECT_EQ(RowLanguages(), (std::vector<std::string>{"german", "french"}));

    // A flag of the row changes the language, tells the listeners and rebuilds the row without it.
    int told = 0;
    auto token = LanguageButtonList::OnLanguageChanged()->Subscribe([&told] { ++told; });
    // Has to be off before the press, because the rebuild that follows the language change reads
    // it. Child 1 is the French flag, so French becomes current and German alone remains.
    row.includeCurrentLanguage = false;
    Obj("Row").Children()[1]->GetComponent<host::Button>()->Press();
    runtime->StepSeconds(1);
    EXPECT_EQ(Localization::CurrentLanguage(), "french");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(RowLanguages(), (std::vector<std::string>{"german"}));
    LanguageButtonList::OnLanguageChanged()->Unsubscribe(token);

    // A template name that leaves the templates' folder builds nothing.
    host::LogCapture log;
    row.languageButtonPrefab = "../templates/LanguageButton";
    // With the current language included the row would want German and French, so a row that still
    // holds German alone shows that nothing was built.
    row.includeCurrentLanguage = true;
    row.RevealLanguageButtons();
    EXPECT_TRUE(log.Contains("is not a plain name"));
    EXPECT_EQ(RowLanguages(), (std::vector<std::string>{"german"}));
}

TEST_F(LanguageWidgets, ATitlesTranslationIsTheCurrentLanguagesElseEnglishElseTheFirst) {
    using T = LocalizationUtility::Translation;
    // The title is derived from the language, so a chosen translation differs from the empty one
    // in more than its language field.
    auto make = [](std::vector<std::string> languages) {
        std::vector<T> out;
        for (auto& l : languages)
            out.push_back(T{.language = l, .title = "title in " + l});
        return out;
    };
    struct Case {
        std::string current;
        std::vector<std::string> languages;
        std::string chosen; // empty: the empty translation
        int index;
    };
    const Case cases[] = {
        {"german", {"english", "german"}, "german", 1},
        {"french", {"german", "english"}, "english", 1},
        {"french", {"german", "danish"}, "german", 0},
        {"french", {}, "", -1},
        // Metadata that names languages by code is read the same way.
        {"german", {"en", "de"}, "de", 1},
        {"french", {"de", "en"}, "en", 1},
    };
    for (const Case& c : cases) {
        // Fails at once if the language cannot be set, since the remaining checks depend on it.
        ASSERT_TRUE(Localization::SetCurrentLanguage(c.current));
        const auto translations = make(c.languages);
        const T chosen = LocalizationUtility::GetTranslationForCurrentLanguage(translations);
        EXPECT_EQ(chosen.language, c.chosen) << c.current;
        EXPECT_EQ(chosen == T{}, c.chosen.empty());
        EXPECT_EQ(LocalizationUtility::GetTranslationIndex(translations), c.index) << c.current;
        // A fallback does not count as translated: French with "de" and "en" picks "en" at index
        // 1, yet the answer is false. For German, "de" counts as much as "german".
        EXPECT_EQ(LocalizationUtility::IsTitleTranslatedToCurrentLanguage(translations),
                  c.chosen == c.current || (c.chosen == "de" && c.current == "german"));
    }
}

TEST_F(LanguageWidgets, RefreshersFollowTheLanguageAndTheHiddenLanguageSwitchesAControlOff) {
    // Set before the scene loads, so the label starts out with this platform. The expected "Off"
    // matches the iosTerm, not the androidTerm.
    host::Device::SetPlatformName("linux");
    AddScene("Refreshers", R"([
      {"id": 1, "name": "Flag", "components": [{"id": 2, "type": "Host.Image"}, {"id": 3, "type": "Orlind.App.CurrentLanguageFlag"}]},
      {"id": 10, "name": "Rate", "components": [{"id": 11, "type": "Host.RichTextLabel"},
        {"id": 12, "type": "Orlind.App.PlatformSpecificLocalize", "fields": {"androidTerm": "app/settings-dark-mode-on", "iosTerm": "app/settings-dark-mode-off"}}]},
      {"id": 20, "name": "Choice", "components": [{"id": 21, "type": "Host.Image"},
        {"id": 22, "type": "Host.SetLanguage", "fields": {"_Language": "german"}},
        {"id": 23, "type": "Orlind.App.LanguageSelectionButton", "fields": {"shadow": {"ref": 21}}}]},
      {"id": 30, "name": "Hidden", "active": false, "components": [{"id": 31, "type": "Host.Button"},
        {"id": 32, "type": "Orlind.App.DisableIfLanguageIsMissing", "fields": {"defaultObject": {"ref": 40}, "replaceObject": {"ref": 50}}}]},
      {"id": 40, "name": "Default", "components": []},
      {"id": 50, "name": "Replacement", "active": false, "components": []}])");
    Load("Refreshers");
    EXPECT_EQ(Comp<host::Image>("Flag").GetSprite()->name, "english_flag");
    EXPECT_EQ(Comp<host::RichTextLabel>("Rate").text, "Off");
    // The shadow image is on while the language of the neighbouring SetLanguage component is
    // current, so it is off in English and on in German.
    EXPECT_FALSE(Comp<host::Image>("Choice").Enabled());
    Localization::SetCurrentLanguage("german");
    EXPECT_EQ(Comp<host::Image>("Flag").GetSprite()->name, "german_flag");
    EXPECT_EQ(Comp<host::RichTextLabel>("Rate").text, "Aus");
    EXPECT_TRUE(Comp<host::Image>("Choice").Enabled());

    // The object starts inactive, so its check runs here for the first time, with German current.
    // It switches the button off and swaps the default object for the replacement.
    Obj("Hidden").SetActive(true);
    EXPECT_FALSE(Comp<host::Button>("Hidden").Enabled());
    EXPECT_FALSE(Obj("Default").ActiveSelf());
    EXPECT_TRUE(Obj("Replacement").ActiveSelf());
    // Evaluated on enable only.
    Localization::SetCurrentLanguage("english");
    EXPECT_FALSE(Comp<host::Button>("Hidden").Enabled());
}

} // namespace
