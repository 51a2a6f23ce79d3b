/*
 * Plays pages of the moon-garden sample and checks how pictures, taps, particles and a timeline
 * look in dumps taken at chosen moments. A test finds the echoed "> dump" lines in the output and
 * searches from those positions, so that the state before and after an animation can be told
 * apart.
 */
#include <gtest/gtest.h>

#include "PlayScript.hpp"

namespace {

const std::string kMoonGarden = std::string(ORLIND_SOURCE_DIR) + "/samples/titles/moon-garden";

// Hides playtest::Play's argument list; "-" makes the command read the script from its input.
playtest::Result Play(const std::string& script) {
    return playtest::Play({kMoonGarden, "--script", "-"}, script);
}

TEST(MoonGarden, APictureThatPlaysByItselfIsPlayingAfterNextTurnsToItsPage) {
    auto r = Play(R"(next
wait 1f
dump
wait 1.6
dump
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto first = r.out.find("> dump");
    const auto second = r.out.find("> dump", first + 1);
    EXPECT_NE(r.out.find("    Moon (animator state \"Rise\", normalised time 0.00)\n", first), std::string::npos)
        << r.out;
    // Risen, the moon's animator is switched off again, as the picture does after its play.
    EXPECT_EQ(r.out.find("    Moon (", second), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
}

TEST(MoonGarden, ATapBloomsTheFlowerAndItsEndTurnsThePage) {
    auto r = Play(R"(next
wait 3f
expect page "Moon Flowers"
tap "Flower"
wait 0.5
dump
tap "Flower"
wait 1.5
expect log "The moon flower opens its petals."
wait 1
expect page "Dandelion Hill"
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The number is cut after 0.4, so small shifts in frame timing still match.
    EXPECT_NE(r.out.find("    Flower (animator state \"Opening\", normalised time 0.4"), std::string::npos) << r.out;
    // A second tap while it blooms does nothing: the page turns once.
    EXPECT_EQ(r.out.find("Entered page: Night Sky"), std::string::npos) << r.out;
}

TEST(MoonGarden, ATapBurstsTheSeedsAndEnteringTheNightSkyPlaysItsShootingStar) {
    auto r = Play(R"(goto "Dandelion Hill"
wait 3f
tap "Dandelion"
expect log "The dandelion seeds float away."
wait 1.2
dump
wait 0.5
dump
next
wait 1
dump
wait 1.5
expect log "A shooting star crosses the night sky."
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The dumps fall 1.2 s and 1.7 s after the tap. At 1.2 the seeds still fly (1.5 s) while the
    // sparkles (1 s) are done; at 1.7 both are still.
    const auto first = r.out.find("> dump");
    const auto second = r.out.find("> dump", first + 1);
    // The seeds fly for 1.5 s, their sparkles for 1 s.
    EXPECT_NE(r.out.find("      Seeds (particles playing)\n        Sparkles\n", first), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("      Seeds\n        Sparkles\n", second), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    Shooting Star (timeline playing at 1.0"), std::string::npos) << r.out;
}

} // namespace
