#include "../HostTestComponents.hpp"
#include "device/Device.hpp"
#include "input/ColliderInputDispatcher.hpp"
#include "input/ColliderMouseHandler.hpp"
#include "input/EventInterfaces.hpp"
#include "input/Input.hpp"
#include "input/PointerHitTest.hpp"
#include "physics2d/BoxCollider2D.hpp"
#include "physics2d/CircleCollider2D.hpp"
#include "render/Camera.hpp"
#include "render/Layers.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/widgets/Image.hpp"

using namespace host;

namespace {

std::vector<std::string>& Deliveries() {
    static std::vector<std::string> d;
    return d;
}

// Writes "NAME pointer-down" and the like for what reaches its object.
class TouchProbe : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IColliderMouseHandler {
public:
    void OnPointerDown(PointerEventData& d) override { Add("down", d.pointerId); }
    void OnPointerUp(PointerEventData& d) override { Add("up", d.pointerId); }
    void OnMouseDown() override { Deliveries().push_back(Name() + " mouse-down"); }
    void OnMouseUp() override { Deliveries().push_back(Name() + " mouse-up"); }

private:
    void Add(const char* what, int finger) {
        Deliveries().push_back(Name() + " " + what + (finger ? " " + std::to_string(finger) : std::string()));
    }
};

// Takes only the collider's mouse events.
class MouseProbe : public Component, public IColliderMouseHandler {
public:
    void OnMouseDown() override { Deliveries().push_back(Name() + " mouse-down"); }
    void OnMouseUp() override { Deliveries().push_back(Name() + " mouse-up"); }
};

// Takes the collider's mouse events and its drags.
class DragProbe : public Component, public IColliderMouseHandler, public IColliderMouseDragHandler {
public:
    void OnMouseDown() override { Deliveries().push_back(Name() + " mouse-down"); }
    void OnMouseDrag() override { Deliveries().push_back(Name() + " drag"); }
    void OnMouseUp() override { Deliveries().push_back(Name() + " mouse-up"); }
};

// Two page scenes on an 800 x 600 screen, each with a dispatcher and a camera of size 5 at (0, 0, -10)
// (60 pixels a unit, the origin at the screen's centre), and the colliders the tests add.
class ColliderRoutingTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Deliveries().clear();
        Device::SetScreen(800, 600);
    }
    SceneBuilder& Page(const std::string& name, const Json& camera = Json::object()) {
        pages.push_back(std::make_unique<SceneBuilder>(name));
        auto& b = *pages.back();
        b.Add<ColliderInputDispatcher>(b.Object(name + " Input"));
        auto& cam = b.Object(name + " Camera");
        cam.SetLocalPosition({0, 0, -10});
        b.Add<Camera>(cam, camera);
        return b;
    }
    template <class Probe = TouchProbe>
    SceneObject& Box(SceneBuilder& b, const std::string& name, Vector3 at, Vector2 size = {2, 2}) {
        auto& o = b.Object(name);
        o.SetLocalPosition(at);
        b.Add<BoxCollider2D>(o, {{"size", {size.x, size.y}}});
        b.Add<Probe>(o);
        return o;
    }
    void Tap(Vector2 p, int finger = 0) {
        Input::FingerDown(finger, p);
        runtime->Step();
        Input::FingerUp(finger, p);
        runtime->Step();
    }
    std::string Delivered() {
        auto text = hosttest::Joined(Deliveries());
        Deliveries().clear();
        return text;
    }
    std::vector<std::unique_ptr<SceneBuilder>> pages;
};

TEST_F(ColliderRoutingTest, ATouchReachesTheTopmostColliderUnderItThroughItsCamera) {
    // The camera covers the middle three quarters of the screen's width (bars at the sides).
    auto& b = Page("Meadow", {{"rectPosition", {0.125, 0}}, {"rectSize", {0.75, 1}}});
    Box(b, "Far", {0, 0, 2}, {4, 4});
    Box(b, "Near", {1, 0, -1});
    Box(b, "Wide", {0, -4, 0}, {20, 1});
    b.Build();
    struct Case {
        Vector2 screen;
        const char* delivered;
    } cases[] = {
        {{400, 300}, "Near down Near up"}, // both cover it: the nearer to the camera
        {{310, 300}, "Far down Far up"},   // only the far one
        {{400, 60}, "Wide down Wide up"},
        {{650, 60}, "Wide down Wide up"},
        {{720, 60}, ""}, // on the bar beside the camera: nothing, though the collider reaches there
        {{400, 500}, ""},
    };
    for (auto& c : cases) {
        Tap(c.screen);
        EXPECT_EQ(Delivered(), c.delivered) << c.screen.x << ", " << c.screen.y;
    }
}

TEST_F(ColliderRoutingTest, AnInterfaceObjectUnderTheTouchTakesItFromTheColliders) {
    auto& b = Page("Meadow");
    Box(b, "Frog", {0, 0, 0});
    auto& canvas = b.Object("Canvas");
    b.Add<RectTransform>(canvas);
    b.Add<Canvas>(canvas);
    b.Add<GraphicRaycaster>(canvas);
    auto& button = b.Object("Menu Button", &canvas);
    b.Add<RectTransform>(
        button,
        {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {400, 300}}, {"sizeDelta", {40, 40}}});
    b.Add<Image>(button);
    b.Build();
    Tap({400, 300});
    EXPECT_EQ(Delivered(), "");
    Tap({430, 300}); // beside the button, still on the frog
    EXPECT_EQ(Delivered(), "Frog down Frog up");
}

TEST_F(ColliderRoutingTest, EachTouchIsDeliveredOnceToEachComponentOfItsObject) {
    auto& b = Page("Meadow");
    auto& frog = Box(b, "Frog", {0, 0, 0});
    b.Add<CircleCollider2D>(frog, {{"radius", 1}}); // a second collider on the same object
    b.Add<MouseProbe>(frog);
    b.Build();
    Tap({400, 300});
    EXPECT_EQ(Delivered(), "Frog down Frog mouse-down Frog up Frog mouse-up");

    // A second finger gets pointer events; the mouse events are the first touch's alone.
    Input::FingerDown(0, {100, 100});
    runtime->Step();
    Tap({400, 300}, 1);
    EXPECT_EQ(Delivered(), "Frog down 1 Frog up 1");
    Input::FingerUp(0, {100, 100});
    runtime->Step();
}

TEST_F(ColliderRoutingTest, TheZoomAndPanOfTheCameraMoveWhatATouchHits) {
    auto& b = Page("Meadow");
    Box(b, "Lantern", {2, 1, 0}, {0.4f, 0.4f});
    b.Build();
    auto& camera = *Obj("Meadow Camera").GetComponent<Camera>();
    EXPECT_EQ(PointerHitTest::ScreenPointOf(Obj("Lantern")), (Vector2{520, 360}));
    // Zoomed in twice (120 pixels a unit) and panned one unit right.
    camera.orthographicSize = 2.5f;
    Obj("Meadow Camera").SetLocalPosition({1, 0, -10});
    Tap({520, 360});
    EXPECT_EQ(Delivered(), "");
    Tap({520, 420});
    EXPECT_EQ(Delivered(), "Lantern down Lantern up");
    EXPECT_EQ(PointerHitTest::ScreenPointOf(Obj("Lantern")), (Vector2{520, 420}));
}

TEST_F(ColliderRoutingTest, ASwitchedOffDispatcherDeliversNothingAndReleasesItsPresses) {
    auto& meadow = Page("Meadow");
    Box(meadow, "Frog", {0, 0, 0});
    meadow.Build();
    auto& input = *Obj("Meadow Input").GetComponent<ColliderInputDispatcher>();

    input.SetEnabled(false);
    Tap({400, 300});
    EXPECT_EQ(Delivered(), "");

    input.SetEnabled(true);
    Input::FingerDown(0, {400, 300});
    runtime->Step();
    input.SetEnabled(false); // a page drag locks the page's input while the finger is down
    EXPECT_EQ(Delivered(), "Frog down Frog up");
    Input::FingerUp(0, {400, 300});
    runtime->Step();
    EXPECT_EQ(Delivered(), "");

    // A page without a dispatcher of its own gets no touches.
    input.SetEnabled(true);
    SceneBuilder other("Pond");
    Box(other, "Duck", {3, 0, 0});
    other.Build();
    Tap({580, 300});
    EXPECT_EQ(Delivered(), "");
}

TEST_F(ColliderRoutingTest, AFirstTouchPressedOnAColliderDragsItEveryFrameUntilItsRelease) {
    auto& b = Page("Meadow");
    Box<DragProbe>(b, "Kite", {0, 0, 0});
    b.Build();
    Input::FingerDown(0, {400, 300});
    runtime->Step();
    EXPECT_EQ(Delivered(), "Kite mouse-down");
    runtime->Step(); // held still: a drag all the same
    Input::FingerMove(0, {700, 500});
    runtime->Step();
    EXPECT_EQ(Delivered(), "Kite drag Kite drag");
    // A second finger on it is no mouse: it neither presses nor drags.
    Input::FingerDown(1, {410, 300});
    runtime->Step();
    EXPECT_EQ(Delivered(), "Kite drag");
    Input::FingerUp(0, {700, 500});
    runtime->Step();
    EXPECT_EQ(Delivered(), "Kite mouse-up");
    Input::FingerUp(1, {410, 300});
    runtime->Step();
    runtime->Step();
    EXPECT_EQ(Delivered(), "");
}

TEST_F(ColliderRoutingTest, TheMainCameraIsTheFirstEnabledCameraTaggedAsMain) {
    auto& b = Page("Meadow");
    auto& other = b.Object("Other Camera");
    b.Add<Camera>(other);
    b.Build();
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& tagged = hosttest::ObjectNamed("Meadow Camera");
    tagged.SetTag(Camera::MainCameraTag);
    EXPECT_EQ(Camera::Main(), tagged.GetComponent<Camera>());
    tagged.GetComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace

// Layer 2 is the one pointer hit tests pass over: its artwork and its interface objects let a touch through
// to what lies below them.
TEST_F(ColliderRoutingTest, ObjectsOnTheIgnoreRaycastLayerLetTouchesThrough) {
    auto& b = Page("Meadow");
    Box(b, "Pond", {0, 0, 2}, {4, 4});
    Box(b, "Frog", {0, 0, 0}).SetLayer(Layers::IgnoreRaycast);
    auto& canvas = b.Object("Canvas");
    b.Add<RectTransform>(canvas);
    b.Add<Canvas>(canvas);
    b.Add<GraphicRaycaster>(canvas);
    auto& caption = b.Object("Caption", &canvas);
    b.Add<RectTransform>(
        caption,
        {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {400, 300}}, {"sizeDelta", {40, 40}}});
    b.Add<Image>(caption);
    b.Build();
    Tap({400, 300});
    EXPECT_EQ(Delivered(), "") << "the caption is on the default layer";
    caption.SetLayer(Layers::IgnoreRaycast);
    Tap({400, 300});
    EXPECT_EQ(Delivered(), "Pond down Pond up");
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(Layers::NameToLayer("Image Effects"), 3);
}
