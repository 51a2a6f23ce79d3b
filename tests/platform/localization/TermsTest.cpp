// The localisation service over term files: languages, translations, the localise event, the stored
// language, right-to-left texts, and term files that are not what they should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "localization/DisplayCulture.hpp"
#include "localization/Localization.hpp"
#include "localization/Localize.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "render/TextMesh.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace {

using host::Localization;
namespace fs = std::filesystem;

// The gaps are deliberate inputs: klingon is listed but not enabled, one German text is present
// but empty, and the Arabic entries use Latin letters so that a reversed order is easy to read.
const char* kTerms = R"({
  "languages": [{"name": "english", "code": "en"}, {"name": "german", "code": "de"},
                {"name": "arabic", "code": "ar"}, {"name": "klingon", "code": "tlh", "enabled": false}],
  "terms": {
    "app/hello": {"english": "Hello", "german": "Hallo", "arabic": "abc 123 de"},
    "app/two-lines": {"english": "one\ntwo", "arabic": "ab\ncd"},
    "app/empty-in-german": {"english": "Hi", "german": ""}
  }})";

// A runtime whose packaged resources hold the term file above.
class Terms : public ::testing::Test {
protected:
    // The process id keeps test processes that run at once out of each other's folders. The term
    // file is written, and its temporary stream closed, before Start, so the first runtime finds
    // it complete.
    Terms() : folder_(fs::temp_directory_path() / ("orlind-terms-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_ / "resources" / "terms");
        std::ofstream(folder_ / "resources" / "terms" / "app.terms.json") << kTerms;
        Start();
    }
    // The runtime goes first, while the folders it was given still exist.
    ~Terms() override {
        rt_.reset();
        fs::remove_all(folder_);
    }
    // Also stands in for a new run of the app: the old runtime is gone before the next is made,
    // and both use the same data folder, so stored preferences carry over.
    void Start() {
        rt_.reset();
        host::RuntimeOptions o;
        o.appDataFolder = (folder_ / "data").string();
        o.appResourcesFolder = (folder_ / "resources").string();
        rt_.emplace(o);
    }
    fs::path folder_;
    std::optional<host::Runtime> rt_;
};

TEST_F(Terms, LanguagesComeFromTheTermFilesInTheirOrderAndAreFoundByExactCode) {
    EXPECT_EQ(Localization::EnabledLanguages(), (std::vector<std::string>{"english", "german", "arabic"}));
    // A lookup by code also finds a language that is not enabled, such as tlh, but it neither
    // falls back from de-AT to de nor ignores case. A miss gives an empty name.
    for (auto [code, name] : {std::pair{"de", "german"}, std::pair{"tlh", "klingon"}, std::pair{"de-AT", ""},
                              std::pair{"DE", ""}, std::pair{"fr", ""}})
        EXPECT_EQ(Localization::GetLanguageFromCode(code), name) << code;
    EXPECT_TRUE(Localization::HasLanguage("german"));
    EXPECT_FALSE(Localization::HasLanguage("klingon")); // not enabled
    EXPECT_FALSE(Localization::HasLanguage("German"));
    // A language no term file lists is refused, and the current one stays.
    EXPECT_FALSE(Localization::SetCurrentLanguage("french"));
    EXPECT_EQ(Localization::CurrentLanguage(), "english");
}

TEST_F(Terms, TranslatesInTheCurrentLanguageAndWarnsOncePerMissingTerm) {
    EXPECT_EQ(Localization::Translate("app/hello"), "Hello");
    host::LogCapture log;
    EXPECT_EQ(Localization::Translate("app/nothing"), "");
    EXPECT_EQ(Localization::Translate("app/nothing"), "");
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("The term 'app/nothing' has no english translation."));
    ASSERT_TRUE(Localization::SetCurrentLanguage("german"));
    EXPECT_EQ(Localization::Translate("app/hello"), "Hallo");
    EXPECT_EQ(Localization::Translate("app/empty-in-german"), "");
    // The second warning is for the empty German text: an empty translation counts as a missing
    // one. The repeated request for app/nothing added none.
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 2u);
}

TEST_F(Terms, RightToLeftTextsAreTurnedLineByLineKeepingTheirNumbers) {
    ASSERT_TRUE(Localization::SetCurrentLanguageCode("ar"));
    // Turning "abc 123 de" character by character gives "ed 321 cba"; the digits are then put back
    // in reading order. The third argument set to false leaves them reversed, and the second set
    // to false skips the turning altogether.
    EXPECT_EQ(Localization::Translate("app/hello"), "ed 123 cba");
    EXPECT_EQ(Localization::Translate("app/hello", true, false), "ed 321 cba");
    EXPECT_EQ(Localization::Translate("app/hello", false), "abc 123 de");
    // Each line is turned on its own; turning the whole text would also swap the lines and give
    // "dc" first.
    EXPECT_EQ(Localization::Translate("app/two-lines"), "ba\ndc");
    // Characters of several bytes stay whole.
    EXPECT_EQ(Localization::FixRightToLeft("\xd8\xa8\xd8\xaa 2,5", true), "2,5 \xd8\xaa\xd8\xa8");
}

TEST_F(Terms, TheChosenLanguageIsStoredAndComesBackInTheNextRun) {
    int raised = 0;
    auto token = Localization::OnLocalize().Subscribe([&] { ++raised; });
    ASSERT_TRUE(Localization::SetCurrentLanguage("german"));
    ASSERT_TRUE(Localization::SetCurrentLanguage("german"));
    EXPECT_EQ(raised, 1); // only a change re-localises
    // The preference holds the language's code, not its name.
    EXPECT_EQ(host::Prefs::GetString(Localization::CurrentLanguageKey), "de");
    Start();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "de");
    EXPECT_EQ(Localization::Translate("app/hello"), "Hallo");
}

TEST_F(Terms, TheLocaliseComponentRewritesItsLabelWhenItsTermOrTheLanguageChanges) {
    host::SceneBuilder b("Screen");
    auto& label = b.Object("Greeting");
    auto& text = b.Add<host::TextMesh>(label);
    text.text = "app/hello"; // without a term of its own, the label's text names it
    auto& localize = b.Add<host::Localize>(label);
    auto& setter = b.Add<host::SetLanguage>(b.Object("German Flag"), {{"_Language", "german"}});
    auto& unknown = b.Add<host::SetLanguage>(b.Object("Klingon Flag"), {{"_Language", "klingon"}});
    b.Build();
    // Building the scene already replaces the label's text, so the component must remember the
    // term it took from there; otherwise the change to German below would look up "Hello".
    EXPECT_EQ(text.text, "Hello");
    // Klingon is in the term file but not enabled, so the switch is refused and the label is
    // untouched.
    EXPECT_FALSE(unknown.ApplyLanguage());
    EXPECT_TRUE(setter.ApplyLanguage());
    EXPECT_EQ(text.text, "Hallo");
    localize.SetTerm("app/empty-in-german");
    // A missing translation blanks the label rather than leaving the old language's text or
    // showing the term.
    EXPECT_EQ(text.text, "");
    host::LocalizedString greeting{"app/hello"};
    EXPECT_EQ(greeting.ToString(), "Hallo");
}

TEST_F(Terms, AnInterfaceLabelShowsItsTermAndIsLaidOutAgainInTheNewLanguage) {
    host::SceneBuilder b("Screen");
    auto& object = b.Object("Heading");
    auto& label = b.Add<host::RichTextLabel>(object, {{"text", "placeholder"}});
    // A term set on the component takes precedence over the label's own text, which is therefore
    // just a placeholder here.
    b.Add<host::Localize>(object, {{"mTerm", "app/hello"}});
    b.Build();
    EXPECT_EQ(label.text, "Hello");
    ASSERT_TRUE(Localization::SetCurrentLanguage("german"));
    EXPECT_EQ(label.text, "Hallo");
}

TEST_F(Terms, RefreshingTheSourcesRereadsTheTermFilesAndCompletesOnTheNextFrame) {
    // Written after the runtime has started, so its term can come only from the refresh.
    std::ofstream(folder_ / "resources" / "terms" / "more.terms.json")
        << R"({"languages": [{"name": "english", "code": "en"}], "terms": {"app/new": {"english": "New"}}})";
    int raised = 0;
    auto token = Localization::OnLocalize().Subscribe([&] { ++raised; });
    auto refresh = Localization::RefreshSources();
    // The localise event is raised within the call itself, while the returned operation reports
    // done only after a Step. Code that waits for the operation therefore sees the event first.
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(refresh->IsDone());
    rt_->Step();
    EXPECT_TRUE(refresh->IsDone());
    EXPECT_EQ(Localization::Translate("app/new"), "New");
    EXPECT_EQ(Localization::Translate("app/hello"), "Hello"); // the first file's terms come first
}

TEST_F(Terms, TermFilesThatAreNotTermFilesAreRefusedWithTheReason) {
    // The reason is a fragment of the logged error. Several faults share one message: a missing
    // code, a code of the wrong form and an enabled flag that is no boolean all count as a
    // language without a name. An empty list of languages is allowed, which lets those cases reach
    // the checks of the terms.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"[1, 2]", "holds no object"},
        {"{\"terms\": {}}", "has no list of languages"},
        {R"({"languages": [{"name": "english"}], "terms": {}})", "has a language without a name"},
        {R"({"languages": [{"name": "english", "code": "../en"}], "terms": {}})", "has a language without a name"},
        {R"({"languages": [{"name": "english", "code": "en", "enabled": "yes"}], "terms": {}})",
         "has a language without a name"},
        {R"({"languages": ["english"], "terms": {}})", "has a language without a name"},
        {R"({"languages": [], "terms": {"a": "b"}})", "gives the term 'a' no map of translations"},
        {R"({"languages": [], "terms": {"a": {"english": 5}}})", "a translation that is no text"},
        {"{\"languages\": [], \"terms\": {\"a\": {\"english\": \"\xff\"}}}", "is not JSON"},
        {"{\"languages\": [[[[[[[[[[[[]]]]]]]]]]]], \"terms\": {}}", "is not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host::LogCapture log;
        // A refused file gives null and an error in the log rather than an exception.
        EXPECT_EQ(Localization::ParseTermFile("bad.terms.json", c.text), nullptr);
        EXPECT_TRUE(log.Contains(host::LogLevel::Error, c.reason));
    }
}

TEST(DisplayCulture, DatesAndNumbersShowInOneInvariantCulture) {
    EXPECT_EQ(host::DisplayCulture::FormatDateTime(host::DateTime(2024, 3, 7, 9, 5, 2)), "03/07/2024 09:05:02");
    // A default DateTime is the first moment of year 1, and the year is padded to four digits.
    EXPECT_EQ(host::DisplayCulture::FormatDateTime(host::DateTime()), "01/01/0001 00:00:00");
    // Rounding to two decimals comes before grouping and the sign: 999.996 becomes 1,000.00 and
    // gains a separator, while -0.004 becomes 0.00 and loses its minus.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, "0.00"},
                 {1234567.891, "1,234,567.89"},
                 {999.996, "1,000.00"},
                 {-0.004, "0.00"},
                 {-1234.5, "-1,234.50"},
                 {0.5, "0.50"},
                 {1e21, "1,000,000,000,000,000,000,000.00"},
                 {std::nan(""), "NaN"}};
    for (const Case& c : cases)
        EXPECT_EQ(host::DisplayCulture::FormatNumber(c.value), c.text) << c.value;
}

} // namespace
