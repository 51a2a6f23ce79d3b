/*
 * Checks how command line words become run options and what is derived from those options. Most
 * tests walk a table of inputs with the expected value or error text. Between them they cover
 * parsing and its refusals, the number of frames in a run with a fixed step, the absolute form of
 * the app data folder and the dates accepted as the current time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "apps/orlind/Options.hpp"

namespace {

TEST(RunOptions, ParsesTheRunOptionsAndRefusesBadOnes) {
    auto parsed = ParseRunOptions({"--frames", "10", "--dt", "0.1", "--seed", "7", "--log-level", "warning",
                                   "--app-data", "/tmp/a", "--cloud", "/tmp/c", "--seconds", "2.5", "--script", "-"});
    ASSERT_TRUE(parsed) << parsed.error;
    const RunOptions& o = *parsed;
    EXPECT_EQ(o.frames, 10);
    // Exact equality holds because the parsed text and the literal 0.1 round to the same double.
    EXPECT_EQ(o.dt, 0.1);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.logLevel, "warning");
    EXPECT_EQ(o.appData, "/tmp/a");
    EXPECT_EQ(o.cloud, "/tmp/c");
    EXPECT_EQ(o.script, "-");

    // Each row expects the whole error text, not a part of it. Text that is no finite number above
    // zero gets the general --dt message, while 1e-9 and 60 are proper numbers outside the
    // accepted range and get one that names the limits and quotes the word. 1e400 is too large for
    // a double, and the twenty nines are too large for a long long.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--frames"}, "option --frames needs a value"},
        {{"--script"}, "option --script needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames"},
        {{"--dt", "0"}, "--dt needs a positive number of seconds"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds"},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds"},
        {{"--seconds", "infinity"}, "--seconds needs a number of seconds"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds"},
        {{"--seconds", "1e400"}, "--seconds needs a number of seconds"},
        {{"--dt", "inf"}, "--dt needs a positive number of seconds"},
        {{"--dt", "nan"}, "--dt needs a positive number of seconds"},
        {{"--dt", "-0.1"}, "--dt needs a positive number of seconds"},
        {{"--dt", "1e-9"}, "--dt needs a step from 0.0001 to 10 seconds, not '1e-9'"},
        {{"--dt", "60"}, "--dt needs a step from 0.0001 to 10 seconds, not '60'"},
        {{"--frames", "1e3"}, "--frames needs a whole number of frames"},
        {{"--frames", "99999999999999999999"}, "--frames needs a whole number of frames"},
        {{"--log-level", "loud"}, "--log-level is info, warning or error"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--script"}, "option --script needs a value"},
    };
    {
        // The option name is over a million characters long, yet the message must stay below 300.
        auto refused = ParseRunOptions({"--" + std::string(1 << 20, 'x')});
        EXPECT_FALSE(refused);
        EXPECT_LT(refused.error.size(), 300u) << "a huge word is quoted in part";
    }
    for (auto& c : bad) {
        auto refused = ParseRunOptions(c.args);
        EXPECT_FALSE(refused) << c.args[0];
        EXPECT_EQ(refused.error, c.error) << c.args[0];
    }
}

TEST(RunOptions, AVirtualRunEndsAtTheFewerOfItsFramesAndSecondsWithoutOverflow) {
    // The count expected when the quotient is too large for a long long and no frame limit lowers
    // it.
    constexpr long long Max = std::numeric_limits<long long>::max();
    struct Case {
        std::optional<long long> frames;
        std::optional<double> seconds;
        std::optional<double> dt;
        long long expected;
    };
    // With a step of 0.1, 2 seconds make 20 frames, so a limit of 50 gives 20 and a limit of 5
    // gives 5. With neither limit the count is 600. 1e300 / 1e-300 is beyond even a double, so the
    // count is 7 where frames are given and Max where they are not. Without a step the answer is
    // -1.
    for (const Case& c : {Case{10, std::nullopt, 0.1, 10}, Case{std::nullopt, 2.0, 0.1, 20}, Case{50, 2.0, 0.1, 20},
                          Case{5, 2.0, 0.1, 5}, Case{std::nullopt, std::nullopt, 0.1, 600}, Case{7, 1e300, 1e-300, 7},
                          Case{std::nullopt, 1e300, 1e-300, Max}, Case{10, 2.0, std::nullopt, -1}}) {
        RunOptions o;
        o.frames = c.frames;
        o.seconds = c.seconds;
        o.dt = c.dt;
        EXPECT_EQ(VirtualFrameCount(o), c.expected)
            << c.frames.value_or(-1) << " frames, " << c.seconds.value_or(-1) << " s";
    }
}

// A relative app data folder is made absolute once, against the folder the run starts in, so that what is
// kept in it (the bundle cache's file addresses too) names the same folder in every run.
TEST(RunOptions, TheAppDataFolderIsResolvedToAnAbsolutePath) {
    const std::string here = std::filesystem::current_path().string();
    // The `.` and `a/..` parts drop out of the path, but a trailing slash is kept.
    struct Case {
        std::string given;
        std::string resolved;
    } cases[] = {
        {"data", here + "/data"},
        {"./a/../data/", here + "/data/"},
        {"/tmp/x/../orlind", "/tmp/orlind"},
    };
    for (auto& c : cases)
        EXPECT_EQ(ResolveAppDataFolder(c.given).value_or(""), c.resolved) << c.given;
    auto unresolved = ResolveAppDataFolder("");
    EXPECT_EQ(unresolved.value_or(""), "");
    EXPECT_NE(unresolved.error.find("cannot be resolved"), std::string::npos) << unresolved.error;
}

} // namespace

namespace {

TEST(RunOptions, NowIsADateThatExists) {
    // 2028 is a leap year and 2026 is not, so February 29 is accepted only in the first. An hour
    // of 25 is refused, not carried into the next day.
    struct Case {
        const char* value;
        std::optional<host::DateTime> now; // none: refused
    } cases[] = {
        {"2026-12-24", host::DateTime(2026, 12, 24)},
        {"2028-02-29T18:30:00", host::DateTime(2028, 2, 29, 18, 30, 0)},
        {"2026-02-29", std::nullopt},
        {"2026-12-24T25:00:00", std::nullopt},
        {"christmas", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto parsed = ParseRunOptions({"--now", c.value});
        EXPECT_EQ(static_cast<bool>(parsed), c.now.has_value()) << parsed.error;
        // The fallback to default options lets a refused date fail the comparison without reading
        // a value that is not there.
        if (c.now)
            EXPECT_EQ(parsed.value_or(RunOptions{}).now, c.now);
        else
            EXPECT_NE(parsed.error.find("--now needs a date that exists, such as 2026-12-24"), std::string::npos)
                << parsed.error;
    }
}

} // namespace
