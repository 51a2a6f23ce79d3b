/*
 * Sends finger input through the event system and checks which objects receive which events, and
 * in what order. Fingers are moved through Input, and the events arrive when the runtime steps.
 * Probes record the events that reach their object as words in a trace, and buttons add their name
 * to a list of clicks. A test builds its canvases, calls Build and runs one frame before it
 * touches anything. Later parts change the screen or switch input off while fingers are down.
 */
#include "ui/events/EventSystem.hpp"
#include "UiFixture.hpp"
#include "input/Input.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/CanvasScaler.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"

using namespace host;
using uitest::Json;
using uitest::UiTest;

namespace {

// Records the pointer events that reach its object.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin-drag"); }
    // Keeps the whole part of the horizontal movement, so that a trace can tell the movement of
    // one step from the distance since the press.
    void OnDrag(PointerEventData& d) override {
        events.push_back("drag " + std::to_string(static_cast<int>(d.delta.x)));
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end-drag"); }
    std::string Trace() const { return hosttest::Joined(events); }
};

// A subclass that overrides what its base does on a click.
class LoudProbe : public PointerProbe {
public:
    void OnPointerClick(PointerEventData& d) override {
        PointerProbe::OnPointerClick(d);
        events.push_back("loud");
    }
};

class EventSystemTest : public UiTest {
protected:
    RectTransform& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& c = MakeRect(name);
        Add<Canvas>(c, {{"sortingOrder", sortingOrder}});
        Add<GraphicRaycaster>(c);
        return c;
    }
    // A picture of this size centred at (x, y) on its 800 x 600 canvas, with a counting button.
    RectTransform& Picture(const std::string& name, RectTransform& parent, float x, float y, float w, float h) {
        auto& r = MakeRect(
            name, parent,
            {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}});
        Add<Image>(r);
        auto& button = Add<Button>(r);
        // The name is captured by value because the button is clicked long after this call, when a
        // reference to the argument could be dangling.
        button.onClick.Subscribe([this, name] { clicks.push_back(name); });
        return r;
    }
    void Tap(Vector2 p) {
        Input::FingerDown(0, p);
        runtime->Step();
        Input::FingerUp(0, p);
        runtime->Step();
    }
    void SetUp() override {
        UiTest::SetUp();
        builder->Add<EventSystem>(builder->Object("EventSystem"));
    }
    std::vector<std::string> clicks;
};

} // namespace

// Later siblings lie on top of earlier ones. The traces thus depend on the order in which the
// pictures are made.
TEST_F(EventSystemTest, ClicksGoToTheTopmostTargetHonouringCanvasGroups) {
    auto& canvas = MakeCanvas("Canvas");
    Picture("Back", canvas, 400, 300, 800, 600);
    Picture("Front", canvas, 400, 300, 200, 100);
    // A group that lets hits through, over Front.
    auto& glass = MakeRect("Glass", canvas, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    Add<CanvasGroup>(glass, {{"blocksRaycasts", false}});
    Picture("GlassPane", glass, 400, 300, 300, 300);
    // A group that is not interactable: its button blocks the hit but does not click.
    auto& locked = MakeRect("Locked", canvas, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    Add<CanvasGroup>(locked, {{"interactable", false}});
    Picture("LockedButton", locked, 100, 100, 50, 50);
    // A picture that is not a raycast target.
    auto& ghost = Picture("Ghost", canvas, 700, 500, 50, 50);
    ghost.GetObject().GetComponent<Image>()->raycastTarget = false;
    Build();
    runtime->Step();

    // The first tap passes through the glass to Front. The second ends at the locked button and
    // clicks nothing, the third passes the ghost to Back, and the fourth meets only Back: three
    // names from four taps.
    Tap({400, 300});
    Tap({100, 100});
    Tap({700, 500});
    Tap({10, 590});
    EXPECT_EQ(hosttest::Joined(clicks), "Front Back Back");

    // The glass pane also lies at this point but does not appear, so a blocked-off group is left
    // out of the hits and not merely skipped when clicking.
    auto hits = EventSystem::RaycastAll({400, 300});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "Front");
    EXPECT_EQ(hits[1].gameObject->Name(), "Back");
}

TEST_F(EventSystemTest, HigherSortingOrderWinsAcrossCanvases) {
    auto& low = MakeCanvas("Low", 0);
    auto& high = MakeCanvas("High", 5);
    // OnHigh is made before OnLow, so it wins by its canvas's sorting order and not by being the
    // newest picture.
    Picture("OnHigh", high, 400, 300, 100, 100);
    Picture("OnLow", low, 400, 300, 100, 100);
    Build();
    runtime->Step();
    Tap({400, 300});
    EXPECT_EQ(hosttest::Joined(clicks), "OnHigh");
    // Without its raycaster the upper canvas takes no hits, and the tap reaches the one below.
    high.GetObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Tap({400, 300});
    EXPECT_EQ(hosttest::Joined(clicks), "OnHigh OnLow");
}

// Once a press has turned into a drag, its release sends "up" and "end-drag" but no click.
TEST_F(EventSystemTest, DragPastTheThresholdSendsDragEventsAndNoClick) {
    auto& canvas = MakeCanvas("Canvas");
    auto& target = MakeRect("Target", canvas, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    Add<Image>(target);
    auto& probe = Add<LoudProbe>(target);
    Build();
    runtime->Step();

    struct Case {
        const char* name;
        std::vector<float> moves; // x of each move from the press at x = 100
        std::string trace;
    };
    // The distance that counts is measured from the press: 109 is 9 away and still a click, while
    // 112 is 12 away and starts the drag. The numbers in the trace are steps from the last
    // position, 112 - 105 = 7 and 130 - 112 = 18.
    const Case cases[] = {
        {"a tap clicks", {}, "enter down up click loud exit"},
        {"a move within the threshold still clicks", {105, 109}, "enter down up click loud exit"},
        {"a drag past the threshold", {105, 112, 130}, "enter down begin-drag drag 7 drag 18 up end-drag exit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe.events.clear();
        Input::FingerDown(0, {100, 300});
        runtime->Step();
        for (float x : c.moves) {
            Input::FingerMove(0, {x, 300});
            runtime->Step();
        }
        Input::FingerUp(0, {c.moves.empty() ? 100 : c.moves.back(), 300});
        runtime->Step();
        EXPECT_EQ(probe.Trace(), c.trace);
    }
}

TEST_F(EventSystemTest, DisablingTheEventSystemEndsItsPointersWithoutAClick) {
    auto& canvas = MakeCanvas("Canvas");
    auto& target = MakeRect("Target", canvas, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    Add<Image>(target);
    auto& probe = Add<PointerProbe>(target);
    Build();
    runtime->Step();
    Input::FingerDown(0, {100, 100});
    runtime->Step();
    // Kept in a pointer because a disabled event system is no longer the current one, and it has
    // to be enabled again below.
    auto* es = EventSystem::Current();
    ASSERT_NE(es, nullptr);
    es->SetEnabled(false);
    Input::FingerUp(0, {100, 100});
    runtime->Step();
    es->SetEnabled(true);
    Tap({100, 100});
    // The first "up exit" comes from disabling, with no click. The finger lifted meanwhile leaves
    // no event, and the later tap is a complete, fresh sequence.
    EXPECT_EQ(probe.Trace(), "enter down up exit enter down up click exit");
}

TEST_F(EventSystemTest, CanvasScalerAndScreenSpaceGeometry) {
    Device::SetScreen(1600, 1200);
    auto& canvas = MakeCanvas("Canvas");
    Add<CanvasScaler>(
        canvas,
        {{"uiScaleMode", "ScaleWithScreenSize"}, {"referenceResolution", {800, 600}}, {"matchWidthOrHeight", 0.5}});
    auto& corner = Picture("Corner", canvas, 50, 50, 100, 100);
    Build();
    runtime->Step();
    // 1600 / 800 and 1200 / 600 are both 2, so the canvas keeps its 800 x 600 units and each unit
    // covers two pixels.
    EXPECT_FLOAT_EQ(canvas.GetObject().GetComponent<Canvas>()->ScaleFactor(), 2);
    EXPECT_EQ(canvas.Size(), (Vector2{800, 600}));
    auto corners = corner.GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(corners[2], (Vector3{200, 200, 0}));
    // The corner picture reaches 100 units, or 200 pixels: 150 is inside only because of the
    // scale, and 250 is outside.
    Tap({150, 150});
    Tap({250, 150});
    EXPECT_EQ(hosttest::Joined(clicks), "Corner");

    struct Case {
        int w, h;
        CanvasScaler::ScreenMatchMode mode;
        float scale;
    };
    // At 1600 x 600 the width ratio is 2 and the height ratio 1; Expand takes the smaller and
    // Shrink the larger. At 800 x 1200 the ratios are 1 and 2, and a match of 0.5 blends them in
    // powers: the square root of 1 * 2 is 1.4142.
    const Case cases[] = {{1600, 600, CanvasScaler::ScreenMatchMode::Expand, 1},
                          {1600, 600, CanvasScaler::ScreenMatchMode::Shrink, 2},
                          {800, 1200, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.41421356f}};
    auto* scaler = canvas.GetObject().GetComponent<CanvasScaler>();
    for (auto& c : cases) {
        Device::SetScreen(c.w, c.h);
        scaler->screenMatchMode = c.mode;
        runtime->Step();
        EXPECT_NEAR(canvas.GetObject().GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-5);
        EXPECT_NEAR(canvas.Size().x, c.w / c.scale, 1e-3);
    }
}

// A handler that switches input off (as a screen change does while its curtain rises) ends every
// pointer after the event it handles, and nothing more reaches anyone.
TEST_F(EventSystemTest, AHandlerThatTurnsInputOffEndsThePointersSafely) {
    auto& canvas = MakeCanvas("Canvas");
    auto& target = MakeRect("Target", canvas, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    Add<Image>(target);
    auto& probe = Add<PointerProbe>(target);
    auto& button = Add<Button>(target);
    button.onClick.Subscribe([] {
        for (auto* es : FindObjectsByType<EventSystem>())
            es->SetEnabled(false);
    });
    Build();
    runtime->Step();
    Input::FingerDown(0, {100, 100});
    Input::FingerDown(1, {300, 300}); // a second finger, held
    runtime->Step();
    Input::FingerUp(0, {100, 100}); // clicks, which turns input off
    // Queued for the same frame as the click, so it is still waiting when input goes off; no drag
    // may come of it.
    Input::FingerMove(1, {350, 300});
    runtime->Step();
    // The first two pairs are the fingers going down. Finger 0 then ends with "up click exit", and
    // finger 1, still held, gets its "up exit" from the shutdown.
    EXPECT_EQ(probe.Trace(), "enter down enter down up click exit up exit");
    EXPECT_EQ(EventSystem::Current(), nullptr);
    Input::FingerUp(1, {350, 300});
    runtime->Step();
    EXPECT_EQ(probe.Trace(), "enter down enter down up click exit up exit");
}

TEST_F(EventSystemTest, EnterAndExitFollowTheObjectsUnderTheFinger) {
    auto& canvas = MakeCanvas("Canvas");
    auto& outer = MakeRect(
        "Outer", canvas,
        {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {200, 300}}, {"sizeDelta", {400, 600}}});
    Add<Image>(outer);
    auto& outerProbe = Add<PointerProbe>(outer);
    // Covers x 150 to 250 and y 250 to 350, while Outer spans x 0 to 400 over the full height.
    auto& inner = MakeRect("Inner", outer, {{"sizeDelta", {100, 100}}}); // centred on (200, 300)
    Add<Image>(inner);
    auto& innerProbe = Add<PointerProbe>(inner);
    Build();
    runtime->Step();
    std::vector<std::string> log;
    // Clears both probes after each step, so a line holds only what that step caused. The outer
    // trace stands before the slash and the inner one after it.
    auto step = [&](const char* what) {
        runtime->Step();
        log.push_back(std::string(what) + ": " + outerProbe.Trace() + " / " + innerProbe.Trace());
        outerProbe.events.clear();
        innerProbe.events.clear();
    };
    Input::FingerDown(0, {200, 300});
    step("down on inner");
    Input::FingerMove(0, {200, 320});
    step("still inner");
    Input::FingerMove(0, {200, 500});
    step("to outer only");
    Input::FingerMove(0, {600, 500});
    step("off both");
    Input::FingerUp(0, {600, 500});
    step("up");
    std::string all;
    for (auto& line : log)
        all += line + "\n";
    // Entering a child also enters its parent, but the press goes to the child alone. The child
    // keeps receiving the drag after the finger has left it, up to the release. Outer gets its
    // exit only when the finger leaves its own area.
    EXPECT_EQ(all, "down on inner: enter / enter down\n"
                   "still inner:  / begin-drag drag 0\n"
                   "to outer only:  / exit drag 0\n"
                   "off both: exit / drag 400\n"
                   "up:  / up end-drag\n");
}
