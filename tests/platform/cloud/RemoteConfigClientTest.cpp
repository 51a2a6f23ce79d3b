/*
 * Follows remote configuration through its stages: defaults set by the app, values fetched from
 * the folder's file, and values made active by a separate activation. Reads see defaults and
 * active values, so a fetch alone changes no value. The fixture pins the clock and writes one
 * configuration; the tests then step the runtime past cache expiries and time-outs, and inject
 * faults to see what Info reports. The last test leaves configuration aside and follows analytics
 * events into memory and into a JSON Lines file.
 */
#include <gtest/gtest.h>

#include "CloudTestFolder.hpp"
#include "cloud/CloudErrors.hpp"
#include "cloud/FolderBackend.hpp"
#include "time/Clock.hpp"

using namespace cloudtest;
using namespace host::cloud;

namespace {

class RemoteConfigClient : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed start puts the throttle end used below, 13:00, one hour ahead in every run.
        host::Clock::SetNow(host::DateTime(2024, 6, 1, 12, 0, 0, host::DateTimeKind::Utc));
        folder.WriteRemoteConfig({{"IntroTitleId", "intro-2"}, {"ForceUpdate", true}, {"Languages", {"en", "de"}}});
        backend = FolderBackend::Create(folder.Path());
    }
    CloudTestFolder folder;
    host::Runtime rt;
    // Declared after the folder and the runtime, so the fixture releases it before them.
    std::shared_ptr<FolderBackend> backend;
};

TEST_F(RemoteConfigClient, ValuesAreTaggedByTheirSource) {
    // A null default is dropped: Absent reads as StaticValue, like a key that was not set, and is
    // missing from Keys().
    Await(rt, backend->SetDefaultsAsync({{"IntroTitleId", "intro"}, {"AnalyticsEnabled", true}, {"Absent", nullptr}}));
    EXPECT_EQ(backend->GetValue("IntroTitleId").Source(), ValueSource::DefaultValue);
    EXPECT_EQ(backend->GetValue("AnalyticsEnabled").StringValue(), "true");
    EXPECT_EQ(backend->GetValue("Absent").Source(), ValueSource::StaticValue);

    Await(rt, backend->FetchAsync(0));
    EXPECT_EQ(backend->GetValue("IntroTitleId").Source(), ValueSource::DefaultValue) << "fetched, not yet active";
    // The result says whether anything new became active; the second call has no fresh fetch to
    // apply and gives false.
    EXPECT_TRUE(Await(rt, backend->ActivateAsync()));
    EXPECT_FALSE(Await(rt, backend->ActivateAsync())) << "nothing new to activate";

    EXPECT_EQ(backend->GetValue("IntroTitleId").Source(), ValueSource::RemoteValue);
    EXPECT_EQ(backend->GetValue("IntroTitleId").StringValue(), "intro-2");
    EXPECT_TRUE(backend->GetValue("ForceUpdate").BooleanValue());
    // A list is handed out as compact JSON text, which the caller has to parse.
    EXPECT_EQ(backend->GetValue("Languages").StringValue(), "[\"en\",\"de\"]");
    EXPECT_EQ(backend->GetValue("Unknown").Source(), ValueSource::StaticValue);
    EXPECT_EQ(backend->GetValue("Unknown").StringValue(), "");
    // The union of defaults and active values, sorted, with IntroTitleId once although both hold
    // it.
    EXPECT_EQ(backend->Keys(),
              (std::vector<std::string>{"AnalyticsEnabled", "ForceUpdate", "IntroTitleId", "Languages"}));
    EXPECT_EQ(backend->Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigClient, TypedReadingsOfTexts) {
    // An empty optional stands for a reading that must throw, so each row settles all three
    // readings of one text.
    struct Case {
        const char* text;
        std::optional<bool> boolean;
        std::optional<int64_t> integer;
        std::optional<double> number;
    };
    // An empty text reads as false and 0, not as an error. The texts 1 and 0 serve as booleans and
    // as numbers, yet 2.5 is no integer and -7 no boolean. 12abc shows that a leading number is
    // not enough. 9223372036854775808 is 2^63, one more than int64_t can hold, so LongValue throws
    // while a double represents it exactly.
    for (const Case& c :
         {Case{"true", true, {}, {}}, Case{"FALSE", false, {}, {}}, Case{"1", true, 1, 1.0}, Case{"0", false, 0, 0.0},
          Case{"", false, 0, 0.0}, Case{"yes", true, {}, {}}, Case{"2.5", {}, {}, 2.5}, Case{"-7", {}, -7, -7.0},
          Case{"12abc", {}, {}, {}}, Case{"9223372036854775808", {}, {}, 9223372036854775808.0}}) {
        SCOPED_TRACE(c.text);
        ConfigValue v(c.text, ValueSource::RemoteValue);
        if (c.boolean)
            EXPECT_EQ(v.BooleanValue(), *c.boolean);
        else
            EXPECT_THROW(v.BooleanValue(), std::invalid_argument);
        if (c.integer)
            EXPECT_EQ(v.LongValue(), *c.integer);
        else
            EXPECT_THROW(v.LongValue(), std::invalid_argument);
        if (c.number)
            EXPECT_DOUBLE_EQ(v.DoubleValue(), *c.number);
        else
            EXPECT_THROW(v.DoubleValue(), std::invalid_argument);
    }
}

TEST_F(RemoteConfigClient, AFetchWithinTheCacheExpiryKeepsThePreviousConfiguration) {
    Await(rt, backend->FetchAsync(5));
    Await(rt, backend->ActivateAsync());
    folder.WriteRemoteConfig({{"IntroTitleId", "intro-3"}});

    // Two seconds after the fetch the expiry of 5 s has not passed: this fetch succeeds but brings
    // nothing new, so intro-3 stays unseen.
    rt.StepSeconds(2);
    Await(rt, backend->FetchAsync(5));
    Await(rt, backend->ActivateAsync());
    EXPECT_EQ(backend->GetValue("IntroTitleId").StringValue(), "intro-2");

    // Now 2 + 4 = 6 s have passed since the first fetch, which is beyond 5. Only 4 s lie behind
    // the second one, so a fetch answered from the cache must not restart the expiry.
    rt.StepSeconds(4);
    Await(rt, backend->FetchAsync(5));
    Await(rt, backend->ActivateAsync());
    EXPECT_EQ(backend->GetValue("IntroTitleId").StringValue(), "intro-3");
    // Activation replaces the whole remote set instead of merging into it, and no default was set
    // to fall back on.
    EXPECT_EQ(backend->GetValue("ForceUpdate").Source(), ValueSource::StaticValue) << "gone from the server";
}

TEST_F(RemoteConfigClient, FailedThrottledAndStalledFetchesReportFailure) {
    backend->SetFetchFault(FetchFault::Fail);
    EXPECT_EQ(FailureOf(rt, backend->FetchAsync(0)), "The remote configuration fetch failed.");
    EXPECT_EQ(backend->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(backend->Info().lastFetchFailureReason, FetchFailureReason::Error);

    host::DateTime until(2024, 6, 1, 13, 0, 0, host::DateTimeKind::Utc);
    backend->SetFetchFault(FetchFault::Throttle, until);
    EXPECT_NE(FailureOf(rt, backend->FetchAsync(0)), "");
    EXPECT_EQ(backend->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(backend->Info().throttledEndTime, until);

    // A stalled fetch is pending until the time-out; 0 means the client's default of 60 s.
    backend->SetFetchFault(FetchFault::Stall);
    Await(rt, backend->SetConfigSettingsAsync({0, 0}));
    auto stalled = backend->FetchAsync(0);
    // Steps the runtime by hand instead of awaiting, to look at both sides of the 60 s limit:
    // pending at 59, faulted at 61.
    rt.StepSeconds(59);
    EXPECT_FALSE(stalled.IsDone());
    EXPECT_EQ(backend->Info().lastFetchStatus, LastFetchStatus::Pending);
    rt.StepSeconds(2);
    EXPECT_TRUE(stalled.IsFaulted());
    EXPECT_EQ(stalled.ErrorMessage(), "The remote configuration fetch timed out.");
    EXPECT_EQ(backend->Info().lastFetchStatus, LastFetchStatus::Failure);

    // The stall is cleared first, so that the next failures come from the missing network and the
    // broken file.
    backend->SetFetchFault(FetchFault::None);
    backend->SetOnline(false);
    EXPECT_TRUE(FailsWith<CloudOfflineError>(rt, backend->FetchAsync(0)));
    backend->SetOnline(true);
    folder.Write("remoteconfig.json", "{\"parameters\": [");
    EXPECT_EQ(FailureOf(rt, backend->FetchAsync(0)), "The server's remote configuration is not readable.");
}

TEST_F(RemoteConfigClient, AnalyticsGoToMemoryAndToAJsonLinesFile) {
    auto events = FolderBackend::Create(FolderBackendOptions{folder.Path(), folder.File("app/analytics.jsonl"), 1});
    events->SetUserProperty("DEV", "false");
    events->LogEvent("screen_view", {{"screen_name", std::string("SearchScreen")}});
    events->SetAnalyticsCollectionEnabled(false);
    // Logged while collection is off: the event reaches neither memory nor the file.
    events->LogEvent("TitleStartedEvent", {{"from_beginning", int64_t{1}}});
    events->SetAnalyticsCollectionEnabled(true);
    events->LogEvent("ClickEvent", {{"position_x", 0.5}, {"index", int64_t{3}}});

    ASSERT_EQ(events->LoggedEvents().size(), 2u);
    EXPECT_EQ(events->LoggedEvents()[1].name, "ClickEvent");
    EXPECT_EQ(events->LoggedEvents()[1].parameters[0], (AnalyticsParameter{"position_x", 0.5}));
    EXPECT_EQ(events->UserProperties().at("DEV"), "false");

    // Read while the back end that writes the file still exists, so the lines must have reached
    // the file without waiting for its destruction.
    std::ifstream in(folder.File("app/analytics.jsonl"));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    // User property, screen_view, collection off, collection on and ClickEvent make 5 lines, as
    // the switches are recorded too. ClickEvent is therefore lines[4] but LoggedEvents()[1].
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["userProperty"], "DEV");
    EXPECT_EQ(lines[1]["event"], "screen_view");
    EXPECT_EQ(lines[1]["parameters"]["screen_name"], "SearchScreen");
    EXPECT_EQ(lines[2]["collectionEnabled"], false);
    EXPECT_EQ(lines[4]["parameters"]["index"], 3);
    EXPECT_EQ(lines[4]["parameters"]["position_x"], 0.5);
}

} // namespace
