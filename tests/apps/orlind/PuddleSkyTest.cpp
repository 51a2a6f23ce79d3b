/*
 * Plays a title from a script and checks how its puddle's image effect changes as the rain stops.
 * The script dumps the scene three times, and the test searches the output between the echoed
 * commands to compare the looks before, during and after the fade.
 */
#include <gtest/gtest.h>

#include "PlayScript.hpp"

namespace {

const std::string kRedBoots = std::string(ORLIND_SOURCE_DIR) + "/samples/titles/red-boots-in-the-rain";

TEST(PuddleSky, ThePuddleIsDrawnGreyAndFaintInTheRainAndClearsAsTheRainStops) {
    auto r = playtest::Play({kRedBoots, "--script", "-"}, R"(goto "Puddle Sky"
wait 3f
expect page "Puddle Sky"
dump
wait 2.5
dump
wait 2
expect log "The rain stops and the puddle shows the sky."
dump
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto first = r.out.find("> dump");
    const auto second = r.out.find("> dump", first + 1);
    const auto third = r.out.find("> dump", second + 1);
    ASSERT_NE(third, std::string::npos) << r.out;
    const std::string rainy = "(image effect on \"Image Effects 1\", opacity 0.55, HSBC 0.00 0.40 -0.30 -0.20)";
    const std::string clear = "(image effect on \"Image Effects 1\", opacity 1.00, HSBC 0.00 1.00 0.00 0.00)";
    EXPECT_NE(r.out.find(rainy, first), std::string::npos) << r.out;
    // The rainy look has to appear before the second echo, so it belongs to the first dump and not
    // to a later one.
    EXPECT_LT(r.out.find(rainy, first), second);
    // Half way through the fade the values lie between the two looks.
    const std::string middle = r.out.substr(second, third - second);
    EXPECT_EQ(middle.find("opacity 0.55"), std::string::npos) << middle;
    EXPECT_EQ(middle.find("opacity 1.00"), std::string::npos) << middle;
    EXPECT_NE(r.out.find(clear, third), std::string::npos) << r.out;
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_EQ(r.err.find("rror"), std::string::npos) << r.err;
}

} // namespace
