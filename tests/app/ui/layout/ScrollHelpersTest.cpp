// The scroll helpers on the host's scroll view, driven by fingers through the event system.
#include "../../../platform/ui/UiFixture.hpp"
#include "app/ui/layout/MatchScrollParentWidth.hpp"
#include "app/ui/layout/ParalaxScroller.hpp"
#include "app/ui/layout/ParentRoutedScrollRect.hpp"
#include "app/ui/layout/ScrollRectRefresh.hpp"
#include "app/ui/layout/ScrollRectStartPosition.hpp"
#include "input/Input.hpp"
#include "log/Log.hpp"
#include "ui/Canvas.hpp"
#include "ui/events/EventSystem.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/widgets/Image.hpp"

using namespace host;
using namespace Orlind::App::Layout;
using uitest::Json;
using uitest::UiTest;

namespace {

// An 800 x 600 overlay canvas with an event system.
class ScrollHelpersTest : public UiTest {
protected:
    // The base fixture runs first because the lines after it rely on its builder. Nothing here
    // calls Build(), so a test can still add objects and fill in references before the scene goes
    // live.
    void SetUp() override {
        UiTest::SetUp();
        builder->Add<EventSystem>(builder->Object("EventSystem"));
        canvas = &MakeRect("Canvas");
        Add<Canvas>(*canvas);
        Add<GraphicRaycaster>(*canvas);
    }
    // A 400 x 300 view centred at (x, y) within `parent`'s rect, with content hanging from its top-left corner.
    template <class View = ScrollRect>
    View& MakeView(const std::string& name, RectTransform& parent, Vector2 centre, Vector2 contentSize,
                   const Json& fields, RectTransform** contentOut) {
        // Both anchors sit on the parent's bottom-left corner, so the centre is measured from
        // there. A centre of {400, 300} on the canvas covers x 200 to 600 and y 150 to 450, which
        // is where the fingers must land.
        auto& view = MakeRect(name, parent,
                              {{"anchorMin", {0, 0}},
                               {"anchorMax", {0, 0}},
                               {"anchoredPosition", {centre.x, centre.y}},
                               {"sizeDelta", {400, 300}}});
        Add<Image>(view);
        // With anchors and pivot in the top-left corner, an anchored y of 0 means the top of the
        // list is showing. Scrolling down the list raises y, and pulling the content below its top
        // makes it negative.
        auto& content = MakeRect(name + " Content", view,
                                 {{"anchorMin", {0, 1}},
                                  {"anchorMax", {0, 1}},
                                  {"pivot", {0, 1}},
                                  {"sizeDelta", {contentSize.x, contentSize.y}}});
        auto& s = Add<View>(view, fields);
        s.content = Ref<RectTransform>(&content);
        *contentOut = &content;
        return s;
    }
    // Each Step() shows the event system one state of the finger: down, then the moves in equal
    // parts, then up. From {500, 300} to {300, 310} in 5 frames each move is (-40, 2), and the
    // last one lands on `to`, so lifting adds no movement.
    void Drag(Vector2 from, Vector2 to, int frames = 5) {
        Input::FingerDown(0, from);
        runtime->Step();
        for (int i = 1; i <= frames; ++i) {
            // The casts matter: an integer i / frames would be 0 until the last frame and turn the
            // drag into one jump.
            Input::FingerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            runtime->Step();
        }
        Input::FingerUp(0, to);
        runtime->Step();
    }
    RectTransform* canvas = nullptr;
};

} // namespace

// A vertical list inside a horizontal pager: a sideways drag on the list turns the pager, an upward one
// scrolls the list; the nested view finds its parent itself and hands it the mouse wheel.
TEST_F(ScrollHelpersTest, NestedViewsHandCrossDragsToTheirParent) {
    for (bool sub : {false, true}) {
        SCOPED_TRACE(sub ? "SubScrollRect" : "ScrollRectNested");
        if (sub) {
            // The second pass needs a fresh canvas and runtime, since the test framework sets the
            // fixture up only once per test. Without this the first pager would still lie under
            // the fingers.
            TearDown();
            SetUp();
        }
        RectTransform *pages = nullptr, *items = nullptr;
        // Without inertia the content stops with the finger, so positions can be compared exactly
        // after a drag.
        const Json inertiaOff = {{"inertia", false}, {"movementType", "Clamped"}};
        auto& pager = MakeView("Pager", *canvas, {400, 300}, {1200, 300}, inertiaOff, &pages);
        pager.vertical = false;
        Json listFields = inertiaOff;
        listFields["horizontal"] = false;
        listFields["scrollSensitivity"] = 10;
        ParentRoutedScrollRect* list;
        // The list fills the first 400 x 300 page of the pager's content, so a finger put on the
        // list is over the pager as well. Either view could take the drag, and its direction has
        // to decide.
        if (sub)
            list = &MakeView<SubScrollRect>("List", *pages, {200, 150}, {400, 1200}, listFields, &items);
        else
            list = &MakeView<ScrollRectNested>("List", *pages, {200, 150}, {400, 1200}, listFields, &items);
        if (!sub)
            list->parentScrollRect = Ref<ScrollRect>(&pager);
        Build();
        runtime->Step();
        EXPECT_EQ(list->parentScrollRect.Get(), &pager);

        // The finger moves 200 sideways and 10 up, so the sideways part wins and the pager takes
        // the drag. Asking for only 100 of the 200 units leaves room for movement spent before the
        // drag begins.
        Drag({500, 300}, {300, 310});
        EXPECT_LT(pages->AnchoredPosition().x, -100) << "the pager turned";
        EXPECT_EQ(items->AnchoredPosition().y, 0) << "the list stayed";
        EXPECT_FALSE(list->routeToParent) << "the end of the drag clears the routing";

        float x = pages->AnchoredPosition().x;
        // Now 200 up against 10 sideways. The list has 1200 - 300 = 900 units to scroll, so
        // clamping does not cut this drag short.
        Drag({400, 200}, {410, 400});
        EXPECT_GT(items->AnchoredPosition().y, 100) << "the list scrolled";
        EXPECT_EQ(pages->AnchoredPosition().x, x) << "the pager stayed";

        float y = items->AnchoredPosition().y;
        // A wheel step of -3 at a scrollSensitivity of 10 moves the content up by 30. The
        // SubScrollRect list must not move at all, while ScrollRectNested scrolls itself.
        Input::ScrollWheel({0, -3});
        runtime->Step();
        if (sub)
            EXPECT_EQ(items->AnchoredPosition().y, y) << "the wheel goes to the parent";
        else
            EXPECT_NEAR(items->AnchoredPosition().y, y + 30, 1e-3) << "the wheel scrolls the nested view";
    }
}

// Pulling the content down past its top by the full pull raises the refresh once for each finger lifted in
// that frame; the scroll view's other listeners keep hearing it.
TEST_F(ScrollHelpersTest, PullToRefreshCountsLiftedFingersAndLeavesOtherListenersInPlace) {
    RectTransform* content = nullptr;
    // Unrestricted movement leaves the content where the test puts it. A mode that holds content
    // within its bounds would work against the offsets of -30 and -60 below.
    auto& view = MakeView("Feed", *canvas, {400, 300}, {400, 1200}, {{"movementType", "Unrestricted"}}, &content);
    auto& view_rect = view.GetObject();
    auto& badgeRect = MakeRect("Back To Top", *canvas, {{"sizeDelta", {40, 40}}});
    auto& badge = Add<Image>(badgeRect);
    auto& show = Add<ConditionalShow>(badgeRect, {{"magnitudeToShow", 10}});
    show.targetScrollRect = Ref<ScrollRect>(&view);
    auto& spinnerRect = MakeRect("Spinner", *view.GetObject().GetComponent<RectTransform>(),
                                 {{"anchoredPosition", {0, 150}}, {"sizeDelta", {40, 40}}});
    auto& spinner = Add<Image>(spinnerRect);
    // The full pull is a share of the view's height: 0.2 of 300 is 60 units.
    auto& refresh = builder->Add<ScrollRectRefresh>(view_rect, {{"maxDragDown", 0.2},
                                                                {"acceptedSprite", {{"asset", "Release.png"}}},
                                                                {"notAcceptedSprite", {{"asset", "Pull.png"}}}});
    refresh.refreshImage = Ref<Image>(&spinner);
    refresh.scrollRect = Ref<ScrollRect>(&view);
    int screenHeard = 0, refreshes = 0;
    // This handler shares the event with the refresh and the badge. Its count shows whether the
    // refresh, when switched off and on, disturbs listeners that are not its own.
    view.onValueChanged.Subscribe([&](Vector2) { ++screenHeard; });
    refresh.onRefresh.Subscribe([&] { ++refreshes; });
    Build();
    runtime->Step();
    EXPECT_FLOAT_EQ(refresh.height, 300);
    EXPECT_FLOAT_EQ(refresh.initialPosition, 150);

    // Half the pull of 60: a half-faded dark spinner.
    content->SetAnchoredPosition({0, -30});
    runtime->Step();
    // 30 of 60 units gives an alpha of 0.5. Below the full pull the colour stays black and the
    // sprite is the not-accepted one.
    EXPECT_NEAR(spinner.GetColor().a, 0.5f, 1e-4);
    EXPECT_EQ(spinner.GetColor().r, 0);
    EXPECT_EQ(spinner.spritePath.path, "Pull.png");
    EXPECT_EQ(refreshes, 0);

    // Two fingers resting outside the feed lift in the frame the full pull is reached.
    Input::FingerDown(1, {20, 20});
    // Both fingers are outside the feed's area, so they start no drag and the content moves only
    // by SetAnchoredPosition(). The step after them puts the touch in an earlier frame than the
    // lift.
    Input::FingerDown(2, {40, 20});
    runtime->Step();
    // The move to the full pull and both lifts are queued before a single Step(), so the refresh
    // meets them in one frame and fires twice.
    content->SetAnchoredPosition({0, -60});
    Input::FingerUp(1, {20, 20});
    Input::FingerUp(2, {40, 20});
    runtime->Step();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(spinner.GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(spinner.spritePath.path, "Release.png");

    // The other listeners: the screen's own handler and the back-to-top badge.
    EXPECT_GE(screenHeard, 2);
    content->SetAnchoredPosition({0, 200});
    runtime->Step();
    EXPECT_TRUE(badge.Enabled()) << "shown once the content moved up past 10";
    // 5 is below the magnitudeToShow of 10, so the badge hides again; at 200 it was shown.
    content->SetAnchoredPosition({0, 5});
    runtime->Step();
    EXPECT_FALSE(badge.Enabled());
    // Enabling the refresh again adds its listener once more, still beside the others.
    refresh.SetEnabled(false);
    refresh.SetEnabled(true);
    screenHeard = 0;
    content->SetAnchoredPosition({0, -60});
    runtime->Step();
    // Exactly one call for one move: the screen's handler was neither dropped nor doubled by the
    // switch. The pull is full again, but without a lifted finger the refresh count stays at 2.
    EXPECT_EQ(screenHeard, 1);
    EXPECT_EQ(refreshes, 2) << "no finger lifted";
}

TEST_F(ScrollHelpersTest, StartPositionParallaxAndSlidingWindow) {
    RectTransform* content = nullptr;
    // The content is larger than the view on both axes, leaving 800 units to scroll across and 600
    // down, so a normalized position of 1 means something on each.
    auto& view = MakeView("Shelf", *canvas, {400, 300}, {1200, 900}, Json::object(), &content);
    auto& start = Add<ScrollRectStartPosition>(*view.GetObject().GetComponent<RectTransform>());
    start.thisScrollRect = Ref<ScrollRect>(&view);
    auto& hills = MakeRect("Hills", *canvas, {{"anchoredPosition", {0, 0}}});
    auto& parallax = Add<ParalaxScroller>(hills, {{"speedRatio", 0.5}});
    parallax.referenceRectTransform = Ref<RectTransform>(content);
    auto& window = builder->Add<SlidingWindow>(builder->Object("World"),
                                               {{"viewProximitySizeOuter", 50}, {"viewProximitySizeInner", 20}});
    Build();
    runtime->Step();
    EXPECT_NEAR(view.NormalizedPosition().x, 1, 1e-5);
    EXPECT_NEAR(view.NormalizedPosition().y, 1, 1e-5);

    // The position is read after the first steps, because the start position has moved the content
    // by then and that shift must not count. Moving the content up 40 then moves the hills down 40
    // * 0.5 = 20.
    Vector2 before = hills.AnchoredPosition();
    content->SetAnchoredPosition(content->AnchoredPosition() + Vector2{0, 40});
    runtime->Step();
    EXPECT_NEAR(hills.AnchoredPosition().y, before.y - 20, 1e-4) << "against the content, at half its pace";

    auto& world = window.GetObject();
    // The window lets its object drift up to 50 - 20 = 30 units. 29 is left alone, and both
    // queries below are asked while it stands there.
    world.SetPosition({3, 29, 0});
    runtime->Step();
    EXPECT_EQ(world.Position().y, 29) << "within 50 - 20";
    EXPECT_TRUE(window.IsInViewProximityWindow(60));
    EXPECT_FALSE(window.IsInView(25.0f));
    // 31 is past the limit of 30. The whole position goes back to the origin, so the x of 3 is
    // cleared along with y.
    world.SetPosition({3, 31, 0});
    runtime->Step();
    EXPECT_EQ(world.Position(), (Vector3{0, 0, 0}));
}

TEST_F(ScrollHelpersTest, AWidthMatcherFollowsItsScrollViewAndWarnsOutsideOne) {
    RectTransform* content = nullptr;
    auto& view = MakeView("Row", *canvas, {400, 300}, {800, 300}, Json::object(), &content);
    auto& card = MakeRect("Card", *content, {{"sizeDelta", {50, 80}}});
    Add<MatchScrollParentWidth>(card);
    auto& stray = MakeRect("Stray", *canvas, {{"sizeDelta", {50, 80}}});
    // The capture starts before the stray's component is added, so the warning is caught whether
    // it comes on adding, building or stepping.
    LogCapture log;
    Add<MatchScrollParentWidth>(stray);
    Build();
    runtime->Step();
    EXPECT_FLOAT_EQ(card.Size().x, 400);
    EXPECT_FLOAT_EQ(card.Size().y, 80);
    view.GetObject().GetComponent<RectTransform>()->SetSizeDelta({500, 300});
    // No Step() follows, so the width is matched within the size change itself: 10 is replaced by
    // the view's new 500 at once. The height of 80 is not touched.
    card.SetSizeDelta({10, 80}); // any change of its own size brings it back
    EXPECT_FLOAT_EQ(card.Size().x, 500);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Object Stray doesn't belong to a scroll rect!")) << log.Dump();
    EXPECT_FLOAT_EQ(stray.Size().x, 50);
}
