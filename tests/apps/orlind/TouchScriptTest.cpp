/*
 * Runs short touch scripts through the real player entry point and checks exit status, standard
 * output and error text together. One test follows a script that succeeds from tap to page change
 * to animation; the other feeds single bad lines, each of which must stop the run with an exact
 * message.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "PlayScript.hpp"

namespace {

playtest::Result Play(const std::string& script) {
    return playtest::Play({playtest::kSample, "--script", "-"}, script);
}

TEST(TouchScript, TappingTheLanternTurnsThePageAndTappingTheFirefliesPlaysTheirGlow) {
    auto r = Play(R"(tap "Page/Root/Lantern"
wait 3f
expect page "Meadow"
hold 150 150 0.3
tap "Fireflies"
wait 0.2
dump
wait 1
expect page "Meadow"
)");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("> tap \"Page/Root/Lantern\"\nEntered page: Meadow\n"), std::string::npos) << r.out;
    // The dump comes 0.2 s after the tap. Matching through the Signpost line also shows that this
    // neighbour carries no animator note.
    EXPECT_NE(r.out.find("    Fireflies (animator state \"Glow\", normalised time 0.08)\n    Signpost\n"),
              std::string::npos)
        << r.out;
    // Once it has played, the animator is off again.
    EXPECT_EQ(r.out.find("animator state", r.out.find("> wait 1")), std::string::npos) << r.out;
}

TEST(TouchScript, TouchLinesWithWrongArgumentsAreRefused) {
    struct Case {
        const char* script;
        // 1 when a well-formed tap finds no target while running, 2 when the line's own arguments
        // are wrong.
        int status;
        const char* error;
    } cases[] = {
        {"tap \"Page/Root/Owl\"\n", 1,
         "orlind play: line 1: tap \"Page/Root/Owl\" failed: no active object has that path.\n"},
        {"hold 1 2\n", 2, "orlind play: line 1: hold needs X Y T\n"},
        {"hold 1 2 99\n", 2, "orlind play: line 1: the time must be from 0 to 60 seconds\n"},
        {"pull left\n", 2, "orlind play: line 1: pull needs down or up\n"},
        {"pull\n", 2, "orlind play: line 1: pull needs down or up\n"},
    };
    for (auto& c : cases) {
        auto r = Play(c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_EQ(r.err, c.error) << c.script;
    }
}

} // namespace
