/*
 * Checks that canvases seen through a camera are laid out and hit in the right place. A test
 * builds a camera, a canvas with a raycaster, an event system and one button, runs a frame, and
 * then taps at screen positions and looks for clicks. Expected positions follow from the
 * orthographic size, which is half the height of the view, and from the 800 x 600 screen.
 */
#include "UiFixture.hpp"
#include "input/Input.hpp"
#include "render/Camera.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransformUtility.hpp"
#include "ui/events/EventSystem.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"

using namespace host;
using uitest::Json;
using uitest::UiTest;

namespace {
class CameraCanvasTest : public UiTest {
protected:
    Camera& MakeCamera(Vector3 at, float size) {
        auto& o = builder->Object("Camera");
        o.SetLocalPosition(at);
        return builder->Add<Camera>(o, {{"orthographicSize", size}});
    }
    Button& Target(RectTransform& canvas, Json fields) {
        auto& r = MakeRect("Target", canvas, fields);
        Add<Image>(r);
        auto& b = Add<Button>(r);
        b.onClick.Subscribe([this] { ++clicks; });
        return b;
    }
    // Press and release go in separate frames. A changed count, not a raised flag, tells whether
    // this tap clicked, so taps can follow one another.
    bool Tap(Vector2 p) {
        int before = clicks;
        Input::FingerDown(0, p);
        runtime->Step();
        Input::FingerUp(0, p);
        runtime->Step();
        return clicks > before;
    }
    int clicks = 0;
};
} // namespace

TEST_F(CameraCanvasTest, AScreenSpaceCanvasWithACameraFillsItsViewAtThePlaneDistance) {
    auto& cam = MakeCamera({10, 20, -10}, 3);
    auto& canvas = MakeRect("Canvas");
    Add<Canvas>(canvas, {{"renderMode", "ScreenSpaceCamera"}, {"worldCamera", RefTo(&cam)}, {"planeDistance", 100}});
    Add<GraphicRaycaster>(canvas);
    builder->Add<EventSystem>(builder->Object("EventSystem"));
    Target(canvas, {{"sizeDelta", {100, 100}}});
    Build();
    runtime->Step();

    // Size 3 on a 4:3 screen shows 8 x 6 units around (10, 20): x from 6 to 14 and y from 17 to
    // 23. The plane lies 100 in front of the camera's z of -10, at 90.
    auto corners = canvas.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 6, 1e-4);
    EXPECT_NEAR(corners[0].y, 17, 1e-4);
    EXPECT_NEAR(corners[2].x, 14, 1e-4);
    EXPECT_NEAR(corners[2].y, 23, 1e-4);
    EXPECT_NEAR(corners[0].z, 90, 1e-4);
    EXPECT_TRUE(Tap({400, 300}));
    // The target covers 100 x 100 pixels around the centre, x 350 to 450 and y 250 to 350, so this
    // tap is just inside and the next one just outside.
    EXPECT_TRUE(Tap({445, 340}));
    EXPECT_FALSE(Tap({460, 300}));
}

TEST_F(CameraCanvasTest, AWorldSpaceCanvasIsHitThroughItsCamera) {
    auto& cam = MakeCamera({0, 0, -10}, 3); // 100 pixels a unit on the 600-pixel-high screen
    auto& canvas = MakeRect("Canvas", nullptr, {{"sizeDelta", {4, 3}}});
    Add<Canvas>(canvas, {{"renderMode", "WorldSpace"}, {"worldCamera", RefTo(&cam)}});
    Add<GraphicRaycaster>(canvas);
    builder->Add<EventSystem>(builder->Object("EventSystem"));
    Target(canvas, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    Build();
    runtime->Step();

    EXPECT_EQ(canvas.Size(), (Vector2{4, 3})); // not driven by the screen
    EXPECT_TRUE(Tap({400, 300}));
    // The canvas covers x 200 to 600 and y 150 to 450 on the screen. This point is 150 and 120
    // pixels from the centre, which is (1.5, 1.2) in canvas units.
    EXPECT_TRUE(Tap({550, 420}));
    EXPECT_FALSE(Tap({650, 300}));
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas, {550, 420}, &cam);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 1.5f, 1e-4);
    EXPECT_NEAR(local->y, 1.2f, 1e-4);
    // A canvas behind the camera is not hit.
    cam.GetObject().SetLocalPosition({0, 0, 10});
    EXPECT_FALSE(Tap({400, 300}));
}
