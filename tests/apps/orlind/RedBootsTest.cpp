#include <gtest/gtest.h>

#include "PlayScript.hpp"

namespace {

const std::string kRedBoots = std::string(ORLIND_SOURCE_DIR) + "/samples/titles/red-boots-in-the-rain";

playtest::Result Play(const std::string& script) {
    return playtest::Play({kRedBoots, "--script", "-"}, script);
}

// On the 1920 x 1080 screen the page cameras show 216 pixels a unit about the centre (960, 540): the boot
// stands at (420, 216), the puddle at (1392, 194), the sign's board at (960, 648), the cloud at (1500, 918).

TEST(RedBoots, TheBootDraggedOntoThePuddleSplashesAndGoesOnWhileADragEndingElsewhereDoesNot) {
    auto r = Play(R"(goto "Jump in the Puddle"
wait 3f
drag 420 216 960 756 0.5
wait 1
expect page "Jump in the Puddle"
dump
drag 960 756 1392 194 0.5
expect log "Splash! The red boot jumps into the puddle."
wait 1
expect page "The Shop Sign"
expect event "OpenPageEvent"
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The first drag, a swipe's length to the right, carried the boot and turned no page.
    EXPECT_NE(r.out.find("    Boot (picture at 0.00, 1.00)\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Entered page: Puddles"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[info] Splash!"), r.out.rfind("[info] Splash!")) << r.out;
}

TEST(RedBoots, SwipingComesBackOnReleaseAlsoWhenTheHoldingFingerLiftsWhileAnotherIsDown) {
    for (const char* lift : {"touch 0 up 600 216", "touch 1 down 200 900\ntouch 0 up 600 216\ntouch 1 up 200 900"}) {
        SCOPED_TRACE(lift);
        auto r = Play(std::string(R"(goto "Jump in the Puddle"
wait 3f
touch 0 down 420 216
touch 0 move 600 216
)") + lift + R"(
wait 0.5
dump
swipe left
wait 1
expect page "The Shop Sign"
)");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("    Boot (picture at -1.67, -1.50)\n"), std::string::npos) << r.out;
    }
}

TEST(RedBoots, TheSignSwingsOnItsHingeInsideItsBoxRingsTheBellAndHangsAgainWhenThePageIsLeft) {
    auto r = Play(R"(goto "The Shop Sign"
wait 3f
drag 960 648 1392 648 0.5
wait 0.5
dump
expect log "Ding! The sign knocks the shop bell."
expect log "The sign's hook is right by the bell."
drag 1176 540 700 540 0.5
wait 1
expect log "The sign swings away from the bell."
expect page "The Shop Sign"
dump
next
wait 1
previous
wait 1
expect page "The Shop Sign"
dump
)");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto first = r.out.find("> dump"), second = r.out.find("> dump", first + 1),
               third = r.out.find("> dump", second + 1);
    // Dragged past its box's right edge the hinge stops at x 1; dragged left, at x -1; then it is back home.
    EXPECT_NE(r.out.find("    Sign (body at 1.00, 0.50)\n", first), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    Sign (body at -1.00, 0.50)\n", second), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    Sign (body at 0.00, 1.00", third), std::string::npos) << r.out;
}

TEST(RedBoots, RaindropsFallWithTheTiltTheSameWayEveryRunAndTheFrozenDropJumpsWhenTheCloudIsTapped) {
    const std::string script = R"(goto "Raindrops"
wait 3f
tilt 0 -1 0
wait 2
dump
tilt 0.5 -0.87 0
wait 2
dump
tap 1500 918
expect log "The big raindrop bounces out of the cloud."
wait 0.1
dump
)";
    auto r = Play(script);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto first = r.out.find("> dump"), second = r.out.find("> dump", first + 1),
               third = r.out.find("> dump", second + 1);
    // Upright, the drops fall straight onto the street; the big drop waits frozen in its cloud.
    EXPECT_NE(r.out.find("    Drop 1 (body at -1.50, -1.87, asleep)\n", first), std::string::npos) << r.out;
    const auto frozenAt = r.out.find("    Big Drop (body at 2.50, 1.", first);
    ASSERT_NE(frozenAt, std::string::npos) << r.out;
    const std::string frozen = r.out.substr(frozenAt, r.out.find('\n', frozenAt) - frozenAt);
    EXPECT_NE(frozen.find(", asleep)"), std::string::npos) << frozen;
    // Tilted to the right, they run off to the right; the frozen drop stays.
    const auto drop1 = r.out.find("    Drop 1 (body at ", second);
    ASSERT_NE(drop1, std::string::npos);
    EXPECT_GT(std::stod(r.out.substr(drop1 + 20, 5)), 3) << r.out;
    EXPECT_NE(r.out.find(frozen + "\n", second), std::string::npos) << r.out;
    // Tapped, the cloud lets it go with a push upwards.
    const auto big = r.out.find("    Big Drop (body at ", third);
    ASSERT_NE(big, std::string::npos);
    EXPECT_GT(std::stod(r.out.substr(big + 28, 4)), 1.2) << r.out; // its height
    EXPECT_EQ(Play(script).out, r.out);
}

} // namespace
