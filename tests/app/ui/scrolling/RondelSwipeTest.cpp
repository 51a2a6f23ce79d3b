// The screenshot carousel's behaviour: swipes, snapping, auto-advance, the dots, a turn of the device during a
// drag and drags across the view's direction.
#include <optional>
#include <vector>

#include "RondelFixture.hpp"
#include "animation/Animator.hpp"
#include "app/ui/carousels/PageDotIndicator.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/scrolling/RondelHorizontalScrollRect.hpp"

using namespace host;
using namespace Orlind::App::Scrolling;
using Orlind::App::Carousels::CarouselDotController;
using Orlind::App::Carousels::PageDotIndicator;
using rondeltest::RondelTest;

namespace {

// Cells as large as the view, snapping on: one screenshot at a time.
class Carousel : public RondelTest {
protected:
    RondelHorizontalScrollRect& MakeCarousel(Json fields = Json::object()) {
        fields["m_SnapToContent"] = true;
        auto& dotsRect = MakeRect("Dots", nullptr, {{"sizeDelta", {200, 20}}});
        dots = &Add<PageDotIndicator>(dotsRect);
        auto& dot = builder->Object("Dot", nullptr, false);
        builder->Add<RectTransform>(dot);
        builder->Add<Animator>(dot);
        builder->Add<CarouselDotController>(dot);
        dots->dotsPrefab = Ref<SceneObject>(&dot);
        auto& v = Make<RondelHorizontalScrollRect>("RondelTestPage", fields);
        v.SetHorizontalDotIndicator(dots);
        return v;
    }
    RondelHorizontalScrollRect& Horizontal() { return static_cast<RondelHorizontalScrollRect&>(*view); }

    PageDotIndicator* dots = nullptr;
};

TEST_F(Carousel, TheSwipeRuleOverTimesDistancesAndSpeeds) {
    MakeCarousel({{"autoScrollTime", 0}});
    view->SetCount(5);
    struct Case {
        float travel; // pointer travel in x; a drag to the left brings the next screenshot
        double seconds;
        std::optional<float> releaseSpeed;
        int target;
    };
    const Case cases[] = {
        {-20, 0.1, 0.0f, 3},     // quick: a swipe, however short
        {+20, 0.1, 0.0f, 1},     // quick the other way
        {0, 0.1, 0.0f, 2},       // quick without travel: nowhere to go
        {-20, 1.0, 0.0f, 2},     // slow, short and still at the release: back to the same screenshot
        {-250, 1.0, 0.0f, 3},    // slow but further than half the view
        {-200, 1.0, 0.0f, 2},    // exactly half the view is not further than it
        {-20, 1.0, -1000.0f, 3}, // slow and short, released fast
        {+20, 1.0, 1000.0f, 1},  // the same to the right: the travel decides the way, not the speed's sign
        {-20, 1.0, 799.0f, 2},   // just below the speed threshold
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.travel << " units in " << c.seconds << " s");
        view->RefillCells(2);
        Drag(c.travel, c.seconds, c.releaseSpeed);
        EXPECT_EQ(view->itemGlobalIndexTarget, c.target);
        runtime->StepSeconds(2);
        EXPECT_NEAR(TargetLead(), 0, 0.01) << "snapped onto the target";
    }
}

TEST_F(Carousel, AtTheEndsTheTargetStaysWithoutWrapAndGoesOnWithIt) {
    MakeCarousel({{"autoScrollTime", 0}});
    view->SetCount(5);
    view->RefillCells(4);
    Drag(-20, 0.1);
    EXPECT_EQ(view->itemGlobalIndexTarget, 4);
    view->RefillCells(0);
    Drag(+20, 0.1);
    EXPECT_EQ(view->itemGlobalIndexTarget, 0);

    TearDown();
    SetUp();
    MakeCarousel({{"autoScrollTime", 0}, {"wrapMode", true}});
    view->SetCount(5);
    view->RefillCells(4);
    Drag(-20, 0.1);
    EXPECT_EQ(view->itemGlobalIndexTarget, 5);
    runtime->StepSeconds(2);
    EXPECT_NEAR(TargetLead(), 0, 0.01);
    EXPECT_EQ(Recorder(view->CellAt(5))->index, 0);
    EXPECT_EQ(dots->targetIndex, 0);
    Drag(+20, 0.1);
    Drag(+20, 0.1);
    runtime->StepSeconds(2);
    EXPECT_EQ(view->itemGlobalIndexTarget, 3);
    EXPECT_EQ(dots->targetIndex, 3);
}

TEST_F(Carousel, AutoAdvanceEveryFourSecondsUntilTheFirstDragAndAgainAfterClearing) {
    MakeCarousel();
    view->SetCount(5);
    runtime->StepSeconds(3.8);
    EXPECT_EQ(view->itemGlobalIndexTarget, 0);
    runtime->StepSeconds(0.4);
    EXPECT_EQ(view->itemGlobalIndexTarget, 1);
    runtime->StepSeconds(4);
    EXPECT_EQ(view->itemGlobalIndexTarget, 2);
    runtime->StepSeconds(1);
    EXPECT_NEAR(TargetLead(), 0, 0.01);
    EXPECT_TRUE(view->AutoSwipe());

    Drag(0, 1.0, 0.0f); // a touch that moves nothing still stops it
    EXPECT_FALSE(view->AutoSwipe());
    runtime->StepSeconds(12);
    EXPECT_EQ(view->itemGlobalIndexTarget, 2);

    view->ClearCells();
    view->SetCount(5);
    EXPECT_TRUE(view->AutoSwipe());
    runtime->StepSeconds(4.2);
    EXPECT_EQ(view->itemGlobalIndexTarget, 1);

    // Without wrap it stops at the last screenshot.
    runtime->StepSeconds(20);
    EXPECT_EQ(view->itemGlobalIndexTarget, 4);
}

TEST_F(Carousel, TheCellClosestToTheLeadingEdgeDrivesTheDots) {
    MakeCarousel({{"autoScrollTime", 0}});
    view->SetCount(5);
    runtime->StepFrames(2);
    EXPECT_EQ(dots->targetSize, 5);
    EXPECT_EQ(dots->targetIndex, 0);

    auto begin = At(0, {10, 0});
    view->OnBeginDrag(begin);
    auto far = At(-250);
    view->OnDrag(far);
    runtime->StepFrames(1);
    EXPECT_EQ(view->itemGlobalIndexClosest, 1); // 150 units past the edge is within half the view
    EXPECT_EQ(dots->targetIndex, 1);
    EXPECT_EQ(view->itemGlobalIndexTarget, 0); // still dragging
    auto back = At(-150);
    view->OnDrag(back);
    runtime->StepFrames(1);
    EXPECT_EQ(dots->targetIndex, 0);
    runtime->StepSeconds(1);
    view->SetVelocity({});
    view->OnEndDrag(back);
    runtime->StepSeconds(2);
    EXPECT_EQ(view->itemGlobalIndexTarget, 0);
    EXPECT_EQ(dots->targetIndex, 0);
}

TEST_F(Carousel, ATurnOfTheDeviceEndsADragWithoutMovingTheTarget) {
    MakeCarousel({{"autoScrollTime", 0}});
    view->SetCount(5);
    view->RefillCells(1);
    auto begin = At(0, {10, 0});
    view->OnBeginDrag(begin);
    auto moved = At(-150);
    view->OnDrag(moved);
    runtime->StepFrames(2);
    ASSERT_TRUE(view->IsDragging());
    Orlind::App::Orientation::DeviceOrientationManager::ScreenOrientationChanged.Raise(
        Orlind::App::Orientation::DeviceOrientationManager::Simplified::Landscape);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(view->itemGlobalIndexTarget, 1);
    runtime->StepSeconds(2);
    EXPECT_NEAR(TargetLead(), 0, 0.01);
    view->OnEndDrag(moved); // the finger lifts later: the drag is already over
    EXPECT_EQ(view->itemGlobalIndexTarget, 1);
}

TEST_F(Carousel, ADragAcrossTheCarouselScrollsTheParentPage) {
    auto& pageRect = MakeRect("Page", nullptr, {{"sizeDelta", {800, 600}}});
    auto& pageContent =
        MakeRect("Page content", pageRect,
                 {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 2000}}});
    auto& page = Add<ScrollRect>(pageRect, {{"horizontal", false}});
    page.content = Ref<RectTransform>(&pageContent);
    MakeCarousel({{"autoScrollTime", 0}});
    Horizontal().parentScrollRect = Ref<ScrollRect>(&page);
    view->SetCount(5);

    auto begin = At(0, {3, 30});
    view->OnBeginDrag(begin);
    EXPECT_TRUE(Horizontal().routeToParent);
    EXPECT_TRUE(page.IsDragging());
    EXPECT_FALSE(view->IsDragging());
    auto moved = At(-150);
    moved.position.y += 200;
    view->OnDrag(moved);
    EXPECT_NEAR(pageContent.AnchoredPosition().y, 200, 1e-3);
    EXPECT_NEAR(LeadOf(Cells()[0]), 0, 1e-3);
    view->OnEndDrag(moved);
    EXPECT_FALSE(Horizontal().routeToParent);
    EXPECT_FALSE(page.IsDragging());
    EXPECT_EQ(view->itemGlobalIndexTarget, 0);

    auto sideways = At(0, {30, 3});
    view->OnBeginDrag(sideways);
    EXPECT_FALSE(Horizontal().routeToParent);
    EXPECT_TRUE(view->IsDragging());
    EXPECT_FALSE(page.IsDragging());
}

TEST_F(Carousel, OneScreenshotShowsNoDotsAndIgnoresDragsAndSwipes) {
    MakeCarousel();
    view->SetCount(1);
    runtime->StepFrames(2);
    EXPECT_EQ(Cells().size(), 1u);
    EXPECT_EQ(dots->targetSize, 0);
    Drag(-250, 0.1);
    EXPECT_EQ(view->itemGlobalIndexTarget, 0);
    EXPECT_NEAR(LeadOf(Cells()[0]), 0, 1e-3);
    view->SetAutoSwipe(true);
    runtime->StepSeconds(9);
    EXPECT_EQ(view->itemGlobalIndexTarget, 0);
    EXPECT_EQ(Cells().size(), 1u);
}

TEST_F(Carousel, AWrappingCarouselEmptiedByACountOfZeroShowsNoDots) {
    MakeCarousel({{"autoScrollTime", 0}, {"wrapMode", true}});
    view->SetCount(3);
    view->SetCount(0);
    runtime->StepSeconds(1);
    EXPECT_EQ(dots->targetSize, 0);
    Drag(-250, 0.1);
    runtime->StepSeconds(1);
    EXPECT_EQ(dots->targetSize, 0);
}

} // namespace
