// Paging: release decisions, the glide, and the pager with its endless wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/ui/carousels/Paging.hpp"

using namespace Orlind::App::Carousels;

namespace {

// Glides until the pager settles; the number of frames it took.
int Settle(Pager& pager) {
    // The limit makes a glide that fails to arrive return after 1000 frames instead of hanging the
    // test.
    int frames = 0;
    while (pager.Sliding() && frames < 1000) {
        pager.Step(1.0f / 30, 5);
        ++frames;
    }
    return frames;
}

// A negative dx drags to the left and goes forward. The pager has settled on return, so calls can
// follow one another.
void Swipe(Pager& pager, float dx) {
    pager.DragBegin({500, 300});
    pager.DragEnd({500 + dx, 300}, 0.5f);
    Settle(pager);
}

} // namespace

TEST(Paging, AReleaseMovesAtMostOnePageDecidedByTimeTravelAndSpeed) {
    struct Case {
        const char* what;
        int current, count;
        // The end comes before the start in these rows: 100, 400 is a drag from 400 to 100, to the
        // left and so forward.
        float end, start, seconds, travel, speed;
        int expected;
    };
    // A quick release needs only a direction; a slow one also needs enough travel or speed. Slow
    // over 20 pixels stays on page 1 at speed 50 but goes to 2 at -300. With no distance there is
    // no direction, so even speed 900 moves nothing.
    const std::vector<Case> cases = {
        {"quick swipe left goes forward", 1, 3, 100, 400, 0.3f, 0.01f, 0, 2},
        {"quick swipe right goes back", 1, 3, 400, 100, 0.3f, 0.01f, 0, 0},
        {"quick swipe back at the first page", 0, 3, 400, 100, 0.3f, 0.01f, 0, 0},
        {"quick swipe on at the last page", 2, 3, 100, 400, 0.3f, 0.01f, 0, 2},
        {"slow, short and gentle glides back", 1, 3, 380, 400, 1.0f, 0.05f, 50, 1},
        {"slow but far", 1, 3, 100, 400, 1.0f, 0.2f, 50, 2},
        {"slow and short but flung", 1, 3, 380, 400, 1.0f, 0.05f, -300, 2},
        {"released where it began", 1, 3, 400, 400, 0.1f, 0.0f, 900, 1},
        {"one page", 0, 1, 100, 400, 0.1f, 1.0f, 900, 0},
        {"no pages", 0, 0, 100, 400, 0.1f, 1.0f, 900, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReleaseTarget(c.current, c.count, c.end, c.start, c.seconds, c.travel, c.speed, {}), c.expected)
            << c.what;
}

TEST(Paging, PositionsAndGlideStayFiniteForOnePage) {
    // A position is the index divided by the count less one, 3 / 4 = 0.75 for page 3 of 5. One
    // page would divide by zero, so it is held at 0.
    EXPECT_EQ(PagePosition(0, 1), 0);
    EXPECT_EQ(PagePosition(0, 0), 0);
    EXPECT_FLOAT_EQ(PagePosition(3, 5), 0.75f);

    // A step covers time times speed of the remaining way: 0.1 x 5 = 0.5, half way from 0 to 1.
    auto step = GlideStep(0, 1, 0.1f, 5);
    EXPECT_FLOAT_EQ(step.position, 0.5f);
    EXPECT_FALSE(step.arrived);
    // Only 0.0004 is left, so the step lands exactly on the target instead of creeping towards it.
    step = GlideStep(0.9996f, 1, 0.1f, 5);
    EXPECT_EQ(step.position, 1);
    EXPECT_TRUE(step.arrived);
    // No distance measured from a NaN would ever count as small, so the glide has to jump to its
    // target to end at all.
    step = GlideStep(std::numeric_limits<float>::quiet_NaN(), 0, 0.1f, 5);
    EXPECT_EQ(step.position, 0);
    EXPECT_TRUE(step.arrived);

    // Position times the count less one gives the slot: 0.5 x 2 = 1 is slot 1 alone, while 0.3 x 2
    // = 0.6 lies between slots 0 and 1.
    EXPECT_EQ(SlotsInView(0.5f, 3), std::vector<int>{1});
    EXPECT_EQ(SlotsInView(0.3f, 3), (std::vector<int>{0, 1}));
    EXPECT_EQ(SlotsInView(0.0f, 1), std::vector<int>{0});
    EXPECT_TRUE(SlotsInView(0.0f, 0).empty());
}

TEST(Paging, OnePageOrNoneStaysAtTheStart) {
    for (int pages : {0, 1}) {
        Pager pager;
        // Opening at the end and endless wrap are both asked for, yet neither has an effect with
        // fewer than two pages.
        pager.Reset(pages, true, true);
        Swipe(pager, -300);
        EXPECT_FALSE(pager.Advance());
        pager.ScrollToEnd();
        Settle(pager);
        EXPECT_EQ(pager.Position(), 0) << pages;
        EXPECT_EQ(pager.RealIndex(), 0) << pages;
        EXPECT_FALSE(pager.Sliding()) << pages;
    }
}

TEST(Paging, ASwipeMovesOnePageAndATinyDragNone) {
    Pager pager;
    pager.Reset(3, false, false);
    pager.DragBegin({500, 300});
    EXPECT_TRUE(pager.DragEnd({500.4f, 300}, 0.5f)); // dots refreshed, page unchanged
    EXPECT_FALSE(pager.Sliding());
    EXPECT_EQ(pager.RealIndex(), 0);

    Swipe(pager, -200);
    EXPECT_EQ(pager.RealIndex(), 1);
    EXPECT_FLOAT_EQ(pager.Position(), 0.5f);
    Swipe(pager, -20);
    EXPECT_EQ(pager.RealIndex(), 2);
    Swipe(pager, -200); // the last page holds
    EXPECT_EQ(pager.RealIndex(), 2);
    EXPECT_EQ(pager.Position(), 1);
    EXPECT_FALSE(pager.Advance());
    Swipe(pager, 200);
    Swipe(pager, 200);
    Swipe(pager, 200); // the first page holds
    EXPECT_EQ(pager.RealIndex(), 0);
    EXPECT_EQ(pager.Position(), 0);

    // The second argument opens the pager at its last page, the third turns the wrap on.
    pager.Reset(3, true, false);
    EXPECT_EQ(pager.RealIndex(), 2);
    EXPECT_EQ(pager.Position(), 1);
}

TEST(Paging, EndlessWrapKeepsTheTargetInTheMiddleAndShowsThePageInView) {
    Pager pager;
    pager.Reset(5, false, true);
    EXPECT_EQ(pager.PagesInView(), std::vector<int>{0});
    std::vector<int> forward, back;
    for (int i = 0; i < 7; ++i) {
        Swipe(pager, -200);
        forward.push_back(pager.RealIndex());
        EXPECT_EQ(pager.CurrentViewIndex(), 2);
        // After each swipe the slots are reordered so that the page reached sits in slot 2, the
        // middle of five, leaving two pages on either side.
        EXPECT_EQ(pager.Order()[2], pager.RealIndex());
        EXPECT_EQ(pager.PagesInView(), std::vector<int>{pager.RealIndex()});
    }
    // Seven steps from page 0 pass the end once: 4 is followed by 0.
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
    for (int i = 0; i < 4; ++i) {
        Swipe(pager, 200);
        back.push_back(pager.RealIndex());
        EXPECT_EQ(pager.PagesInView(), std::vector<int>{pager.RealIndex()});
    }
    EXPECT_EQ(back, (std::vector<int>{1, 0, 4, 3}));
    // The auto-advance runs on for good with wrap.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(pager.Advance());
        Settle(pager);
    }
    // The swipes back ended on page 3; six advances go 4, 0, 1, 2, 3, 4.
    EXPECT_EQ(pager.RealIndex(), 4);
}
