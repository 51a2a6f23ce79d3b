/*
 * Plays the moon-garden sample through scripts and checks the exit status, the log and the dumped
 * object tree. The tests depend on time, on the date given with --now and on repeatable random
 * behaviour. In scripts "wait 3f" counts frames and "wait 3" counts seconds; a failed expectation
 * ends the run with status 1.
 */
#include <gtest/gtest.h>

#include "PlayScript.hpp"

namespace playtest {
namespace {

const std::string kMoonGarden = std::string(ORLIND_SOURCE_DIR) + "/samples/titles/moon-garden";

TEST(MoonGardenPlay, ThePathPansToTheGardenGateWhichOpensAtTheEnd) {
    // The three frames give the page time to load and be entered before the timed wait begins.
    const std::string toThePath = "goto \"Moonlit Path\"\nwait 3f\n";
    // Not there yet after a second.
    auto early = Play({kMoonGarden, "--script", "-"}, toThePath + "wait 1\nexpect log \"the gate swings open\"\n");
    EXPECT_EQ(early.status, 1) << early.out << early.err;

    auto r = Play({kMoonGarden, "--script", "-"}, toThePath + "wait 4\nexpect log \"the gate swings open\"\ndump\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The leading spaces are the object's depth in the tree and the newline ends its name, so only
    // a whole line matches.
    EXPECT_NE(r.out.find("      Gate Open\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Gate Closed"), std::string::npos) << r.out;

    // Coming back, the path starts again closed and pans anew.
    r = Play({kMoonGarden, "--script", "-"},
             toThePath + "wait 4\ngoto \"Night Moth\"\nwait 3f\ngoto \"Moonlit Path\"\nwait 3f\n"
                         "dump\nwait 4\nexpect log \"the gate swings open\"\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The dump comes before the second long wait, so it shows the gate on arrival, closed again.
    EXPECT_NE(r.out.find("      Gate Closed\n"), std::string::npos) << r.out;
}

TEST(MoonGardenPlay, TheMothLeadsUpToTheMoonWhenTapped) {
    auto r = Play({kMoonGarden, "--script", "-"}, "goto \"Night Moth\"\nwait 0.5\ntap \"Page/Root/Moth\"\nwait 2.5\n"
                                                  "expect log \"The moth flutters up to the moon.\"\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The dates sit on both edges of the month: 30 November and 1 January are dry, while 1 December
// and the last minute of 31 December have snow.
TEST(MoonGardenPlay, SnowFallsOnlyInDecember) {
    struct Case {
        const char* now;
        bool snow;
    } cases[] = {
        {"2026-12-24", true},  {"2026-12-01", true},  {"2026-12-31T23:59:00", true},
        {"2026-06-21", false}, {"2026-11-30", false}, {"2027-01-01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        auto r = Play({kMoonGarden, "--now", c.now, "--script", "-"},
                      std::string("goto \"Snowy Garden\"\nwait 3f\nexpect log \"") +
                          (c.snow ? "Snow falls softly on the moon garden." : "Dew sparkles on the moonlit roses.") +
                          "\"\ndump\n");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // The two objects exclude each other: the dump must list the one and lack the other.
        EXPECT_EQ(r.out.find("    Snow\n") != std::string::npos, c.snow) << r.out;
        EXPECT_EQ(r.out.find("    Dewy Roses\n") != std::string::npos, !c.snow) << r.out;
    }
    // The date has the right form but February has no 30th day, so it is refused as a usage error
    // with status 2.
    auto bad = Play({kMoonGarden, "--now", "2026-02-30"}, "");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("orlind play: --now needs a date that exists, such as 2026-12-24 or 2026-12-24T18:30:00, "
                           "not '2026-02-30'"),
              std::string::npos)
        << bad.err;
}

// No seed is passed, so both runs use the default one and must print identical text.
TEST(MoonGardenPlay, FirefliesBlinkTheSameWayUnderTheSameSeed) {
    const std::string script = "goto \"Firefly Hedge\"\nwait 3f\ndump\nwait 2\ndump\nwait 2\ndump\n";
    auto a = Play({kMoonGarden, "--script", "-"}, script);
    auto b = Play({kMoonGarden, "--script", "-"}, script);
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // All glow on arrival, then each on its own rhythm.
    size_t glows[3] = {};
    size_t at = 0;
    for (int dump = 0; dump < 3; ++dump) {
        at = a.out.find("current page \"Firefly Hedge\"", at + 1);
        ASSERT_NE(at, std::string::npos);
        // A dump ends at the next echoed command. After the last dump there is none, so end is
        // npos, and the loop below stops once find itself returns npos.
        size_t end = a.out.find("> ", at);
        for (size_t p = a.out.find("Glow", at); p < end; p = a.out.find("Glow", p + 1))
            ++glows[dump];
    }
    EXPECT_EQ(glows[0], 5u);
    EXPECT_LT(glows[1], 5u);
    EXPECT_LT(glows[2], 5u);
}

} // namespace
} // namespace playtest
