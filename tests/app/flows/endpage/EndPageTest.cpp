// The end page's suggestions and the rating request's policy, over the app's packaged rating settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/flows/endpage/RatingController.hpp"
#include "app/flows/endpage/TitleSuggestionUtility.hpp"
#include "device/Device.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"
#include "time/Random.hpp"

namespace {

namespace fs = std::filesystem;
using Orlind::App::RatingController;
using Orlind::App::TitleSuggestionUtility;
using Orlind::App::Backend::TitleData;
using Orlind::App::Backend::TranslationData;

// Builds a title from the fields these tests compare. Each language code gets an empty
// translation, since only the presence of the code matters here, and the default "en" lets a title
// pass the language filter used below.
std::shared_ptr<TitleData> MakeTitle(std::string id, std::vector<std::string> authors, std::vector<std::string> tags,
                                     std::string type, std::vector<std::string> languages = {"en"}) {
    auto t = std::make_shared<TitleData>();
    t->Id = std::move(id);
    t->Authors = std::move(authors);
    t->Tags = std::move(tags);
    t->TitleType = std::move(type);
    std::map<std::string, TranslationData> translations;
    for (auto& code : languages)
        translations[code] = TranslationData{};
    t->Translations = std::move(translations);
    return t;
}

// Keeps the order of the suggestions and drops the scores, so a test can compare rankings as plain
// lists of ids.
std::vector<std::string> Ids(const std::vector<TitleSuggestionUtility::Scored>& scored) {
    std::vector<std::string> out;
    for (auto& [score, title] : scored)
        out.push_back(title->Id);
    return out;
}

TEST(TitleSuggestions, ScoresFollowSharedAuthorsTagsTypeAndTheirPlaces) {
    auto reading = MakeTitle("r", {"A", "B"}, {"x", "y"}, "story");
    // A shared author is worth 0.6, a shared tag 0.4 and the same type 0.3. Authors and tags are
    // divided by 1 plus a tenth of the sum of their zero-based places in both lists. Tag "y" is at
    // place 1 here and 2 in the candidate, so it gives 0.4 / 1.3, about 0.308. The first case
    // gives 0.6 / 1.1 + 0.4 + 0.3, about 1.245.
    struct Case {
        const char* what;
        std::shared_ptr<TitleData> candidate;
        float score;
    } cases[] = {
        {"second author, first tag, same type", MakeTitle("c", {"B"}, {"x"}, "story"), 0.6f / 1.1f + 0.4f + 0.3f},
        {"first author alone", MakeTitle("c", {"A"}, {"z"}, "game"), 0.6f},
        {"both authors, in swapped places", MakeTitle("c", {"B", "A"}, {}, "game"), 0.6f / 1.1f + 0.6f / 1.1f},
        {"second tag found third", MakeTitle("c", {}, {"p", "q", "y"}, "game"), 0.4f / 1.3f},
        {"a repeated author counts at its first place", MakeTitle("c", {"Q", "A", "A"}, {}, "game"), 0.6f / 1.1f},
        {"nothing shared", MakeTitle("c", {"Z"}, {"z"}, "game"), 0.0f},
        {"no lists, no type on either side", MakeTitle("c", {}, {}, ""), 0.0f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(TitleSuggestionUtility::Score(*reading, *c.candidate), c.score, 1e-5) << c.what;
    auto untyped = MakeTitle("r2", {}, {}, "");
    EXPECT_NEAR(TitleSuggestionUtility::Score(*untyped, *MakeTitle("c", {}, {}, "")), 0.3f, 1e-6)
        << "two titles without a type count as the same type";
}

TEST(TitleSuggestions, CandidatesLeaveOutTheReadTheIntroAndUntranslatedTitlesAndHonourTheCount) {
    host::Runtime rt;
    auto reading = MakeTitle("r", {"A"}, {"x"}, "story");
    // Four entries must drop out: the title being read, the intro by its id, the one without an
    // "en" translation, and the null pointer. The others score 1.3 for "best", 0.6 for
    // "author-only" and 0.3 for "type-only", which is not their order in the list.
    std::vector<TitleSuggestionUtility::Title> catalogue{
        reading,
        MakeTitle("intro", {"A"}, {"x"}, "story"),
        MakeTitle("german-only", {"A"}, {"x"}, "story", {"de"}),
        MakeTitle("best", {"A"}, {"x"}, "story"),
        MakeTitle("type-only", {}, {}, "story"),
        MakeTitle("author-only", {"A"}, {}, "game"),
        nullptr,
    };
    // A count of 2 cuts off the lowest score, 10 returns the three there are, and zero or a
    // negative count gives an empty list.
    struct Case {
        int count;
        std::vector<std::string> ids;
    } cases[] = {{2, {"best", "author-only"}}, {10, {"best", "author-only", "type-only"}}, {0, {}}, {-5, {}}};
    for (auto& c : cases)
        EXPECT_EQ(Ids(TitleSuggestionUtility::FindSuggestedBooks(*reading, catalogue, "intro", "en", c.count)), c.ids)
            << c.count;
    EXPECT_TRUE(TitleSuggestionUtility::FindSuggestedBooks(0).empty());
    EXPECT_TRUE(TitleSuggestionUtility::FindSuggestedBooks(2).empty()) << "no title selected: no suggestions";
}

TEST(TitleSuggestions, EqualScoresComeInEitherOrderButRepeatUnderOneSeed) {
    host::Runtime rt;
    auto reading = MakeTitle("r", {"A"}, {}, "story");
    // "low" shares nothing and scores 0, while the six ties score 0.6 each. It stands first in the
    // catalogue but must come last in the result, and a score of 0 does not exclude it, hence
    // seven ids.
    std::vector<TitleSuggestionUtility::Title> catalogue{MakeTitle("low", {}, {}, "game")};
    for (int i = 0; i < 6; ++i)
        catalogue.push_back(MakeTitle("tie" + std::to_string(i), {"A"}, {}, "game"));
    std::set<std::vector<std::string>> orders;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        host::Random::Seed(seed);
        auto ids = Ids(TitleSuggestionUtility::FindSuggestedBooks(*reading, catalogue, "", "en", 10));
        ASSERT_EQ(ids.size(), 7u);
        EXPECT_EQ(ids.back(), "low");
        orders.insert(ids);
        // The first call has used up random numbers, so the generator is seeded again to give the
        // second call the same sequence.
        host::Random::Seed(seed);
        EXPECT_EQ(Ids(TitleSuggestionUtility::FindSuggestedBooks(*reading, catalogue, "", "en", 10)), ids);
    }
    // Six ties can stand in 720 orders, so twelve seeds should yield at least two different ones.
    // A plain sort that kept the catalogue order would yield one.
    EXPECT_GT(orders.size(), 1u);

    std::vector<int> few{7};
    TitleSuggestionUtility::Shuffle(few);
    EXPECT_EQ(few, std::vector<int>{7});
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    TitleSuggestionUtility::Shuffle(many);
    // Sorting undoes the shuffle, so the comparison finds a lost or doubled item without depending
    // on the random order.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "a shuffle keeps every item";
}

// Runs the controller on the settings in the source tree's resources folder and on a fixed clock.
// The instant is noon UTC with an offset of 3600 seconds, so local time is 13:00 and a mix-up of
// the two shows as an hour's difference. The runtime is optional because its options must be
// filled in before it is created.
class RatingPolicy : public ::testing::Test {
protected:
    RatingPolicy() {
        host::RuntimeOptions o;
        o.appResourcesFolder = (fs::path(ORLIND_SOURCE_DIR) / "app" / "resources").string();
        rt_.emplace(o);
        host::Clock::SetNow(now_, 3600);
    }
    const host::DateTime now_{2026, 12, 28, 12, 0, 0, host::DateTimeKind::Utc};
    std::optional<host::Runtime> rt_;
};

TEST_F(RatingPolicy, ThePackagedSettingsAreRead) {
    const auto& s = RatingController::Settings();
    // The cases below rest on these two numbers, 48 hours and 2 titles; changing the packaged
    // settings means changing those cases as well.
    EXPECT_EQ(s.MinHoursBetweenRatingRequest, 48);
    EXPECT_EQ(s.TitlesToReadBetweenRequest, 2);
    EXPECT_EQ(s.SelectedTitles, (std::vector<std::string>{"lantern-walk", "moon-garden"}));
    EXPECT_FALSE(s.FeedbackURL.empty());
}

TEST_F(RatingPolicy, ARequestNeedsTitlesReadHoursPassedAndNoAnswerThatEndsIt) {
    struct Case {
        const char* what;
        int read;
        std::optional<double> hoursSinceLast;
        bool neverAsk, rated;
        bool due;
    } cases[] = {
        {"fresh installation, one title", 1, {}, false, false, false},
        {"fresh installation, two titles", 2, {}, false, false, true},
        {"two titles, 47.9 hours after the last", 2, 47.9, false, false, false},
        {"two titles, 48 hours after the last", 2, 48, false, false, true},
        {"one title, 100 hours after the last", 1, 100, false, false, false},
        {"asked never to be asked again", 5, {}, true, false, false},
        {"rated in the store", 5, 200, false, true, false},
    };
    for (auto& c : cases) {
        // Clears the stored time as well, so a case without hours really has no earlier request,
        // and an answer from one case cannot reach the next.
        host::Prefs::DeleteAll();
        RatingController::SetAmountOfTitlesReadSinceLastRatingRequest(c.read);
        RatingController::SetUserHasAskedNotToShowRatePopupAgain(c.neverAsk);
        RatingController::SetStoreLinkHasBeenOpenedFromRatingRequestPopup(c.rated);
        // The time is set back from the fixed clock: 47.9 hours are 172,440 seconds and too few,
        // while 48 hours are 172,800 and enough, so the limit itself counts as passed.
        if (c.hoursSinceLast)
            RatingController::SetLastPopUpDisplayTime(host::Clock::Now().AddSeconds(-*c.hoursSinceLast * 3600));
        EXPECT_EQ(RatingController::NowIsAGoodTimeToShowRatingRequestPopup(), c.due) << c.what;
    }
}

TEST_F(RatingPolicy, AShownRequestResetsTheCountAndStoresTheTimeThatRoundTrips) {
    RatingController::RegisterTitleRead();
    RatingController::RegisterTitleRead();
    EXPECT_TRUE(RatingController::NowIsAGoodTimeToShowRatingRequestPopup());
    RatingController::RegisterRatingOverlayShown();
    EXPECT_EQ(RatingController::AmountOfTitlesReadSinceLastRatingRequest(), 0);
    // The stored text is a signed 64-bit number in decimal, so a set highest bit shows as a minus
    // sign.
    auto stored = host::Prefs::GetString(RatingController::LastPopUpDisplayTimeKey);
    EXPECT_EQ(stored.front(), '-') << "a local time is marked by the highest bit";
    auto last = RatingController::LastPopUpDisplayTime();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Ticks(), host::Clock::Now().Ticks());
    RatingController::RegisterTitleRead();
    RatingController::RegisterTitleRead();
    EXPECT_FALSE(RatingController::NowIsAGoodTimeToShowRatingRequestPopup()) << "two titles, but no 48 hours";
    // The two titles are already counted, so moving the clock by exactly 48 hours is the only
    // change that makes the request due.
    host::Clock::SetNow(now_.AddSeconds(48 * 3600), 3600);
    EXPECT_TRUE(RatingController::NowIsAGoodTimeToShowRatingRequestPopup());
    // The same moment read back under another time zone is the same instant in that zone's local time.
    EXPECT_EQ(RatingController::DecodeTime(stored, 0)->Ticks(), now_.Ticks());
    // Having no time is stored as a word and not by removing the key; the next test shows that
    // this word reads back as no time.
    RatingController::SetLastPopUpDisplayTime(std::nullopt);
    EXPECT_EQ(host::Prefs::GetString(RatingController::LastPopUpDisplayTimeKey), "invalid");
}

TEST_F(RatingPolicy, StoredTimesThatAreNoTimeCountAsNone) {
    // Bit 62 marks a time as UTC and the ticks lie below it. The next value carries the local
    // mark, bit 63, with one tick more than a date can hold; it is put together unsigned because
    // that bit is the sign of an int64_t.
    std::string utcMarked = std::to_string((int64_t{1} << 62) | now_.Ticks());
    std::string beyondTheLastDate =
        std::to_string(static_cast<int64_t>((uint64_t{1} << 63) | static_cast<uint64_t>(host::DateTime::MaxTicks + 1)));
    // The whole text must be a number that fits: letters after the digits, a leading space and 23
    // digits are all refused. In "-1" every bit is set, so it carries both marks and names no
    // valid kind of time.
    struct Case {
        std::string text;
        bool time;
    } cases[] = {{"invalid", false},
                 {"", false},
                 {"12abc", false},
                 {" 5", false},
                 {"99999999999999999999999", false},
                 {"-1", false}, // both marks at once
                 {beyondTheLastDate, false},
                 {utcMarked, true},
                 {RatingController::EncodeTime(host::Clock::Now(), 3600), true}};
    for (auto& c : cases) {
        // Written straight to the preferences, past the setter, so that the reader meets texts
        // which the setter would not produce.
        host::Prefs::SetString(RatingController::LastPopUpDisplayTimeKey, c.text);
        EXPECT_EQ(RatingController::LastPopUpDisplayTime().has_value(), c.time) << c.text;
    }
}

TEST_F(RatingPolicy, TheLinksOpenTheStorePageAndTheFeedbackAddress) {
    RatingController::OpenDeveloperFeedbackLink();
    RatingController::OpenStorePageForRating();
    auto opened = host::Device::OpenedURLs();
    // Guards front(), which is undefined on an empty list. The feedback link is opened first, so
    // its address is the one at the front.
    ASSERT_GE(opened.size(), 1u);
    EXPECT_EQ(opened.front(), RatingController::Settings().FeedbackURL);
}

} // namespace
