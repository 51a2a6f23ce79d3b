/*
 * Checks the book session's settings, events and switches, which are static and so shared by the
 * whole process. A setting is kept in host::Prefs; changing it stores the value and then shows up
 * as an event in the installed analytics sink, and for narration also in a change event. A test
 * that looks at analytics creates its RecordingSink before it calls a setter. The fixture owns a
 * host::Runtime for each test and clears the page-index source by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/TitleSettingsEvent.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/Runtime.hpp"
#include "time/DateTime.hpp"

using namespace Wendle::Engine;
using Analytics::AnalyticsEngine;
using Analytics::TitleSettingsEvent;

namespace {

// Records every event it is handed, as it was at that moment.
class RecordingSink : public AnalyticsEngine {
public:
    // Constructing the sink is enough to receive events, because it installs itself as the
    // engine's instance.
    RecordingSink() { InstallAsInstance(); }
    struct Record {
        std::string name;
        // Keeps its default values when the event was of another type, so check the name before
        // relying on it.
        TitleSettingsEvent settings;
    };
    std::vector<Record> records;

protected:
    // The event is only borrowed for the call, so its contents are copied. The cast yields null
    // for other event types, which are still recorded by name.
    void RegisterEventInternal(const Analytics::IAnalyticsEvent& event, std::string_view eventName) override {
        auto* settings = dynamic_cast<const TitleSettingsEvent*>(&event);
        records.push_back({std::string(eventName), settings ? *settings : TitleSettingsEvent{}});
    }
};

class BookSessionTest : public ::testing::Test {
protected:
    // The page-index source is the process's registration, not the runtime's.
    void TearDown() override { BookSession::SetCurrentPageIndexSource(nullptr); }

    // Lives as long as the fixture, so it is there before the test body runs and still there in
    // TearDown.
    host::Runtime runtime;
};

} // namespace

TEST_F(BookSessionTest, SettingMusicToItsCurrentValueStoresAndReportsNothing) {
    RecordingSink sink;
    EXPECT_TRUE(BookSession::MusicEnabled()); // a missing key counts as on
    BookSession::SetMusicEnabled(true);
    // The setter compares with the effective value, not the stored one: on equals the default, so
    // not even the key is written.
    EXPECT_FALSE(host::Prefs::HasKey(BookSession::MusicEnabledSettingKey));
    EXPECT_TRUE(sink.records.empty());

    // Set before the change, because the event carries the id of the book that is active when the
    // setting changes.
    BookSession::activeBookId = "t1";
    BookSession::SetMusicEnabled(false);
    // The fallback −5 tells a stored 0 from a key that was never written.
    EXPECT_EQ(host::Prefs::GetInt(BookSession::MusicEnabledSettingKey, -5), 0);
    EXPECT_FALSE(BookSession::MusicEnabled());
    ASSERT_EQ(sink.records.size(), 1u);
    const auto& event = sink.records[0].settings;
    EXPECT_EQ(sink.records[0].name, "TitleSettingsEvent");
    EXPECT_EQ(event.ChangedSetting, TitleSettingsEvent::Setting::Music);
    EXPECT_EQ(event.Value, Analytics::AnalyticsValue(false));
    EXPECT_EQ(event.BookId, "t1");
    EXPECT_EQ(event.PageNumber, -1); // no multipage book

    // A second "off" is no change, so the count stays at one.
    BookSession::SetMusicEnabled(false);
    EXPECT_EQ(sink.records.size(), 1u);
}

TEST_F(BookSessionTest, NarrationSettingReadsOnlyOneAsOnAndReportsItsChange) {
    RecordingSink sink;
    std::vector<bool> changes;
    auto token = BookSession::NarrationEnabledSettingChanged.Subscribe([&](bool on) { changes.push_back(on); });
    // The source supplies the page number of the event below; without one, the music test gets −1.
    BookSession::SetCurrentPageIndexSource([] { return 4; });

    // Any stored number but 1 reads as off. Since 2 already means off, switching off changes
    // nothing and the odd value stays stored.
    host::Prefs::SetInt(BookSession::NarrationEnabledSettingKey, 2);
    EXPECT_FALSE(BookSession::NarrationIsEnabled());
    BookSession::SetNarrationIsEnabled(false); // already off
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(host::Prefs::GetInt(BookSession::NarrationEnabledSettingKey), 2);

    BookSession::SetNarrationIsEnabled(true);
    EXPECT_EQ(host::Prefs::GetInt(BookSession::NarrationEnabledSettingKey), 1);
    EXPECT_EQ(changes, std::vector<bool>{true});
    ASSERT_EQ(sink.records.size(), 1u);
    EXPECT_EQ(sink.records[0].settings.ChangedSetting, TitleSettingsEvent::Setting::Narration);
    EXPECT_EQ(sink.records[0].settings.Value, Analytics::AnalyticsValue(true));
    EXPECT_EQ(sink.records[0].settings.PageNumber, 4);
    // The subscriber refers to a local vector, so it must be gone before the test returns.
    BookSession::NarrationEnabledSettingChanged.Unsubscribe(token);
}

// No RecordingSink is created here, so the setter has to store its value with nobody to report to.
TEST_F(BookSessionTest, SettingsChangeWithoutASinkInstalled) {
    EXPECT_NO_THROW(BookSession::SetNarrationIsEnabled(false));
    EXPECT_FALSE(BookSession::NarrationIsEnabled());
}

// Unlike the music and narration setters, these don't compare with the current value: storing the
// same offset twice raises two events. Subscribers can't take an event as proof of a different
// value.
TEST_F(BookSessionTest, ViewportOffsetSettersAlwaysRaiseTheirEvents) {
    int offsetChanged = 0, enabledChanged = 0;
    BookSession::GlobalViewportOffsetChanged.Subscribe([&] { ++offsetChanged; });
    BookSession::GlobalViewportOffsetEnabledChanged.Subscribe([&] { ++enabledChanged; });
    BookSession::SetGlobalViewportOffset({0, 0.25f});
    BookSession::SetGlobalViewportOffset({0, 0.25f});
    BookSession::SetGlobalViewportOffsetIsEnabled(false);
    EXPECT_EQ(offsetChanged, 2);
    EXPECT_EQ(enabledChanged, 1);
    EXPECT_EQ(BookSession::GlobalViewportOffset(), (host::Vector2{0, 0.25f}));
}

TEST_F(BookSessionTest, RequestsRaiseTheirEventsInSubscriptionOrder) {
    std::vector<std::string> calls;
    BookSession::ExitBookRequested.Subscribe([&] { calls.push_back("exit 1"); });
    BookSession::ExitBookRequested.Subscribe([&] { calls.push_back("exit 2"); });
    BookSession::HideTitleIntroRequested.Subscribe([&] { calls.push_back("hide"); });
    BookSession::RequestExitBook();
    BookSession::RequestHideTitleStartScreen();
    EXPECT_EQ(calls, (std::vector<std::string>{"exit 1", "exit 2", "hide"}));
}

TEST_F(BookSessionTest, NarrationIsUnavailableAndSwitchesAreOffAtStart) {
    // Both are moved away from their starting values first, so Reset has something to undo.
    BookSession::narrationIsAvailable = true;
    BookSession::swipeIsDisabledGlobally = true;
    BookSession::Reset();
    EXPECT_FALSE(BookSession::narrationIsAvailable);
    EXPECT_FALSE(BookSession::swipeIsDisabledGlobally);
    EXPECT_FALSE(BookSession::zoomIsDisabledGlobally);
    EXPECT_FALSE(BookSession::bookSessionSaveData.has_value());
}

TEST(PrefsKeys, HintDateDefaultIsTheEarliestDateInRoundTripForm) {
    // Compares the characters; the default is a plain C string and must match the text of a
    // default-constructed DateTime exactly.
    EXPECT_STREQ(PrefsKeys::Hinting::LastDateTimeAHintManagerExistedDefault, host::DateTime().ToIsoString().c_str());
    EXPECT_STREQ(PrefsKeys::Hinting::SwipeHintSequencesCompletedCountKey,
                 "Hinting.SwipeHintSequencesCompletedCountKey");
    EXPECT_EQ(PrefsKeys::PageSwipeFingerCountDefault, 1);
}
