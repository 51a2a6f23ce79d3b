/*
 * Checks how an event travels from the static RegisterEvent to whichever sink is installed, and
 * what happens when none is. The test sink installs itself on construction and stores each event
 * as a name and a dictionary, so a test can look at both afterwards. The installed instance is
 * shared by the whole process, which is why sinks here live no longer than one test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/ClickEvent.hpp"
#include "engine/analytics/OpenPageEvent.hpp"
#include "engine/session/BookSession.hpp"
#include "runtime/Runtime.hpp"

using namespace Wendle::Engine;
using namespace Wendle::Engine::Analytics;

namespace {

// Records the name and parameters of every event it is handed.
class RecordingSink : public AnalyticsEngine {
public:
    RecordingSink() { InstallAsInstance(); }
    struct Record {
        std::string name;
        AnalyticsDictionary parameters;
    };
    std::vector<Record> records;

protected:
    // The name arrives as a view and the event as a reference, so both are turned into owned data
    // before the call returns.
    void RegisterEventInternal(const IAnalyticsEvent& event, std::string_view eventName) override {
        records.push_back({std::string(eventName), ToDictionary(event)});
    }
};

class AnalyticsEngineTest : public ::testing::Test {
protected:
    host::Runtime runtime;
};

} // namespace

TEST_F(AnalyticsEngineTest, AnEventReachesTheInstalledSinkWithItsParameterKeys) {
    RecordingSink sink;
    ASSERT_EQ(AnalyticsEngine::Instance(), &sink);
    // The event copies the book id when it is constructed, so the session must be set first.
    BookSession::activeBookId = "t1";
    OpenPageEvent event;
    event.PageNumber = 2;
    AnalyticsEngine::RegisterEvent(event);
    ASSERT_EQ(sink.records.size(), 1u);
    EXPECT_EQ(sink.records[0].name, "OpenPageEvent");
    // The order counts: the title parameters of the base come before the page's own "index".
    EXPECT_EQ(sink.records[0].parameters.Keys(),
              (std::vector<std::string>{"item_id", "is_dev", "published_date", "title_type", "index"}));
    EXPECT_EQ(*sink.records[0].parameters.Find("item_id"), AnalyticsValue(std::string("t1")));
    EXPECT_EQ(*sink.records[0].parameters.Find("index"), AnalyticsValue(int32_t{2}));
}

TEST_F(AnalyticsEngineTest, RegisteringDoesNotValidate) {
    RecordingSink sink;
    ClickEvent invalid; // no title, no page, zero seconds
    // The same event would be refused by Validate; registering passes it on regardless, so
    // checking is up to the caller.
    EXPECT_NO_THROW(AnalyticsEngine::RegisterEvent(invalid));
    ASSERT_EQ(sink.records.size(), 1u);
    EXPECT_EQ(sink.records[0].name, "ClickEvent");
}

TEST_F(AnalyticsEngineTest, WithoutASinkNothingIsSentAndNothingThrows) {
    ASSERT_EQ(AnalyticsEngine::Instance(), nullptr);
    OpenPageEvent event;
    EXPECT_NO_THROW(AnalyticsEngine::RegisterEvent(event));

    auto sink = std::make_unique<RecordingSink>();
    sink.reset(); // a destroyed sink uninstalls itself
    EXPECT_EQ(AnalyticsEngine::Instance(), nullptr);
    EXPECT_NO_THROW(AnalyticsEngine::RegisterEvent(event));
}
