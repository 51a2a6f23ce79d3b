#include <gtest/gtest.h>

#include "../bookflow/BookFlowFixture.hpp"
#include "engine/nodes/time/CalendarAction.hpp"
#include "engine/nodes/time/RandomIntervalAction.hpp"
#include "engine/nodes/time/WaitAction.hpp"
#include "time/Clock.hpp"
#include "time/Random.hpp"

namespace BookFlowTests {
namespace {

using namespace Wendle::Engine;
using Lines = std::vector<std::string>;

class TimeNodes : public BookFlowFixture {
protected:
    void OpenOn(const std::string& objects) {
        Restart();
        AddPage("P1", objects);
        AddMain({"P1"});
        Load("Main");
        Journal().clear();
        log_.Clear();
        start_ = host::Clock::Time();
    }
    void Perform(const std::string& node) { ActionExtensions::Do(&OnPage<Action>("P1", node), nullptr); }
    // Steps `seconds` in frames of `dt`; the game time (since OpenOn) of every "run Tick" in that time.
    std::vector<double> Ticks(double seconds, double dt = 0.01) {
        std::vector<double> at;
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
            size_t before = Journal().size();
            runtime_->Step(dt);
            for (size_t j = before; j < Journal().size(); ++j)
                if (Journal()[j] == "run Tick")
                    at.push_back(host::Clock::Time() - start_);
        }
        return at;
    }
    double start_ = 0;
};

// A node object "Node" with one component of `type` and `fields`, followed by the mark "Tick".
std::string NodeThenTick(const std::string& type, const std::string& fields) {
    return R"([{"id": 20, "name": "Node", "components": [{"id": 21, "type": "Wendle.Engine.)" + type +
           R"(", "fields": {)" + fields + R"(, "andThen": {"ref": 31}}}]},
      {"id": 30, "name": "Tick", "components": [{"id": 31, "type": "Test.Mark"}]}])";
}

TEST_F(TimeNodes, AWaitGoesOnAfterItsTimeForEveryPerformUnlessItsObjectIsHidden) {
    OpenOn(NodeThenTick("WaitAction", R"("time": 2)"));
    Perform("Node");
    EXPECT_TRUE(Journal().empty());
    runtime_->StepSeconds(0.5);
    Perform("Node");
    auto ticks = Ticks(3);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0], 2.0, 0.011);
    EXPECT_NEAR(ticks[1], 2.5, 0.011);

    Perform("Node");
    runtime_->StepSeconds(1);
    ObjectOnPage("P1", "Node").SetActive(false);
    ObjectOnPage("P1", "Node").SetActive(true);
    EXPECT_TRUE(Ticks(3).empty());
    EXPECT_EQ(OnPage<WaitAction>("P1", "Node").ToString(), "Wait for 2 seconds");
}

TEST_F(TimeNodes, AnIntervalStartedOnEnableFirstRunsItsChainAfterARandomInterval) {
    OpenOn(NodeThenTick("RandomIntervalAction", R"("minimum": 1, "maximum": 3)"));
    auto ticks = Ticks(30);
    ASSERT_GE(ticks.size(), 8u);
    EXPECT_GE(ticks[0], 1 - 0.011);
    EXPECT_LE(ticks[0], 3 + 1.0 / 60 + 0.011);
    for (size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i] - ticks[i - 1], 1 - 0.011) << i;
        EXPECT_LE(ticks[i] - ticks[i - 1], 3 + 0.011) << i;
    }
    // Hiding the node stops the repetition; showing it starts it anew.
    auto& node = OnPage<RandomIntervalAction>("P1", "Node");
    ObjectOnPage("P1", "Node").SetActive(false);
    EXPECT_FALSE(node.running);
    EXPECT_EQ(node.RunningTaskCount(), 0u);
    ObjectOnPage("P1", "Node").SetActive(true);
    EXPECT_TRUE(node.running);
}

TEST_F(TimeNodes, AnIntervalKeepsTheQuirksOfItsStartsAndStops) {
    const std::string everySecond = R"("playOnEnable": false, "minimum": 1, "maximum": 1)";
    // Started from a chain, the chain goes on at once and after every interval; stopped from a chain, once more.
    OpenOn(NodeThenTick("RandomIntervalAction", everySecond));
    Perform("Node");
    EXPECT_EQ(Journal(), Lines{"run Tick"});
    auto ticks = Ticks(2.5);
    EXPECT_EQ(ticks.size(), 2u);
    Perform("Node");
    EXPECT_EQ(Journal().size(), 4u);
    EXPECT_TRUE(Ticks(3).empty());

    // Every perform starts a wait, the stopping one too: stopped and started again within an interval, each of
    // the three waits goes on repeating.
    OpenOn(NodeThenTick("RandomIntervalAction", everySecond));
    auto& node = OnPage<RandomIntervalAction>("P1", "Node");
    node.Perform();
    runtime_->StepSeconds(0.5);
    node.Perform();
    runtime_->StepSeconds(0.1);
    node.Perform();
    EXPECT_TRUE(node.running);
    EXPECT_EQ(Ticks(3.2).size(), 9u);

    // An interval of 0 runs the chain once a frame, never more within one.
    OpenOn(NodeThenTick("RandomIntervalAction", R"("playOnEnable": false, "minimum": 0, "maximum": 0)"));
    OnPage<RandomIntervalAction>("P1", "Node").Perform();
    EXPECT_EQ(Ticks(10 * 0.02, 0.02).size(), 10u);
    EXPECT_EQ(log_.Count(host::LogLevel::Error), 0u) << log_.Dump();
}

TEST_F(TimeNodes, IntervalDescriptionsGiveTheRange) {
    OpenOn("[]");
    auto& node = ObjectOnPage("P1", "").AddComponent<RandomIntervalAction>();
    struct Row {
        float minimum, maximum;
        const char* text;
    } rows[] = {{2, 2, "Start action every 2 seconds"},
                {1, 1, "Start action every 1 second"},
                {0.5, 1, "Start action every 0.5 to 1 second"},
                {1, 3, "Start action every 1 to 3 seconds"}};
    for (const Row& row : rows) {
        node.minimum = row.minimum;
        node.maximum = row.maximum;
        EXPECT_EQ(node.ToString(), row.text);
    }
}

class Calendar : public TimeNodes {
protected:
    // Today's date and a calendar node set to `date` (y, m, d) with `comparison`; "yes", "no" or "" (neither).
    std::string Ask(int y, int m, int d, const char* comparison) {
        OpenOn(R"([{"id": 20, "name": "Node", "components": [{"id": 21, "type": "Wendle.Engine.CalendarAction",
            "fields": {"year": )" +
               std::to_string(y) + R"(, "month": )" + std::to_string(m) + R"(, "day": )" + std::to_string(d) +
               R"(, "dateComparisonType": ")" + comparison + R"(", "yes": {"ref": 31}, "no": {"ref": 41}}}]},
          {"id": 30, "name": "yes", "components": [{"id": 31, "type": "Test.Mark"}]},
          {"id": 40, "name": "no", "components": [{"id": 41, "type": "Test.Mark"}]}])");
        host::Clock::SetNow(utcNow, localOffset);
        Perform("Node");
        return Journal().empty() ? "" : Journal().front().substr(4);
    }
    host::DateTime utcNow{host::DateTime(2024, 2, 29, 12, 0, 0, host::DateTimeKind::Utc)};
    int64_t localOffset = 0;
};

TEST_F(Calendar, TheConfiguredDateIsComparedWithTodaysLocalDate) {
    // Late in the evening of the leap day, local time: the UTC date is still the 28th.
    utcNow = host::DateTime(2024, 2, 28, 23, 30, 0, host::DateTimeKind::Utc);
    localOffset = 3600;
    const char* comparisons[] = {"Before", "BeforeOrExactly", "Exactly", "After", "AfterOrExactly"};
    struct Row {
        int y, m, d;
        const char* answers; // for each comparison in the order above: y(es) or n(o)
    } rows[] = {
        {2024, 2, 28, "yynnn"}, // the day before today
        {2024, 2, 29, "nyyny"}, // today, a leap day
        {2024, 3, 1, "nnnyy"},  // the day after
        {2023, 3, 1, "yynnn"},  {2025, 2, 28, "nnnyy"}, {1, 1, 1, "yynnn"}, {9999, 12, 31, "nnnyy"},
    };
    for (const Row& row : rows) {
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(std::to_string(row.y) + "-" + std::to_string(row.m) + "-" + std::to_string(row.d) + " " +
                         comparisons[c]);
            // Late in the evening of the leap day, local time: the UTC date is still the 28th.
            EXPECT_EQ(Ask(row.y, row.m, row.d, comparisons[c]), row.answers[c] == 'y' ? "yes" : "no");
        }
    }
}

TEST_F(Calendar, ANewNodeIsSetToTheDayItIsAdded) {
    OpenOn("[]");
    host::Clock::SetNow(host::DateTime(2024, 2, 28, 23, 30, 0, host::DateTimeKind::Utc), 3600);
    auto& node = ObjectOnPage("P1", "").AddComponent<CalendarAction>();
    node.Reset();
    EXPECT_EQ(node.year, 2024);
    EXPECT_EQ(node.month, 2);
    EXPECT_EQ(node.day, 29);
}

TEST_F(Calendar, AnImpossibleDateFailsTheStepWithoutABranch) {
    struct Row {
        int y, m, d;
        const char* message;
    } rows[] = {
        {2023, 2, 29, "There is no date 2023-02-29"},  {2100, 2, 29, "There is no date 2100-02-29"},
        {2024, 4, 31, "There is no date 2024-04-31"},  {2024, 13, 1, "There is no date 2024-13-01"},
        {2024, 1, 0, "There is no date 2024-01-00"},   {0, 1, 1, "There is no date 0000-01-01"},
        {10000, 1, 1, "There is no date 10000-01-01"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(Ask(row.y, row.m, row.d, "Exactly"), "");
        EXPECT_TRUE(log_.Contains(row.message)) << log_.Dump();
    }
}

} // namespace
} // namespace BookFlowTests
