// The search screen's controller over a search field with a clear button: the cut at 28 UTF-16 units, the
// hint and feedback texts, the session's search text restored and searched again after the focus delay,
// and the language filter cached per language and catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/HostTestComponents.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/screens/ClearableInputField.hpp"
#include "app/screens/SearchController.hpp"
#include "app/screens/SearchScreen.hpp"
#include "app/ui/covers/TitleCollectionView.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"
#include "text/Unicode.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/InputField.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace {

using Orlind::App::MakeList;
using Orlind::App::Session;
using Orlind::App::Backend::TitleData;
using Orlind::App::Backend::TranslationData;
using Orlind::App::Screens::ClearableInputField;
using Orlind::App::Screens::SearchController;
using TitlePtr = std::shared_ptr<TitleData>;

// Runs the search controller in a small scene built by code, with a catalogue of titles made here,
// and records the result lists it sends out. A text typed or set in the field reaches the
// controller, which stores it in the session, filters the catalogue by language and raises
// onSearch; the fixture turns that result into a string of ids. The catalogue and the search text
// live in Session, outside the scene, so the text survives when the screen is switched off.
// Several checks depend on time and step the runtime to either side of the 0.3 s delay.
TitlePtr Title(const std::string& id, std::map<std::string, std::string> titles, bool countries = true) {
    auto t = std::make_shared<TitleData>();
    t->Id = id;
    std::map<std::string, TranslationData> translations;
    for (auto& [code, text] : titles)
        translations[code].Title = text;
    t->Translations = translations;
    if (countries)
        t->OriginCountryIds = std::vector<std::string>{"dk"};
    return t;
}

class SearchInput : public hosttest::HostTest {
protected:
    host::RuntimeOptions Options() override {
        auto o = HostTest::Options();
        o.appResourcesFolder = (std::filesystem::path(ORLIND_SOURCE_DIR) / "app" / "resources").string();
        return o;
    }
    void SetUp() override {
        HostTest::SetUp();
        // English searches can find moon and lighthouse alone: moon-no-country has an English
        // title but no origin country, and danish-only has no English title. The catalogue goes in
        // before the scene is built, so the controller can search it from the start.
        Session::SetTitleMetaData(MakeList<TitleData>({
            Title("moon", {{"en", "Moon Garden"}, {"da", "Månehaven"}}),
            Title("moon-no-country", {{"en", "Moon Lanterns"}}, false),
            Title("lighthouse", {{"en", "The Little Lighthouse"}, {"da", "Det lille fyr"}}),
            Title("danish-only", {{"da", "Månen og mig"}}),
        }));
        host::SceneBuilder b("Search");
        auto& screen = b.Object("SearchScreen");
        b.Add<host::RectTransform>(screen);
        auto& box = b.Object("SearchBox", &screen);
        b.Add<host::RectTransform>(box);
        field = &b.Add<host::InputField>(box);
        auto& clear = b.Object("Clear", &box);
        b.Add<host::RectTransform>(clear);
        clearButton = &b.Add<host::Button>(clear);
        icon = &b.Object("Magnifier", &box);
        clearable = &b.Add<ClearableInputField>(box);
        // References are filled in before Build, because Build starts the components that use
        // them.
        clearable->inputField = host::Ref<host::InputField>(field);
        clearable->clearButton = host::Ref<host::Button>(clearButton);
        clearable->icon = host::Ref<host::SceneObject>(icon);
        auto label = [&](const char* name) {
            auto& o = b.Object(name, &screen);
            b.Add<host::RectTransform>(o);
            return host::Ref<host::RichTextLabel>(&b.Add<host::RichTextLabel>(o));
        };
        controller = &b.Add<SearchController>(screen);
        controller->inputField = host::Ref<ClearableInputField>(clearable);
        controller->feedbackText = label("Feedback");
        controller->feedbackInputText = label("FeedbackInput");
        controller->flavourText = label("Flavour");
        // Joins the ids of one result list with blanks, as in "moon danish-only". A search that
        // finds nothing adds an empty string, which tells it apart from no search at all.
        controller->onSearch.Subscribe([this](const std::vector<TitlePtr>& titles) {
            std::string ids;
            for (auto& t : titles)
                ids += (ids.empty() ? "" : " ") + t->Id;
            searches.push_back(ids);
        });
        b.Build();
        runtime->Step();
    }
    bool Shown(const host::Ref<host::RichTextLabel>& label) { return label->GetObject().ActiveInHierarchy(); }
    // Sends one character at a time, so moo arrives as three changes, where SetText replaces the
    // whole text at once. Both callers first let the focus delay pass, so that the field has the
    // keyboard.
    void Type(const std::string& text) {
        for (const auto& c : host::unicode::Characters(text))
            field->TypeCharacter(c);
    }

    host::InputField* field = nullptr;
    host::Button* clearButton = nullptr;
    host::SceneObject* icon = nullptr;
    ClearableInputField* clearable = nullptr;
    SearchController* controller = nullptr;
    std::vector<std::string> searches;
};

TEST_F(SearchInput, TypingSearchesEachChangeAndCutsAt28Utf16Units) {
    runtime->StepSeconds(0.4); // the focus delay gives the field the keyboard
    ASSERT_TRUE(field->IsFocused());
    Type("moo");
    EXPECT_EQ(searches.back(), "moon") << "a title without origin countries never appears";
    EXPECT_FALSE(Shown(controller->flavourText));
    EXPECT_FALSE(Shown(controller->feedbackText));
    EXPECT_TRUE(clearButton->GetObject().ActiveSelf());
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(Session::CachedSearchInput(), "moo");

    // 30 characters from code: the field keeps the first 28, and a picture character is never cut in two.
    field->SetText("moon garden and the lighthouse");
    // The first three words, the article and their blanks take 20 units, so 8 of the 10 letters of
    // lighthouse fit. The session keeps the text after the cut, not before it.
    EXPECT_EQ(field->Text(), "moon garden and the lighthou");
    EXPECT_EQ(Session::CachedSearchInput(), "moon garden and the lighthou");
    // 27 plain units come first, the moon takes units 28 and 29, and x is unit 30. Keeping 28
    // would leave half a pair, so the text ends at 27.
    field->SetText("moon garden and the lightho🌙x");
    EXPECT_EQ(field->Text(), "moon garden and the lightho") << "unit 28 would split the pair";
    EXPECT_EQ(host::unicode::Utf16Length(Session::CachedSearchInput()), 27u);
}

TEST_F(SearchInput, FeedbackForNothingFoundAndTheClearButtonStartsOver) {
    field->SetText("   ");
    EXPECT_EQ(searches.back(), "");
    EXPECT_TRUE(Shown(controller->feedbackText)) << "blanks are input that finds nothing";
    EXPECT_EQ(controller->feedbackInputText->text, "\"   \"");
    EXPECT_FALSE(Shown(controller->flavourText));

    field->SetText("zzzz <b>qq");
    EXPECT_EQ(searches.back(), "");
    EXPECT_EQ(controller->feedbackInputText->text, "\"zzzz <b>qq\"");
    // With rich text on, the b in angle brackets could be read as a tag instead of being shown.
    EXPECT_FALSE(controller->feedbackInputText->richText) << "the reader's text is shown as typed";

    // Clearing goes through the field, so the controller hears an empty text: it reports an empty
    // result, swaps the feedback for the flavour text and empties the session's text.
    clearButton->Press();
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(searches.back(), "");
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_FALSE(clearButton->GetObject().ActiveSelf());
    EXPECT_TRUE(Shown(controller->flavourText));
    EXPECT_FALSE(Shown(controller->feedbackText));
    EXPECT_EQ(Session::CachedSearchInput(), "");
}

TEST_F(SearchInput, ComingBackRestoresTheTextAndSearchesItAgainAfterTheFocusDelay) {
    field->SetText("moon");
    auto& screen = controller->GetObject();
    // The order matters. Once switched off, the controller no longer hears the field being
    // emptied, so the session keeps moon; emptied while the controller listens, the field would
    // clear the session's text too, as the clear button does.
    screen.SetActive(false);
    field->SetText(""); // the screen empties the field once the controller no longer listens
    EXPECT_EQ(Session::CachedSearchInput(), "moon");
    searches.clear();

    screen.SetActive(true);
    EXPECT_EQ(field->Text(), "moon");
    runtime->StepSeconds(0.2);
    EXPECT_FALSE(field->IsFocused());
    // Counted from here, so it does not matter whether restoring the text has already searched.
    // The steps of 0.2 s and 0.15 s make 0.35 s, just past the delay.
    const size_t before = searches.size();
    runtime->StepSeconds(0.15);
    ASSERT_EQ(searches.size(), before + 1) << "searched again after 0.3 s";
    EXPECT_EQ(searches.back(), "moon");
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(host::InputField::KeyboardVisible());
}

TEST_F(SearchInput, TheLanguageFilterIsKeptPerLanguageAndCatalogue) {
    EXPECT_EQ(controller->GetLanguageFilteredTitles().size(), 2u);
    // The addresses are compared, not the contents: a second call with the same language and
    // catalogue must return the very list built before.
    const auto* kept = &controller->GetLanguageFilteredTitles();
    EXPECT_EQ(&controller->GetLanguageFilteredTitles(), kept);

    host::Localization::SetCurrentLanguageCode("da");
    // Månehaven and Månen og mig score the same and part at the fifth letter, h before n, so moon
    // comes first.
    field->SetText("måne");
    EXPECT_EQ(searches.back(), "moon danish-only") << "both contain it; then by title";

    // A new catalogue (another load, another environment) is searched, not the old one.
    Session::SetTitleMetaData(MakeList<TitleData>({Title("new", {{"da", "Månen"}})}));
    // Called directly, with a text the field does not hold. The language is still Danish, so the
    // new result shows that a changed catalogue alone renews the kept filter.
    controller->OnInputFieldValueChanged("månen");
    EXPECT_EQ(searches.back(), "new");

    host::LogCapture log;
    // A missing catalogue must still send listeners an empty result, with a warning in the log,
    // rather than no result at all.
    Session::SetTitleMetaData(nullptr);
    controller->RefreshSearch();
    EXPECT_EQ(searches.back(), "");
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "TitleMetaData is null in Session"));
}

// The screen over the controller: results into its view, the navigation button forgets the text, a turn of
// the device rebuilds the view, and leaving empties the field but keeps the session's text.
TEST_F(SearchInput, TheScreenShowsResultsForgetsOnNavigationAndKeepsTheTextWhenLeft) {
    using Orlind::App::Covers::TitleCollectionView;
    using Orlind::App::Screens::SearchScreen;
    host::SceneBuilder b("Screen");
    auto& viewObject = b.Object("CollectionView", &controller->GetObject());
    b.Add<host::RectTransform>(viewObject);
    auto& view = b.Add<TitleCollectionView>(viewObject);
    auto& nav = b.Object("ToCollection", &controller->GetObject());
    b.Add<host::RectTransform>(nav);
    auto& navButton = b.Add<host::Button>(nav);
    // Added to the controller's own object, because the screen looks for its controller there when
    // Build starts it.
    auto& screen = b.Add<SearchScreen>(controller->GetObject());
    screen.collectionView = host::Ref<TitleCollectionView>(&view);
    screen.navigationButton = host::Ref<host::Button>(&navButton);
    b.Build();
    ASSERT_EQ(screen.searchController.Get(), controller);
    screen.OnScreenEnabled();
    runtime->StepSeconds(0.4);

    Type("moo");
    ASSERT_EQ(view.Titles().size(), 1u);
    EXPECT_EQ(view.Titles()[0]->Id, "moon");

    // Almost unreachable, kept as written: an empty field with a kept text, and the device turns.
    field->SetTextWithoutNotify("");
    // The field was emptied without notice, so the session still holds moo, and that kept text is
    // what the search after the turn uses.
    Orlind::App::Orientation::DeviceOrientationManager::ScreenOrientationChanged.Raise(
        Orlind::App::Utility::SimplifiedScreenOrientation::Landscape);
    runtime->StepSeconds(0.2);
    EXPECT_EQ(searches.back(), "moon") << "not yet";
    searches.clear();
    runtime->StepSeconds(0.15);
    EXPECT_EQ(searches, std::vector<std::string>{"moon"}) << "searched again 0.3 s after the turn";

    navButton.Press();
    EXPECT_EQ(Session::CachedSearchInput(), "");
    field->SetText("lighthouse");
    controller->GetObject().SetActive(false); // as the framework leaves a screen: inactive, then disabled
    screen.OnScreenDisabled();
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(Session::CachedSearchInput(), "lighthouse") << "still kept: the controller only listens while enabled";
}

TEST_F(SearchInput, AScreenWithoutItsControllerSaysSo) {
    // The capture is opened before Build, as the message is written while Build starts the lone
    // screen.
    host::LogCapture log;
    host::SceneBuilder b("Lonely");
    b.Add<Orlind::App::Screens::SearchScreen>(b.Object("LonelySearch"));
    b.Build();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "SearchController component not found on LonelySearch"));
}

} // namespace
