/*
 * Exercises the path of an analytics event from RegisterEvent through the installed sink to the
 * service backend, which here is a folder-based one that keeps what it received. The fixture owns
 * that backend and makes it the global cloud instance, so a test first installs the sink, then
 * registers events and compares the recorded ones as text. Sink, cloud backend, book session,
 * screen size and clock are reached through static calls, so each test sets the values it relies
 * on. Two further tests call the date and value conversions directly, without a sink.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/analytics/AnalyticsServiceParameters.hpp"
#include "app/analytics/DetailsScreenTransitionEvent.hpp"
#include "app/analytics/DevSignInEvent.hpp"
#include "app/analytics/DownloadFinishedEvent.hpp"
#include "app/analytics/DownloadStartedEvent.hpp"
#include "app/analytics/EndPageReachedEvent.hpp"
#include "app/analytics/EpochTime.hpp"
#include "app/analytics/LanguageChangedEvent.hpp"
#include "app/analytics/OrlindFirebaseAnalyticsEngine.hpp"
#include "app/analytics/ParentalGateEvents.hpp"
#include "app/analytics/RecommendedTitleSelectedEvent.hpp"
#include "app/analytics/ScreenTransitionEvent.hpp"
#include "app/analytics/SecretMenuActivatedEvent.hpp"
#include "app/analytics/TitleDeletedEvent.hpp"
#include "app/analytics/TitleExitedEvent.hpp"
#include "app/analytics/TitleFavouredEvent.hpp"
#include "app/analytics/TitleStartedEvent.hpp"
#include "app/analytics/VersionGateEvents.hpp"
#include "cloud/FolderBackend.hpp"
#include "device/Device.hpp"
#include "engine/analytics/ClickEvent.hpp"
#include "engine/analytics/OpenPageEvent.hpp"
#include "engine/analytics/TitleSettingsEvent.hpp"
#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"

using namespace Orlind::App;
using namespace Wendle::Engine::Analytics;
using host::cloud::AnalyticsEvent;
using ServiceParameter = host::cloud::AnalyticsParameter;
using host::cloud::FolderBackend;
using Wendle::Engine::BookSession;

namespace {

using Params = std::vector<ServiceParameter>;
// The two ends to which published_date is clamped: dates too early or too late for 32-bit seconds
// arrive as one of these.
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// These helpers fix the argument type, and with it the variant alternative that is stored. A test
// thereby states whether the service must receive a string, an integer or a double.
ServiceParameter Text(const char* key, std::string value) {
    return {key, std::move(value)};
}
ServiceParameter Int(const char* key, int64_t value) {
    return {key, value};
}
// Keeps a whole number such as 1000 a double; passed through Int it would be stored, and printed,
// as an integer.
ServiceParameter Real(const char* key, double value) {
    return {key, value};
}

// What the analytics service received, as "name(key=value, ...)" lines, for readable failures.
std::string Describe(const AnalyticsEvent& e) {
    // Quotes mark strings, and std::to_string prints six decimals for a double, so types stay
    // apart in the text: integer 1 gives 1, real 1 gives 1.000000, text gives "1". Doubles that
    // differ after the sixth decimal look equal here.
    std::string out = e.name + "(";
    for (size_t i = 0; i < e.parameters.size(); ++i) {
        // The separator goes before each parameter but the first, so an event without parameters
        // ends as "name()".
        out += (i ? ", " : "") + e.parameters[i].name + "=";
        std::visit(
            [&](const auto& v) {
                // Chosen at compile time for each alternative; a plain if would not compile,
                // because std::to_string takes no string.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    out += "\"" + v + "\"";
                else
                    out += std::to_string(v);
            },
            e.parameters[i].value);
    }
    return out + ")";
}

class AppAnalyticsSink : public ::testing::Test {
protected:
    // Runs before each test body, so the backend is already the global instance when a test
    // installs the sink. The sink itself is left to the tests, since some need other settings or
    // none.
    void SetUp() override {
        backend = FolderBackend::Create(folder.Path());
        host::cloud::CloudBackend::SetInstance(backend);
        title.Id = "t1";
        title.TitleType = "story";
        title.OrlindRelease = host::DateTime(1970, 1, 2);
    }

    // The defaults describe an ordinary user: collection on and no developer mode key, in which
    // case installing also writes the DEV property as "false".
    void InstallSink(bool analyticsEnabled = true, bool hasDevModeKey = false) {
        Orlind::App::Backend::RemoteConfigValues config;
        config.AnalyticsEnabled = analyticsEnabled;
        OrlindFirebaseAnalyticsEngine::Install(config, hasDevModeKey);
    }
    // Keeps the order in which the backend logged the events, so comparing the whole list also
    // catches extra, missing or swapped ones.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (auto& e : backend->LoggedEvents())
            out.push_back(Describe(e));
        return out;
    }
    // Goes through the same Describe as the received events, so a mismatch can come from the name,
    // the order of parameters, a type or a value, but not from formatting.
    static std::string Expected(const std::string& name, const Params& params) {
        return Describe(AnalyticsEvent{name, params});
    }
    // The parameters of the app's title events for `title` (t1, a story released on 1970-01-02).
    static Params TitleParams(bool isDev) {
        // The release date is one day after the epoch: 1 x 24 x 3600 = 86400 seconds.
        return {Text("item_id", "t1"), Int("is_dev", isDev ? 1 : 0), Int("published_date", 86400),
                Text("title_type", "story")};
    }
    // Takes the list by value and extends the copy, so a shared base list can be reused for
    // several expected events.
    static Params Plus(Params params, std::initializer_list<ServiceParameter> more) {
        params.insert(params.end(), more);
        return params;
    }

    // Members are destroyed in reverse order: the fixture drops its backend reference before the
    // folder goes, and the runtime goes last.
    host::Runtime runtime;
    cloudtest::CloudTestFolder folder;
    std::shared_ptr<FolderBackend> backend;
    Backend::TitleData title;
};

// Covers events built from a title and events that take theirs from the book session. The session
// gets the same id, type and date as `title`, so TitleParams describes both kinds.
TEST_F(AppAnalyticsSink, EachAppEventIsSentUnderItsClassNameWithItsParameters) {
    InstallSink();
    BookSession::activeBookId = "t1";
    BookSession::titleType = "story";
    BookSession::publishDate = host::DateTime(1970, 1, 2);
    struct Case {
        std::unique_ptr<IAnalyticsEvent> event;
        std::string name;
        Params params;
    };
    std::vector<Case> cases;
    // Ownership passes through the by-value pointer into the list, because the events are held by
    // unique_ptr and cannot be copied.
    auto add = [&](std::unique_ptr<IAnalyticsEvent> e, std::string name, Params p) {
        cases.push_back({std::move(e), std::move(name), std::move(p)});
    };
    add(std::make_unique<DownloadStartedEvent>(title, true), "DownloadStartedEvent", TitleParams(true));
    add(std::make_unique<DownloadFinishedEvent>(title, false), "DownloadFinishedEvent", TitleParams(false));
    add(std::make_unique<TitleDeletedEvent>(title, false), "TitleDeletedEvent", TitleParams(false));
    add(std::make_unique<EndPageReachedEvent>(title, false), "EndPageReachedEvent",
        Plus(TitleParams(false), {Int("reached_end_page", 1)}));
    add(std::make_unique<TitleFavouredEvent>(title, true, false), "TitleFavouredEvent",
        Plus(TitleParams(false), {Int("value", 1)}));
    add(std::make_unique<TitleFavouredEvent>(title, false, false), "TitleFavouredEvent",
        Plus(TitleParams(false), {Int("value", 0)}));
    // The argument is the from_beginning flag, not the developer flag, which is why is_dev stays
    // 0. Id, date and type come from the session.
    add(std::make_unique<TitleStartedEvent>(true), "TitleStartedEvent",
        Plus(TitleParams(false), {Int("from_beginning", 1)}));
    add(std::make_unique<TitleExitedEvent>(), "TitleExitedEvent", TitleParams(false));
    add(std::make_unique<LanguageChangedEvent>("german", true), "LanguageChangedEvent",
        {Int("is_dev", 1), Text("value", "german")});
    add(std::make_unique<RecommendedTitleSelectedEvent>("t1", "t2", false), "RecommendedTitleSelectedEvent",
        {Int("is_dev", 0), Text("from", "t1"), Text("to", "t2")});
    add(std::make_unique<DevSignInEvent>("u1", "dev@example.org", true), "DevSignInEvent",
        {Int("is_dev", 1), Text("value", "u1"), Text("item_name", "dev@example.org")});
    add(std::make_unique<SecretMenuActivatedEvent>(false), "SecretMenuActivatedEvent", {Int("is_dev", 0)});
    add(std::make_unique<ParentalGateClosedEvent>(false), "ParentalGateClosedEvent", {Int("is_dev", 0)});
    add(std::make_unique<ParentalGateFailedEvent>(false), "ParentalGateFailedEvent", {Int("is_dev", 0)});
    add(std::make_unique<ParentalGatePassedEvent>(true), "ParentalGatePassedEvent", {Int("is_dev", 1)});
    add(std::make_unique<VersionGateOpenedEvent>(false), "VersionGateOpenedEvent", {Int("is_dev", 0)});
    add(std::make_unique<VersionGateCanceledEvent>(false), "VersionGateCanceledEvent", {Int("is_dev", 0)});
    add(std::make_unique<VersionGateAcceptedEvent>(false), "VersionGateAcceptedEvent", {Int("is_dev", 0)});

    for (auto& c : cases) {
        // Without this, events of earlier cases would still be in the list and the one-element
        // comparison would fail from the second case on.
        backend->ClearAnalytics();
        AnalyticsEngine::RegisterEvent(*c.event);
        EXPECT_EQ(Sent(), std::vector<std::string>{Expected(c.name, c.params)}) << c.name;
    }
}

// A plain screen change yields one screen_view and no event under its class name, while opening a
// page or the parental gate yields the screen_view first and then the event itself.
TEST_F(AppAnalyticsSink, ScreenChangesAreSentAsScreenViews) {
    InstallSink();
    BookSession::activeBookId = "t1";
    auto page = std::make_unique<OpenPageEvent>();
    page->PageNumber = 3;
    std::vector<std::pair<std::unique_ptr<IAnalyticsEvent>, std::vector<std::string>>> cases;
    cases.emplace_back(std::make_unique<ScreenTransitionEvent>("SearchScreen", false),
                       std::vector{Expected("screen_view", {Text("screen_name", "SearchScreen")})});
    // The title id is appended to the screen name after a dot.
    cases.emplace_back(std::make_unique<DetailsScreenTransitionEvent>("DetailsScreen", "t1", false),
                       std::vector{Expected("screen_view", {Text("screen_name", "DetailsScreen.t1")})});
    // This test sets neither publish date nor title type, so the session must be at its defaults:
    // the zero date clamps to kInt32Min and the type is an empty string. Values left over from
    // another test would break this case.
    cases.emplace_back(std::move(page),
                       std::vector{Expected("screen_view", {Text("screen_name", "t1.3.t1")}),
                                   Expected("OpenPageEvent",
                                            {Text("item_id", "t1"), Int("is_dev", 0), Int("published_date", kInt32Min),
                                             Text("title_type", ""), Int("index", 3)})});
    // The screen name is a text of its own, not derived from the event's class name.
    cases.emplace_back(std::make_unique<ParentalGateOpenedEvent>(false),
                       std::vector{Expected("screen_view", {Text("screen_name", "ParentGateOverlay")}),
                                   Expected("ParentalGateOpenedEvent", {Int("is_dev", 0)})});
    for (auto& [event, sent] : cases) {
        backend->ClearAnalytics();
        AnalyticsEngine::RegisterEvent(*event);
        EXPECT_EQ(Sent(), sent) << event->EventName();
    }
}

TEST_F(AppAnalyticsSink, EngineEventsGoThroughTheSameSinkWithTypedParameters) {
    InstallSink();
    BookSession::activeBookId = "t1";
    BookSession::publishDate = host::DateTime(1970, 1, 2);
    // The click event reports this size as screen_width and screen_height, so it must be set
    // before the click is registered.
    host::Device::SetScreen(1000, 800);

    TitleSettingsEvent music;
    music.PageNumber = 2;
    // The setting travels as its integer value, 1 for Music, in item_name; the new state false
    // becomes value 0.
    music.ChangedSetting = TitleSettingsEvent::Setting::Music;
    music.Value = false;
    AnalyticsEngine::RegisterEvent(music);

    ClickEvent click;
    click.PageNumber = 1;
    // 250.5 and 1.25 have exact binary forms, so widening float to double leaves them unchanged
    // and they can be compared as written.
    click.SetPosition({250.5f, 100});
    click.Seconds = 1.25f;
    AnalyticsEngine::RegisterEvent(click);

    // These four come first in both events. In the click event, index is therefore parameter 4,
    // position_x 5 and position_y 6; the last is checked for its type below because its value,
    // 100, is whole and could pass for an integer.
    Params reading = {Text("item_id", "t1"), Int("is_dev", 0), Int("published_date", 86400), Text("title_type", "")};
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            Expected("TitleSettingsEvent", Plus(reading, {Int("index", 2), Int("item_name", 1), Int("value", 0)})),
            Expected("ClickEvent",
                     Plus(reading, {Int("index", 1), Real("position_x", 250.5), Real("position_y", 100),
                                    Real("screen_width", 1000), Real("screen_height", 800), Real("time", 1.25)})),
        }));
    // Doubles, not integers, for the float fields.
    EXPECT_TRUE(std::holds_alternative<double>(backend->LoggedEvents()[1].parameters[6].value));
}

// Each event here lacks something it needs: a setting value, a page, a language, a screen name, a
// target or a title id. The sink must drop it silently, neither throwing nor logging.
TEST_F(AppAnalyticsSink, RefusedEventsAreDroppedWithoutAnError) {
    InstallSink();
    BookSession::activeBookId = "t1";
    TitleSettingsEvent missingValue;
    missingValue.PageNumber = 1;
    OpenPageEvent noPage; // page -1
    // Left with its default, empty id; a missing type or date alone would not stop the event, as
    // the next test shows.
    Backend::TitleData untitled;
    LanguageChangedEvent noLanguage("", false);
    ScreenTransitionEvent noScreen("", false);
    RecommendedTitleSelectedEvent noTarget("t1", "", false);
    DownloadStartedEvent noId(untitled, false);
    const IAnalyticsEvent* refused[] = {&missingValue, &noPage, &noLanguage, &noScreen, &noTarget, &noId};
    // Capture starts after InstallSink, because installing writes an info line that would make the
    // check for an empty log fail.
    host::LogCapture log;
    for (auto* e : refused)
        EXPECT_NO_THROW(AnalyticsEngine::RegisterEvent(*e)) << e->EventName();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}

// Type and release date are optional, unlike the id: the type is sent as an empty string, and a
// date outside the 32-bit range is clamped. The zero date gives the minimum, the year 2100 the
// maximum.
TEST_F(AppAnalyticsSink, ATitleWithoutATypeOrAReleaseDateStillSendsItsEvents) {
    InstallSink();
    Backend::TitleData bare;
    bare.Id = "t9"; // no title type, the zero release date
    Backend::TitleData late = bare;
    late.OrlindRelease = host::DateTime(2100, 1, 1);
    AnalyticsEngine::RegisterEvent(DownloadStartedEvent(bare, false));
    AnalyticsEngine::RegisterEvent(DownloadStartedEvent(late, false));
    Params base = {Text("item_id", "t9"), Int("is_dev", 0)};
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            Expected("DownloadStartedEvent", Plus(base, {Int("published_date", kInt32Min), Text("title_type", "")})),
            Expected("DownloadStartedEvent", Plus(base, {Int("published_date", kInt32Max), Text("title_type", "")})),
        }));
}

// Pins the conversion at its edges. 2038-01-19 03:14:07 is exactly the largest 32-bit value, and
// one second later gives the same number instead of wrapping to a negative one. Fractions are cut
// toward zero, so -0.5 gives 0 and 1.9 gives 1.
TEST(EpochTime, WholeSecondsSince1970TruncatedAndSaturated) {
    struct Case {
        host::DateTime date;
        int32_t seconds;
    } cases[] = {
        {host::DateTime(1970, 1, 1), 0},
        {host::DateTime(1970, 1, 2), 86400},
        {host::DateTime(2001, 9, 9, 1, 46, 40), 1000000000},
        {host::DateTime(1969, 12, 31, 23, 59, 59), -1},
        {host::DateTime(1970, 1, 1).AddSeconds(-0.5), 0}, // toward zero, not down
        {host::DateTime(1970, 1, 1).AddSeconds(1.9), 1},
        {host::DateTime(2038, 1, 19, 3, 14, 7), kInt32Max},
        {host::DateTime(2038, 1, 19, 3, 14, 8), kInt32Max},
        {host::DateTime(1901, 12, 13, 20, 45, 52), kInt32Min},
        {host::DateTime(), kInt32Min},                                                 // the zero date
        {host::DateTime(2024, 6, 1, 12, 0, 0, host::DateTimeKind::Local), 1717243200}, // zone not applied
    };
    for (auto& c : cases)
        EXPECT_EQ(EpochTime::ToEpochTime(c.date), c.seconds) << c.date.ToIsoString();

    // Now, as the local calendar shows it.
    host::Clock::SetNow(host::DateTime(2024, 6, 1, 12, 0, 0, host::DateTimeKind::Utc), 3600);
    // The clock is set to 12:00 UTC with an offset of 3600 seconds, so the local calendar shows
    // 13:00 and the result is 1717243200 + 3600 = 1717246800, an hour more than the UTC count.
    EXPECT_EQ(EpochTime::Current(), 1717243200 + 3600);
}

// Float and double become double, integers, booleans and enums become int64_t, and a vector
// becomes text. The float 0.1f is expected as its widened value, about 0.100000001, not as the
// double 0.1.
TEST(AnalyticsServiceParameters, EachValueTypeBecomesTheServicesType) {
    enum class Shade { Light = 0, Dark = 7 };
    std::pair<AnalyticsValue, std::variant<std::string, int64_t, double>> cases[] = {
        {0.5f, 0.5},
        {0.1f, static_cast<double>(0.1f)},
        {2.25, 2.25},
        {int32_t{-3}, int64_t{-3}},
        {int64_t{1} << 40, int64_t{1} << 40},
        {std::string("abc"), std::string("abc")},
        {std::string(), std::string()},
        {true, int64_t{1}},
        {false, int64_t{0}},
        {host::Vector2{1.5f, -2}, std::string("1.5, -2")},
        {MakeAnalyticsValue(Shade::Dark), int64_t{7}},
    };
    // The index printed on failure tells which alternative of the value was being converted.
    for (auto& [value, expected] : cases) {
        ServiceParameter p = ToServiceParameter("k", value);
        EXPECT_EQ(p, (ServiceParameter{"k", expected})) << value.index();
    }
    // Catching by hand instead of using EXPECT_THROW gives access to the message; ADD_FAILURE
    // reports the case where nothing was thrown.
    try {
        ToServiceParameter("k", AnalyticsValue{});
        ADD_FAILURE() << "a missing value was converted";
    } catch (const UnsupportedAnalyticsParameterError& e) {
        EXPECT_STREQ(e.what(), "null not supported by FireBase Analytics");
    }
}

// Installs the sink three times in one test; each install applies its own collection setting, and
// the developer property is written when the user has no developer mode key.
TEST_F(AppAnalyticsSink, InstallingSetsCollectionAndTheDeveloperProperty) {
    host::LogCapture log;
    InstallSink(true, false);
    EXPECT_NE(AnalyticsEngine::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Firebase Analytics are enabled = True"));
    EXPECT_TRUE(backend->AnalyticsCollectionEnabled());
    EXPECT_EQ(backend->UserProperties().at("DEV"), "false");

    // A user who has had developer mode keeps the property as it is.
    backend->ClearAnalytics();
    // The clear before this also drops the user properties. Otherwise the "false" written by the
    // first install would still be there, and the check could not show that this install leaves
    // DEV alone.
    InstallSink(true, true);
    EXPECT_FALSE(backend->UserProperties().contains("DEV"));

    // With the remote setting off the sink is installed and logs; the service discards the events.
    InstallSink(false, true);
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Firebase Analytics are enabled = False"));
    EXPECT_FALSE(backend->AnalyticsCollectionEnabled());
    // Registering still goes through the installed sink; nothing is recorded because collection is
    // off at the service.
    AnalyticsEngine::RegisterEvent(ScreenTransitionEvent("SearchScreen", false));
    EXPECT_TRUE(Sent().empty());
}

// One call does both: it turns the DEV property to "true" and registers the sign-in event. The
// clear beforehand removes the "false" that installing wrote.
TEST_F(AppAnalyticsSink, ADeveloperSignInSetsThePropertyAndSendsTheEvent) {
    InstallSink();
    backend->ClearAnalytics();
    OrlindFirebaseAnalyticsEngine::SetDevMode({"u1", "dev@example.org"}, true);
    EXPECT_EQ(backend->UserProperties().at("DEV"), "true");
    EXPECT_EQ(Sent(), std::vector<std::string>{Expected("DevSignInEvent", {Int("is_dev", 1), Text("value", "u1"),
                                                                           Text("item_name", "dev@example.org")})});
    // A first run puts the property back to "false", even after a developer has signed in.
    OrlindFirebaseAnalyticsEngine::FirstRunDetected();
    EXPECT_EQ(backend->UserProperties().at("DEV"), "false");
}

// Walks through three states: no sink yet, a sink that was removed, and a sink without a cloud
// backend. It must start with no sink installed, or the first event would be recorded and the
// empty checks would fail.
TEST_F(AppAnalyticsSink, WithoutASinkOrAServiceNothingIsSentAndNothingThrows) {
    ScreenTransitionEvent screen("SearchScreen", false);
    EXPECT_NO_THROW(AnalyticsEngine::RegisterEvent(screen));
    InstallSink();
    // Takes the sink out again, so Instance() returns null and registering becomes a no-op.
    OrlindFirebaseAnalyticsEngine::ResetInstalled();
    EXPECT_EQ(AnalyticsEngine::Instance(), nullptr);
    EXPECT_NO_THROW(AnalyticsEngine::RegisterEvent(screen));
    EXPECT_TRUE(Sent().empty());

    InstallSink();
    // Clears the global instance while the fixture's own pointer keeps the backend alive, so
    // Sent() can still be read to show that nothing reached it.
    host::cloud::CloudBackend::SetInstance(nullptr);
    EXPECT_NO_THROW(AnalyticsEngine::RegisterEvent(screen));
    EXPECT_NO_THROW(OrlindFirebaseAnalyticsEngine::SetDevMode({"u1", "dev@example.org"}, true));
    EXPECT_TRUE(Sent().empty());
}

} // namespace
