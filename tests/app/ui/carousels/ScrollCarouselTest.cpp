// The paging scroll view: its delayed layout, release decisions on real drags, the glide and the dots.
#include <cmath>
#include <vector>

#include "../../../platform/ui/UiFixture.hpp"
#include "animation/Animator.hpp"
#include "app/ui/carousels/PageDotIndicator.hpp"
#include "app/ui/carousels/ScrollCarousel.hpp"
#include "input/PointerEventData.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/HorizontalLayoutGroup.hpp"

using namespace host;
using namespace Orlind::App::Carousels;
using uitest::UiTest;

namespace {

// The tests call the carousel's drag handlers directly and let runtime steps stand for time. The
// pointers are filled in by Make, so it has to run before the other helpers.
class Carousel : public UiTest {
protected:
    // A 400 x 300 view over `pages` pages, each holding one picture, with a dot row.
    void Make(int pages) {
        auto& canvas = MakeRect("Canvas");
        Add<Canvas>(canvas);
        auto& view = MakeRect("Carousel", canvas, {{"sizeDelta", {400, 300}}});
        // Anchored to both edges with no extra size, the content starts as large as the view; the
        // carousel widens it later through its anchors.
        auto& contentRect =
            MakeRect("Content", view,
                     {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pivot", {0, 0.5}}, {"sizeDelta", {0, 0}}});
        for (int i = 0; i < pages; ++i) {
            auto& page = MakeRect("Page " + std::to_string(i), contentRect);
            pictures.push_back(&MakeRect("Picture", page).GetObject());
        }
        auto& dotsRect = MakeRect("Dots", canvas, {{"sizeDelta", {200, 20}}});
        dots = &Add<PageDotIndicator>(dotsRect);
        // The dot is created inactive because it only serves as the template for the indicator.
        auto& dot = builder->Object("Dot", nullptr, false);
        builder->Add<RectTransform>(dot);
        builder->Add<Animator>(dot);
        builder->Add<CarouselDotController>(dot);
        dots->dotsPrefab = Ref<SceneObject>(&dot);
        carousel = &Add<ScrollCarousel>(view, {{"vertical", false}});
        carousel->content = Ref<RectTransform>(&contentRect);
        carousel->dotIndicator = Ref<PageDotIndicator>(dots);
        Build();
        runtime->StepFrames(2); // the delayed layout
    }
    float Position() { return carousel->HorizontalNormalizedPosition(); }
    PointerEventData At(float x) {
        PointerEventData data;
        data.position = {x, 150};
        return data;
    }
    // Drags by `dx` pixels, holds for `seconds` and releases.
    void Drag(float dx, double seconds) {
        auto begin = At(600);
        carousel->OnBeginDrag(begin);
        auto moved = At(600 + dx);
        carousel->OnDrag(moved);
        // Time passes after the last move, so the pointer is at rest when released: a long hold
        // makes the drag both slow and without speed.
        runtime->StepSeconds(seconds);
        carousel->OnEndDrag(moved);
    }
    std::vector<bool> PicturesShown() {
        std::vector<bool> shown;
        for (auto* p : pictures)
            shown.push_back(p->ActiveSelf());
        return shown;
    }

    ScrollCarousel* carousel = nullptr;
    PageDotIndicator* dots = nullptr;
    std::vector<SceneObject*> pictures;
};

TEST_F(Carousel, OpensAtTheLastPageLaidOutOneViewPerPage) {
    Make(3);
    EXPECT_EQ(carousel->NumberOfPages(), 3);
    EXPECT_EQ(carousel->CurrentPageIndex(), 2);
    EXPECT_EQ(Position(), 1);
    auto* content = carousel->content.Get();
    ASSERT_NE(content->GetObject().GetComponent<HorizontalLayoutGroup>(), nullptr);
    // An anchor of 3 makes the content three views wide, one for each page.
    EXPECT_EQ(content->AnchorMax().x, 3);
    EXPECT_EQ(dots->targetSize, 3);
    // Pictures on pages out of view are switched off, so only the last page has one.
    EXPECT_EQ(PicturesShown(), (std::vector<bool>{false, false, true}));
}

TEST_F(Carousel, AReleaseMovesOnePageWhenQuickOrFarAndOtherwiseGlidesBack) {
    Make(3);
    struct Step {
        float dx;
        double seconds;
        int page;
    };
    // Each step starts on the page where the one before ended, beginning with page 2, so the rows
    // cannot be reordered.
    const Step steps[] = {
        {+10, 0.3, 1},                 // quick: one page back, whatever the travel
        {+10, 1.0, 1},                 // slow, short and still at release: back to where it was
        {-10, 0.3, 2},                 // quick the other way
        {-10, 0.3, 2},                 // never past the last page
        {+300, 1.0, 1},                // slow but far
        {+10, 0.3, 0},  {+10, 0.3, 0}, // never before the first
    };
    for (const auto& s : steps) {
        Drag(s.dx, s.seconds);
        // The target is fixed at the release, before the glide has run; the current page is
        // compared only after it has settled.
        EXPECT_EQ(carousel->NextPageIndex(), s.page) << s.dx << " px after " << s.seconds << " s";
        // This holds even when the target is the page already shown, since the drag moved the
        // content off its place.
        EXPECT_TRUE(carousel->SlideIsChanging());
        runtime->StepSeconds(3);
        EXPECT_FALSE(carousel->SlideIsChanging());
        EXPECT_EQ(carousel->CurrentPageIndex(), s.page);
        // With three pages the positions are 0, 0.5 and 1.
        EXPECT_FLOAT_EQ(Position(), s.page * 0.5f);
    }
}

TEST_F(Carousel, TheNeighbourShowsDuringADragAndTheDotChangesBeforeTheGlideSettles) {
    Make(3);
    auto begin = At(600);
    carousel->OnBeginDrag(begin);
    auto moved = At(610);
    carousel->OnDrag(moved);
    // Ten pixels to the right uncover the edge of page 1, so its picture has to be on before the
    // release.
    EXPECT_EQ(PicturesShown(), (std::vector<bool>{false, true, true}));
    carousel->OnEndDrag(moved);
    // The dot still marks the old page at the release; it follows the glide, not the decision.
    EXPECT_EQ(dots->targetIndex, 2);
    int frames = 0;
    // Stops at the first frame on which the dot changes, or after 300 frames, which are 5 seconds,
    // if it does not.
    while (dots->targetIndex != 1 && frames++ < 300)
        runtime->Step(1.0 / 60);
    ASSERT_EQ(dots->targetIndex, 1);
    EXPECT_TRUE(carousel->SlideIsChanging());
    // Together the two bounds place the change between 0.0005 and 0.2 from the page's position:
    // close to it, but before the glide has settled.
    EXPECT_GT(std::fabs(Position() - 0.5f), 0.0005f);
    EXPECT_LE(std::fabs(Position() - 0.5f), 0.2f);
    runtime->StepSeconds(3);
    EXPECT_EQ(PicturesShown(), (std::vector<bool>{false, true, false}));
}

TEST_F(Carousel, OnePageNeverGlidesAndStaysAtTheStart) {
    Make(1);
    // A single page shows no dots, so the indicator is given 0 and not 1.
    EXPECT_EQ(dots->targetSize, 0);
    Drag(+50, 0.1);
    EXPECT_FALSE(carousel->SlideIsChanging());
    runtime->StepSeconds(2);
    // The position divides by the page count less one, which is zero here, so a NaN or an infinity
    // would show up in this check.
    EXPECT_TRUE(std::isfinite(Position()));
    EXPECT_EQ(carousel->CurrentPageIndex(), 0);
}

} // namespace
