#include "ui/widgets/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "UiFixture.hpp"
#include "input/Input.hpp"
#include "time/Clock.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasUpdate.hpp"
#include "ui/events/EventSystem.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/Scrollbar.hpp"

using namespace host;
using uitest::Json;
using uitest::UiTest;

namespace {

// Takes a drag over from its base: while `locked` it keeps the content where it is and counts the moves.
class LockableScrollRect : public ScrollRect {
public:
    bool locked = false;
    int ignoredMoves = 0;
    void OnDrag(PointerEventData& data) override {
        if (locked)
            ++ignoredMoves;
        else
            ScrollRect::OnDrag(data);
    }
};

// An 800 x 600 overlay canvas with an event system, and a 400 x 300 scroll view centred on it (screen x 200 to
// 600, y 150 to 450) whose content hangs from the view's top-left corner.
class ScrollRectTest : public UiTest {
protected:
    template <class View = ScrollRect>
    View& MakeView(Vector2 contentSize, const Json& fields = Json::object(), Vector2 contentPivot = {0, 1}) {
        builder->Add<EventSystem>(builder->Object("EventSystem"));
        auto& canvas = MakeRect("Canvas");
        Add<Canvas>(canvas);
        Add<GraphicRaycaster>(canvas);
        auto& view = MakeRect("View", canvas,
                              {{"anchorMin", {0, 0}},
                               {"anchorMax", {0, 0}},
                               {"anchoredPosition", {400, 300}},
                               {"sizeDelta", {400, 300}}});
        Add<Image>(view);
        content = &MakeRect("Content", view,
                            {{"anchorMin", {0, 1}},
                             {"anchorMax", {0, 1}},
                             {"pivot", {contentPivot.x, contentPivot.y}},
                             {"sizeDelta", {contentSize.x, contentSize.y}}});
        auto& s = Add<View>(view, fields);
        s.content = Ref<RectTransform>(content);
        s.onValueChanged.Subscribe([this](Vector2 p) { changes.push_back(p); });
        Build();
        runtime->Step();
        return s;
    }
    float X() const { return content->AnchoredPosition().x; }
    float Y() const { return content->AnchoredPosition().y; }
    // One finger from `from` to `to` in `frames` even steps, one a frame, and lifted there when `lift`.
    void Drag(Vector2 from, Vector2 to, int frames, bool lift = true) {
        Input::FingerDown(0, from);
        runtime->Step();
        for (int i = 1; i <= frames; ++i) {
            float f = static_cast<float>(i) / static_cast<float>(frames);
            Input::FingerMove(0, from + (to - from) * f);
            runtime->Step();
        }
        if (lift) {
            Input::FingerUp(0, to);
            runtime->Step();
        }
    }
    RectTransform* content = nullptr;
    std::vector<Vector2> changes;
};

} // namespace

// The normalised position and the content's place determine each other, for content larger than the view,
// of its size and smaller, along both axes; the view is 400 x 300.
TEST_F(ScrollRectTest, NormalisedPositionMatchesTheContentPlaceForEveryContentSize) {
    struct Case {
        const char* what;
        int axis;
        float contentSize, position, anchored;
    } cases[] = {
        {"wider, left edge shown", 0, 800, 0, 0},
        {"wider, half way", 0, 800, 0.5f, -200},
        {"wider, right edge shown", 0, 800, 1, -400},
        {"wider, past the end", 0, 800, 1.25f, -500},
        {"narrower, at the left", 0, 200, 0, 0},
        {"narrower, at the right", 0, 200, 1, 200},
        {"narrower, in the middle", 0, 200, 0.5f, 100},
        {"taller, bottom shown", 1, 600, 0, 300},
        {"taller, top shown", 1, 600, 1, 0},
        {"taller, a quarter up", 1, 600, 0.25f, 225},
        {"shorter, at the bottom", 1, 100, 0, -200},
        {"shorter, at the top", 1, 100, 1, 0},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        Vector2 size{400, 300};
        vec::SetAxis(size, c.axis, c.contentSize);
        auto& view = MakeView(size, {{"movementType", "Unrestricted"}});
        view.SetNormalizedPositionOnAxis(c.position, c.axis);
        EXPECT_NEAR(vec::Axis(content->AnchoredPosition(), c.axis), c.anchored, 1e-3);
        EXPECT_NEAR(vec::Axis(view.NormalizedPosition(), c.axis), c.position, 1e-5);
    }
}

TEST_F(ScrollRectTest, ContentOfTheViewsSizeReadsZeroAtOrPastItsStartAndOneBefore) {
    auto& view = MakeView({400, 300}, {{"movementType", "Unrestricted"}});
    EXPECT_EQ(view.NormalizedPosition().x, 0);
    content->SetAnchoredPosition({-10, 0});
    EXPECT_EQ(view.NormalizedPosition().x, 1);
    content->SetAnchoredPosition({10, 0});
    EXPECT_EQ(view.NormalizedPosition().x, 0);
    view.SetHorizontalNormalizedPosition(0.7f); // nothing to scroll: any position puts it at the start
    EXPECT_EQ(X(), 0);
}

// A pull past the left edge shows less than the finger's travel; after the release the content carries its
// speed on for a moment, then comes back to the edge frame by frame without passing it, and rests there.
TEST_F(ScrollRectTest, AnElasticPullReturnsToTheEdgeAndRests) {
    auto& view = MakeView({1200, 300}, {{"vertical", false}});
    Drag({300, 300}, {400, 300}, 10, false);
    EXPECT_GT(X(), 10);
    EXPECT_LT(X(), 100 - 10) << "the pull is damped";
    Input::FingerUp(0, {400, 300});
    std::vector<float> xs{X()};
    for (int frame = 0; frame < 120; ++frame) {
        runtime->Step();
        if (X() == xs.back())
            break;
        xs.push_back(X());
    }
    EXPECT_NEAR(xs.back(), 0, 1e-4) << "rests at the edge";
    EXPECT_LT(xs.size(), 60u) << "within a second at an elasticity of 0.1";
    size_t peak = std::max_element(xs.begin(), xs.end()) - xs.begin();
    EXPECT_LT(peak, 5u);
    EXPECT_LT(xs[peak + 5], xs[peak] / 2) << "the return is quick";
    for (size_t i = peak + 1; i < xs.size(); ++i) {
        EXPECT_LT(xs[i], xs[i - 1]) << "frame " << i;
        EXPECT_GE(xs[i], -1e-4) << "frame " << i;
    }
    changes.clear();
    runtime->StepFrames(5);
    EXPECT_TRUE(changes.empty()) << "nothing moves once at rest";
    EXPECT_EQ(view.Velocity().x, 0);
}

// A flick coasts on in its direction, slower each frame by the deceleration rate, and stops for good.
TEST_F(ScrollRectTest, AnInertialFlickSlowsByTheDecelerationRateAndStops) {
    auto& view = MakeView({20000, 300}, {{"vertical", false}});
    Drag({500, 300}, {300, 300}, 10, false);
    // The drag begins past the event system's threshold, at the first step of 20 pixels.
    EXPECT_NEAR(X(), -180, 1e-3) << "the content follows the finger";
    Input::FingerUp(0, {300, 300});
    runtime->Step();
    float released = X();
    float v0 = view.Velocity().x;
    EXPECT_LT(v0, -600) << "the drag moved 1200 units a second";
    const float dt = 1.0f / 60;
    float previous = v0, x = X();
    int frames = 0;
    while (view.Velocity().x != 0 && frames < 2000) {
        runtime->Step();
        ++frames;
        float v = view.Velocity().x;
        if (v != 0)
            EXPECT_NEAR(v / previous, std::pow(0.135f, dt), 1e-4) << "frame " << frames;
        EXPECT_LE(X(), x) << "coasts left, frame " << frames;
        previous = v == 0 ? previous : v;
        x = X();
    }
    EXPECT_LT(frames, 2000) << "the coast ends";
    EXPECT_GT(std::abs(previous), 0);
    EXPECT_LT(std::abs(previous), 1 / std::pow(0.135f, dt) + 1e-3f) << "stops once below one unit a second";
    // The travel is the integral of the decaying speed: v0 / ln(1 / 0.135), give or take the frames.
    EXPECT_NEAR(released - X(), -v0 / std::log(1 / 0.135f), std::abs(v0) * 0.05f);
    EXPECT_FALSE(changes.empty());
    runtime->StepFrames(3);
    EXPECT_EQ(X(), x);
}

TEST_F(ScrollRectTest, AClampedViewStopsAtTheEdgeAndAViewWithoutInertiaStopsOnRelease) {
    {
        MakeView({600, 300}, {{"vertical", false}, {"movementType", "Clamped"}});
        Drag({500, 300}, {250, 300}, 5);
        EXPECT_EQ(X(), -200) << "the content's right edge at the view's";
        runtime->StepFrames(30);
        EXPECT_EQ(X(), -200);
        Drag({300, 300}, {600, 300}, 5);
        EXPECT_EQ(X(), 0);
        TearDown();
    }
    SetUp();
    auto& view = MakeView({2000, 300}, {{"vertical", false}, {"inertia", false}});
    Drag({500, 300}, {300, 300}, 5);
    float x = X();
    runtime->StepFrames(10);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(view.Velocity().x, 0);
}

// The value-changed event and the scrollbars follow the content; a scrollbar moved by hand moves the content.
TEST_F(ScrollRectTest, ScrollbarsAndListenersFollowTheContent) {
    builder->Add<EventSystem>(builder->Object("EventSystem"));
    auto& canvas = MakeRect("Canvas");
    Add<Canvas>(canvas);
    auto& view = MakeRect("View", canvas, {{"sizeDelta", {400, 300}}});
    auto& c = MakeRect("Content", view,
                       {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"sizeDelta", {400, 1200}}});
    auto& bars = MakeRect("Bar", view);
    auto& hbar = MakeRect("HBar", view);
    auto& vertical = Add<Scrollbar>(bars);
    auto& horizontal = Add<Scrollbar>(hbar);
    auto& s = Add<ScrollRect>(view, {{"horizontalScrollbarVisibility", "AutoHide"}});
    s.content = Ref<RectTransform>(&c);
    s.verticalScrollbar = Ref<Scrollbar>(&vertical);
    s.horizontalScrollbar = Ref<Scrollbar>(&horizontal);
    s.onValueChanged.Subscribe([this](Vector2 p) { changes.push_back(p); });
    Build();
    runtime->Step();
    EXPECT_NEAR(vertical.Size(), 0.25f, 1e-5);
    EXPECT_NEAR(vertical.Value(), 1, 1e-5);
    EXPECT_FALSE(hbar.GetObject().ActiveSelf()) << "the content fits across: the bar hides";
    changes.clear();
    s.SetVerticalNormalizedPosition(0.5f);
    runtime->Step();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0.5f, 1e-5);
    EXPECT_NEAR(vertical.Value(), 0.5f, 1e-5);
    vertical.SetValue(0);
    EXPECT_NEAR(c.AnchoredPosition().y, 900, 1e-3) << "the bottom shown";
}

// Drags reach the scroll view through the event system; a subclass's override decides what they do.
TEST_F(ScrollRectTest, ASubclassTakesADragOverFromItsBase) {
    auto& view = MakeView<LockableScrollRect>({400, 1200}, {{"horizontal", false}, {"inertia", false}});
    Drag({400, 300}, {400, 400}, 5);
    EXPECT_NEAR(Y(), 80, 1e-3) << "the finger's travel after the first step, where the drag began";
    view.locked = true;
    float y = Y();
    Drag({400, 300}, {400, 400}, 5);
    EXPECT_EQ(Y(), y);
    EXPECT_EQ(view.ignoredMoves, 5);
}

TEST_F(ScrollRectTest, TheMouseWheelScrollsTheViewUnderIt) {
    MakeView({400, 1200}, {{"horizontal", false}, {"scrollSensitivity", 30}});
    Drag({400, 300}, {400, 300}, 1); // the mouse rests over the view
    Input::ScrollWheel({0, -2});     // towards the reader: further down the content
    runtime->Step();
    EXPECT_NEAR(Y(), 60, 1e-3);
    Input::ScrollWheel({0, 1});
    runtime->Step();
    EXPECT_NEAR(Y(), 30, 1e-3);
}

// A forced canvas update runs the layout pass at once, with the callbacks of the elements registered for it.
TEST_F(ScrollRectTest, AForcedCanvasUpdateBringsTheBoundsUpToDate) {
    auto& view = MakeView({400, 600}, {{"horizontal", false}, {"movementType", "Unrestricted"}});
    content->SetSizeDelta({400, 1200});
    CanvasUpdateRegistry::ForceUpdateCanvases();
    view.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 900, 1e-3);
    EXPECT_NEAR(view.ContentBounds().height, 1200, 1e-3);
}
