#include <gtest/gtest.h>

#include "apps/orlind/Options.hpp"

namespace {

TEST(RunOptions, ParsesTheRunOptionsAndRefusesBadOnes) {
    RunOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunOptions({"--frames", "10", "--dt", "0.1", "--seed", "7", "--log-level", "warning", "--app-data",
                                 "/tmp/a", "--cloud", "/tmp/c", "--seconds", "2.5", "--script", "-"},
                                o, error))
        << error;
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.dt, 0.1);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.logLevel, "warning");
    EXPECT_EQ(o.appData, "/tmp/a");
    EXPECT_EQ(o.cloud, "/tmp/c");
    EXPECT_EQ(o.script, "-");

    struct Case {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames"},
        {{"--dt", "0"}, "--dt needs a positive number of seconds"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds"},
        {{"--log-level", "loud"}, "--log-level is info, warning or error"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--script"}, "option --script needs a value"},
    };
    for (auto& c : bad) {
        RunOptions options;
        std::string message;
        EXPECT_FALSE(ParseRunOptions(c.args, options, message)) << c.args[0];
        EXPECT_EQ(message, c.error) << c.args[0];
    }
}

} // namespace
