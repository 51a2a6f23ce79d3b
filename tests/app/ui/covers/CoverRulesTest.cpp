// Cover sizing, the favourite toggle's offer and the masonry placement of covers in columns.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ui/covers/CoverSizing.hpp"

using namespace Orlind::App::Covers;

// Tests the pure rules behind the covers with plain numbers, without a scene or a runtime.
// CoverSizeFor keeps one given side, less its padding, and derives the other from the picture, or
// gives no value when the picture has no area. FavouriteToggleOffered combines three conditions,
// and ColumnCount, ColumnWidth and DistributeToColumns together give the column layout. The
// landscape case passes a height of 999 to show that the side not asked for is ignored: 300 * 200
// / 400 = 150.
TEST(CoverSizing, FollowsThePicturesAspectRatioAlongTheGivenAxis) {
    struct Case {
        const char* what;
        int tw, th;
        host::Vector2 size;
        bool uniformWidth;
        float padding;
        std::optional<host::Vector2> expected;
    };
    const std::vector<Case> cases = {
        {"width given, padded", 300, 400, {200, 0}, true, 0.1f, host::Vector2{180, 240}},
        {"height given", 300, 400, {0, 200}, false, 0, host::Vector2{150, 200}},
        {"landscape picture, width given", 400, 200, {300, 999}, true, 0, host::Vector2{300, 150}},
        {"picture without width", 0, 400, {200, 0}, true, 0, std::nullopt},
        {"picture without height", 300, 0, {0, 200}, false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = CoverSizeFor(c.tw, c.th, c.size, c.uniformWidth, c.padding);
        // Checked with an assert, because the lines below read the expected value whenever a size
        // was returned.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_NEAR(got->x, c.expected->x, 1e-3) << c.what;
            EXPECT_NEAR(got->y, c.expected->y, 1e-3) << c.what;
        }
    }
    // Both sides grow by the same 14.4, so the shadow does not keep the cover's aspect ratio.
    auto shadow = ShadowSizeFor({180, 240});
    EXPECT_NEAR(shadow.x, 194.4, 1e-3);
    EXPECT_NEAR(shadow.y, 254.4, 1e-3);
}

// Each refused case changes one condition of the accepted ones, so a failure points to the
// condition that was ignored. The release moment itself already counts as released.
TEST(CoverSizing, OffersTheFavouriteToggleOnlyOnlineForReleasedTitles) {
    const host::DateTime now(2026, 5, 10, 12, 0, 0);
    const host::DateTime tomorrow(2026, 5, 11, 12, 0, 0);
    const host::DateTime yesterday(2026, 5, 9, 12, 0, 0);
    EXPECT_TRUE(FavouriteToggleOffered(true, true, yesterday, now));
    EXPECT_TRUE(FavouriteToggleOffered(true, true, now, now)); // released this very moment
    EXPECT_FALSE(FavouriteToggleOffered(true, true, tomorrow, now));
    EXPECT_FALSE(FavouriteToggleOffered(true, false, yesterday, now));
    EXPECT_FALSE(FavouriteToggleOffered(false, true, yesterday, now));
}

// The first argument stands for a tablet and the second for landscape; each adds one column to the
// two of a phone held upright.
TEST(ColumnPlacement, ColumnCountFollowsDeviceAndOrientation) {
    EXPECT_EQ(ColumnCount(false, false), 2);
    EXPECT_EQ(ColumnCount(false, true), 3);
    EXPECT_EQ(ColumnCount(true, false), 3);
    EXPECT_EQ(ColumnCount(true, true), 4);
    // Four columns have three gaps between them: (1000 - 3 * 20) / 4 = 235. With a parent of 10
    // the same sum is negative and is held at 0.
    EXPECT_NEAR(ColumnWidth(1000, 20, 4), 235, 1e-3);
    EXPECT_EQ(ColumnWidth(10, 20, 4), 0); // spacing wider than the parent
    EXPECT_EQ(ColumnWidth(1000, 20, 0), 0);
}

// The search starts one column after the last used and moves on only for a strictly lower one, so
// a tie goes to the column met first. In the phone landscape case the columns stand at 300, 200
// and 200 before the last cover; the search starts at column 0, finds 200 in column 1 and keeps it
// over the equal column 2, ending at 300, 300 and 200.
TEST(ColumnPlacement, EachCoverGoesToTheLowestColumnStartingAfterTheLastUsed) {
    struct Case {
        const char* what;
        std::vector<float> heights;
        int columns;
        std::vector<int> columnOf;
        std::vector<float> totals;
    };
    const std::vector<Case> cases = {
        {"phone portrait, a tall first cover", {300, 200, 200, 200}, 2, {0, 1, 1, 0}, {500, 400}},
        {"equal heights alternate", {100, 100, 100, 100, 100}, 2, {0, 1, 0, 1, 0}, {300, 200}},
        {"phone landscape", {300, 100, 100, 100, 100, 100}, 3, {0, 1, 2, 1, 2, 1}, {300, 300, 200}},
        {"tablet portrait, ties keep the current column",
         {100, 100, 100, 50, 200},
         3,
         {0, 1, 2, 0, 1},
         {150, 300, 100}},
        {"tablet landscape", {400, 100, 200, 300, 100, 100}, 4, {0, 1, 2, 3, 1, 2}, {400, 200, 300, 300}},
        {"no covers", {}, 4, {}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto placed = DistributeToColumns(c.heights, c.columns);
        EXPECT_EQ(placed.columnOf, c.columnOf) << c.what;
        EXPECT_EQ(placed.heights, c.totals) << c.what;
    }
    // Without columns the cover is not placed at all, so no index can point to a column that does
    // not exist.
    EXPECT_TRUE(DistributeToColumns({100}, 0).columnOf.empty());
}
