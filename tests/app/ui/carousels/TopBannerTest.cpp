// The top banner's places and slides, its scaler and tap analytics, and the page dots of its pager.
#include <memory>
#include <string>
#include <vector>

#include "../../../platform/ui/UiFixture.hpp"
#include "animation/Animator.hpp"
#include "app/ui/carousels/PageDotIndicator.hpp"
#include "app/ui/carousels/ScrollRectAddon.hpp"
#include "app/ui/carousels/ScrollRectNavigateButton.hpp"
#include "app/ui/carousels/TopBanner.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/TopBannerInteractionEvent.hpp"
#include "time/Clock.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/ScrollRect.hpp"

using namespace host;
using namespace Orlind::App::Carousels;
using uitest::UiTest;
namespace analytics = Wendle::Engine::Analytics;

namespace {

// Stands in for the analytics engine from the moment it is constructed, so a test has to create it
// before the first tap.
class Recorder : public analytics::AnalyticsEngine {
public:
    Recorder() { InstallAsInstance(); }
    std::vector<std::pair<std::string, std::string>> taps;

protected:
    void RegisterEventInternal(const analytics::IAnalyticsEvent& event, std::string_view) override {
        // The cast gives null for other kinds of event, so only banner taps are recorded.
        if (auto* tap = dynamic_cast<const analytics::TopBannerInteractionEvent*>(&event))
            taps.emplace_back(tap->Banner, tap->TargetTitle);
    }
};

// The scene has one scroll view with a pager and dots, a content object whose manager fills it,
// and three inactive templates: a dot, a place and the banners. The manager copies places into the
// content, puts slides in them and tells the pager how many pages to show.
class TopBannerCarousel : public UiTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the calls below already build on it.
        UiTest::SetUp();
        // The width of 1200 matters to the scaler test, which expects a scale of 1200 / 400 = 3.
        Device::SetScreen(1200, 800);
        auto& canvas = MakeRect("Canvas");
        Add<Canvas>(canvas);
        auto& view = MakeRect("TopBannerView", canvas, {{"sizeDelta", {1200, 600}}});
        auto& contentRect =
            MakeRect("Content", view,
                     {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pivot", {0, 0.5}}, {"sizeDelta", {0, 0}}});
        scroll = &Add<ScrollRect>(view, {{"vertical", false}});
        scroll->content = Ref<RectTransform>(&contentRect);
        auto& dotsRect = MakeRect("Dots", canvas, {{"sizeDelta", {200, 20}}});
        dots = &Add<PageDotIndicator>(dotsRect);
        auto& dot = builder->Object("Dot", nullptr, false);
        builder->Add<RectTransform>(dot);
        builder->Add<Animator>(dot);
        builder->Add<CarouselDotController>(dot);
        dots->dotsPrefab = Ref<SceneObject>(&dot);
        pager = &Add<ScrollRectAddon>(view);
        pager->dotIndicator = Ref<PageDotIndicator>(dots);
        // The pager takes its page count from pagesCount and not from the content's children, so
        // unfilled places do not count as pages. The manager raises the number.
        pager->manualDefinedPageCount = true;
        pager->pagesCount = 1;
        manager = &Add<TopBannerContentManager>(contentRect);

        // One place: a frame whose banner holder is followed by its shadow.
        auto& place = builder->Object("Place", nullptr, false);
        builder->Add<RectTransform>(place, {{"sizeDelta", {400, 200}}});
        builder->Add<LayoutElement>(place);
        auto& frame = builder->Object("Frame", &place);
        builder->Add<RectTransform>(frame);
        auto& holder = builder->Object("Holder", &frame);
        auto& holderRect = builder->Add<RectTransform>(holder);
        auto& shadow = builder->Object("Shadow", &frame, false);
        builder->Add<RectTransform>(shadow);
        auto& placeBanner = builder->Add<TopBanner>(frame);
        placeBanner.contentTransform = Ref<RectTransform>(&holderRect);
        manager->carouselPositionPrefab = Ref<SceneObject>(&place);

        // The two banners differ in whether they want the shadow, so a test can see that each
        // place follows its own banner.
        banner = &Banner("spring-stories", "moon-garden", true);
        flatBanner = &Banner("new-this-week", "lantern-walk", false);
        // Comes last, after all the references between the components have been set.
        Build();
    }
    SceneObject& Banner(const std::string& id, const std::string& title, bool shadow) {
        auto& o = builder->Object("Banner " + id, nullptr, false);
        builder->Add<RectTransform>(o);
        builder->Add<Image>(o);
        auto& button = builder->Add<Button>(o);
        auto& b =
            builder->Add<TopBanner>(o, {{"bannerId", id}, {"targetTitleId", title}, {"ShowShadowUnderneath", shadow}});
        b.buttonThatGoesToTitle = Ref<Button>(&button);
        return o;
    }
    size_t ActivePlaces() {
        size_t n = 0;
        // Inactive children are left out, so a place that exists but is not shown does not count.
        for (auto* child : manager->GetObject().Children())
            n += child->ActiveSelf() ? 1 : 0;
        return n;
    }

    ScrollRect* scroll = nullptr;
    PageDotIndicator* dots = nullptr;
    ScrollRectAddon* pager = nullptr;
    TopBannerContentManager* manager = nullptr;
    SceneObject* banner = nullptr;
    SceneObject* flatBanner = nullptr;
};

TEST_F(TopBannerCarousel, SlidesShowOnePageFirstAndAllOnceTheLastPlaceIsFilled) {
    manager->Reset(3);
    ASSERT_EQ(manager->CarouselPlaces().size(), 3u);
    std::vector<int> pages;
    // The same template is added twice; each call fills a place of its own.
    for (auto* b : {banner, flatBanner, banner}) {
        ASSERT_NE(manager->AddSlide(*b), nullptr);
        pages.push_back(pager->pagesCount);
    }
    // The pager stays at one page until the third place is filled and then goes straight to three,
    // so a half-filled carousel cannot be paged.
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(manager->AddSlide(*banner), nullptr); // every place is filled
    EXPECT_EQ(ActivePlaces(), 3u);
    // The content is three views wide, one for each page.
    EXPECT_EQ(manager->GetObject().GetComponent<RectTransform>()->AnchorMax().x, 3);
    std::vector<bool> shadows;
    for (auto& s : manager->Shadows())
        shadows.push_back(s->GetObject().ActiveSelf());
    // The shadow of a place follows the flag of the banner put into it, here on, off, on.
    EXPECT_EQ(shadows, (std::vector<bool>{true, false, true}));
}

TEST_F(TopBannerCarousel, FewerBannersThanPlacesStillShowThemAllAndAResetLeavesNoOldPlaces) {
    manager->Reset(3);
    manager->AddSlide(*banner);
    manager->AddSlide(*flatBanner); // the third banner never arrives
    // With only two of three places filled, the automatic switch to all pages does not happen.
    // This call ends the filling and sets the count to what has arrived.
    manager->FinishSlides();
    EXPECT_EQ(pager->pagesCount, 2);
    EXPECT_EQ(manager->GetObject().ChildCount(), 2u); // the empty place is parked outside the content
    EXPECT_EQ(scroll->GetObject().ChildCount(), 2u);  // the content and that place

    // The reset has to clear two filled places in the content and also the empty one parked under
    // the view.
    manager->Reset(1);
    manager->AddSlide(*banner);
    // The children are counted after a frame, once the old places are gone.
    runtime->Step();
    EXPECT_EQ(manager->GetObject().ChildCount(), 1u);
    EXPECT_EQ(scroll->GetObject().ChildCount(), 1u);
    EXPECT_EQ(pager->pagesCount, 1);
    EXPECT_EQ(pager->CurrentPageIndex(), 0);
    // The pager and the scroll position are back at the start, whatever the earlier page count
    // was.
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 0);
}

TEST_F(TopBannerCarousel, ATapRegistersTheBannerAndItsTitle) {
    // Declared before the slides are made, so that it is already installed when the buttons are
    // pressed.
    Recorder recorder;
    manager->Reset(2);
    // The returned slide carries its own button, and a press has to report the ids of the banner
    // it was made from.
    auto* first = manager->AddSlide(*banner);
    auto* second = manager->AddSlide(*flatBanner);
    first->GetComponent<Button>()->Press();
    second->GetComponent<Button>()->Press();
    EXPECT_EQ(recorder.taps, (std::vector<std::pair<std::string, std::string>>{{"spring-stories", "moon-garden"},
                                                                               {"new-this-week", "lantern-walk"}}));
}

TEST_F(TopBannerCarousel, TheScalerSizesTheFrameAtTheReferenceWidthAndScalesItToTheScreen) {
    manager->Reset(1);
    // The manager's first child is the place and the place's first child is the frame, which is
    // what gets scaled.
    auto& frame = *manager->GetObject().Child(0)->Child(0);
    auto& scaler = frame.AddComponent<TopBannerElementScaler>();
    // A reference width of 400 at ratio 2 gives a frame of 400 x 200. The screen is 1200 wide, so
    // the scale is 3 and the place reserves 200 x 3 = 600 in the layout.
    scaler.Scale(400, 2);
    EXPECT_EQ(frame.GetComponent<RectTransform>()->SizeDelta(), (Vector2{400, 200}));
    EXPECT_FLOAT_EQ(frame.LocalScale().x, 3);
    EXPECT_FLOAT_EQ(frame.LocalScale().y, 3);
    EXPECT_FLOAT_EQ(frame.Parent()->GetComponent<LayoutElement>()->PreferredHeight(), 600);
    // The height is width divided by ratio, so a ratio of 0 would have no usable result; the
    // earlier 600 has to stay.
    scaler.Scale(400, 0); // a broken ratio from the remote settings changes nothing
    EXPECT_FLOAT_EQ(frame.Parent()->GetComponent<LayoutElement>()->PreferredHeight(), 600);
}

TEST_F(TopBannerCarousel, DotsFollowTheAutoAdvanceOnScaledTime) {
    manager->Reset(3);
    for (auto* b : {banner, flatBanner, banner})
        manager->AddSlide(*b);
    pager->autoScrollTime = 2;
    // Switching the pager off and on makes it begin its automatic advance with the interval just
    // set.
    pager->GetObject().SetActive(false);
    pager->GetObject().SetActive(true);
    runtime->Step();
    // isDotActive reads false for the page in view and true for the others, so the single false
    // marks the current page.
    auto activeDot = [&] {
        std::vector<bool> out;
        for (auto* d : dots->GetObject().Children())
            out.push_back(d->GetComponent<CarouselDotController>()->isDotActive());
        return out;
    };
    EXPECT_EQ(activeDot(), (std::vector<bool>{false, true, true}));
    // Just over the interval of 2 s, so exactly one advance happens.
    runtime->StepSeconds(2.1);
    EXPECT_EQ(pager->CurrentPageIndex(), 1);
    // The dots catch up on the frame after the page change.
    runtime->Step();
    EXPECT_EQ(activeDot(), (std::vector<bool>{true, false, true}));
    Clock::SetTimeScale(0.5);
    runtime->StepSeconds(2.1); // only 1.05 s of scaled time
    EXPECT_EQ(pager->CurrentPageIndex(), 1);
    // The second half-speed stretch brings the scaled time to 2.1 s, past the interval. On real
    // time the pager would have moved during the first one.
    runtime->StepSeconds(2.1);
    EXPECT_EQ(pager->CurrentPageIndex(), 2);
    // The scale goes back to 1 so that the next 5 s would be enough for two more advances if the
    // pager did not stop at the end.
    Clock::SetTimeScale(1);
    runtime->StepSeconds(5); // the last page without wrap: the auto-advance ends
    EXPECT_EQ(pager->CurrentPageIndex(), 2);

    dots->SetIndicatorSize(1);
    // The indicator removes its dots on the next frame, not inside the call.
    runtime->Step();
    EXPECT_EQ(dots->GetObject().ChildCount(), 0u); // one page shows no dots
}

TEST_F(TopBannerCarousel, TheNavigateButtonSendsThePagerToTheFarEnd) {
    manager->Reset(3);
    for (auto* b : {banner, flatBanner, banner})
        manager->AddSlide(*b);
    auto& o = World::Current().CreateObject("ToTheEnd");
    // Kept inactive while the components are added and the pager is set, so that they are enabled
    // with the reference in place.
    o.SetActive(false);
    auto& button = o.AddComponent<Button>();
    auto& navigate = o.AddComponent<ScrollRectNavigateButton>();
    navigate.scrollRectAddon = Ref<ScrollRectAddon>(pager);
    o.SetActive(true);
    button.Press();
    EXPECT_TRUE(pager->SlideIsChanging());
    // From page 0 the far end is page 2, and the pager heads there directly, not one page at a
    // time.
    EXPECT_EQ(pager->NextPageViewIndex(), 2);
    runtime->StepSeconds(3);
    EXPECT_FALSE(pager->SlideIsChanging());
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 1);
    button.Press();
    // Now standing at the end, the same button sends the pager back to the start: the far end is
    // the one opposite the current page.
    EXPECT_EQ(pager->NextPageViewIndex(), 0);
}

} // namespace
