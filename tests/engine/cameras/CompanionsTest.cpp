/*
 * Checks the helpers that fit rectangles, cameras and canvases to the screen. The pure
 * calculations are called directly with tables of numbers, while the components are placed in a
 * scene, built and stepped, because they do their fitting as frames run. The page tests share
 * MakePage, which puts a camera and a world space canvas under one page, and each test then adds
 * the component it is about to that canvas. The expected sizes follow from a camera view 5 units
 * high at the whole page.
 */
#include "CameraFixture.hpp"
#include "engine/cameras/CameraUtility.hpp"
#include "engine/cameras/DynamicOrthographicSize.hpp"
#include "engine/cameras/FitCanvasToScreen.hpp"
#include "engine/cameras/RectExtentions.hpp"
#include "engine/cameras/WorldspaceScaler.hpp"
#include "engine/pages/Page.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"

using namespace CamerasTest;
using Wendle::Engine::DynamicOrthographicSize;

namespace {

// Y grows downwards here, so the bottom edge is y + height = 2 + 6 = 8. Without a pivot the
// scaling keeps the centre (3, 5): half of 4 × 6 is 2 × 3, which starts at (2, 3.5). With a pivot
// the corner's distance to that point is scaled, so pivot (0, 0) doubles the corner to (2, 4) and
// the rectangle's own corner as pivot leaves it in place.
TEST(RectExtentionsTest, CornersAndScaling) {
    host::Rect r{1, 2, 4, 6};
    EXPECT_EQ(RectExtentions::TopLeft(r), (host::Vector2{1, 2}));
    EXPECT_EQ(RectExtentions::TopRight(r), (host::Vector2{5, 2}));
    EXPECT_EQ(RectExtentions::BottomLeft(r), (host::Vector2{1, 8}));
    EXPECT_EQ(RectExtentions::BottomRight(r), (host::Vector2{5, 8}));
    EXPECT_EQ(RectExtentions::ScaleBy(r, 0.5f), (host::Rect{2, 3.5f, 2, 3}));
    EXPECT_EQ(RectExtentions::ScaleBy(r, 2, {0, 0}), (host::Rect{2, 4, 8, 12}));
    EXPECT_EQ(RectExtentions::ScaleBy(r, 2, {1, 2}), (host::Rect{1, 2, 8, 12}));
}

// M is the maximum ratio, S the safe one and c the screen's. At c = 2 the picture may fill (16/9)
// / 2 = 8/9 of the width, and the remaining 1/9 is split into two bars of 1/18. At c = 1 it fills
// 1 / (4/3) = 0.75 of the height, with bars of 0.125.
TEST(DynamicOrthographicSizeTest, LetterboxesBetweenTheTwoRatios) {
    struct Case {
        float M, S, c;
        host::Rect rect;
        float size;
    } cases[] = {
        {16.f / 9, 4.f / 3, 4.f / 3, {0, 0, 1, 1}, 5},                 // within the range: the whole screen
        {16.f / 9, 4.f / 3, 2, {1.f / 18, 0, 8.f / 9, 1}, 5},          // wider than the maximum: bars left, right
        {16.f / 9, 4.f / 3, 1, {0, 0.125f, 1, 0.75f}, 5},              // narrower than the safe ratio
        {4.f / 3, 16.f / 9, 1.5f, {0, 0, 1, 1}, 5 * (4.f / 3) / 1.5f}, // reversed: the size grows instead
        {16.f / 9, 4.f / 3, std::nanf(""), {0, 0, 1, 1}, 5},           // no usable screen: left as it is
    };
    for (auto& c : cases) {
        host::Rect r = DynamicOrthographicSize::RectFor(c.M, c.S, c.c);
        EXPECT_NEAR(r.x, c.rect.x, 1e-5) << c.c;
        EXPECT_NEAR(r.y, c.rect.y, 1e-5) << c.c;
        EXPECT_NEAR(r.width, c.rect.width, 1e-5) << c.c;
        EXPECT_NEAR(r.height, c.rect.height, 1e-5) << c.c;
        EXPECT_NEAR(DynamicOrthographicSize::SizeFor(c.M, c.S, c.c, 5), c.size, 1e-5) << c.c;
    }
    EXPECT_EQ(DynamicOrthographicSize::AspectRatio{}.ToString(), "4/3");
}

TEST_F(CameraTest, APositionIsKeptInsideTheCamerasRectangleOnTheScreen) {
    auto& cam = builder->Add<host::Camera>(builder->Object("Camera"));
    // On the 1024 × 768 screen this spans x from 256 to 768, and y from -384 to 1152. The
    // rectangle overhangs the screen vertically, so the y limits are the screen's own 0 and 768.
    cam.SetNormalizedRect({0.25f, -0.5f, 0.5f, 2});
    struct Case {
        host::Vector2 in, out;
    } cases[] = {{{0, 0}, {256, 0}}, {{2000, 300}, {768, 300}}, {{500, 1000}, {500, 768}}};
    for (auto c : cases)
        EXPECT_EQ(Wendle::Engine::CameraUtility::GetPositionInViewportRect(cam, c.in), c.out) << c.in.x;
}

TEST_F(CameraTest, DynamicOrthographicSizeRefitsWhenTheScreenWidthChanges) {
    auto& o = builder->Object("Camera");
    auto& cam = builder->Add<host::Camera>(o);
    // Set before Build, because the component takes its original size from the camera when it
    // starts.
    cam.orthographicSize = 4;
    auto& fit = builder->Add<DynamicOrthographicSize>(o);
    fit.maxAspectRatio = {16, 9};
    Build();
    EXPECT_FLOAT_EQ(fit.originalOrthographicSize, 4);
    EXPECT_EQ(cam.NormalizedRect(), (host::Rect{0, 0, 1, 1}));
    // The new ratio is 8/3, wider than 16/9, so the camera keeps (16/9) / (8/3) = 2/3 of the width
    // from the next frame on.
    host::Device::SetScreen(2048, 768);
    runtime->Step();
    EXPECT_NEAR(cam.NormalizedRect().width, (16.f / 9) / (8.f / 3), 1e-5);
    EXPECT_EQ(fit.screenWidth, 2048);
}

// A page with its camera and a canvas under its content.
class PageCompanionsTest : public CameraTest {
protected:
    // Call it before Build, and again whenever the builder is replaced, since the pointers below
    // refer to the objects made last.
    void MakePage() {
        auto& pageObject = builder->Object("Page");
        page = &builder->Add<Wendle::Engine::Page>(pageObject);
        auto& camObject = builder->Object("Page Camera", &pageObject);
        camObject.SetLocalPosition({0, 0, -10});
        builder->Add<host::Camera>(camObject);
        viewport = &builder->Add<Wendle::Engine::PageCameraViewport>(camObject);
        page->pageCameraViewport = viewport;
        canvasObject = &builder->Object("Canvas", &pageObject);
        canvasRect = &builder->Add<host::RectTransform>(*canvasObject);
        canvas = &builder->Add<host::Canvas>(*canvasObject);
        canvas->renderMode = host::RenderMode::WorldSpace;
    }
    Wendle::Engine::Page* page = nullptr;
    Wendle::Engine::PageCameraViewport* viewport = nullptr;
    host::SceneObject* canvasObject = nullptr;
    host::RectTransform* canvasRect = nullptr;
    host::Canvas* canvas = nullptr;
};

TEST_F(PageCompanionsTest, AWorldspaceScalerSizesItsCanvasToTheVisibleRectangleAndFollowsTheCamera) {
    host::Device::SetScreen(1920, 1080);
    MakePage();
    auto& scaler = builder->Add<Wendle::Engine::WorldspaceScaler>(*canvasObject);
    scaler.canvas = canvas;
    scaler.cam = viewport->Cam();
    scaler.referenceResolusion = 100;
    Build();
    runtime->Step();
    // The view is 5 units high and 5 × 16/9 = 8.8889 wide; the reference resolution of 100
    // multiplies both.
    EXPECT_NEAR(canvasRect->Size().x, 888.8889f, 1e-2);
    EXPECT_NEAR(canvasRect->Size().y, 500, 1e-3);
    viewport->GetObject().SetPosition({1, 2, -10});
    runtime->Step();
    // The canvas takes over the camera's x and y but keeps its own depth of 0.
    EXPECT_EQ(canvasObject->Position(), (host::Vector3{1, 2, 0}));
}

TEST_F(PageCompanionsTest, AWorldspaceScalerNamesWhatIsMissing) {
    struct Case {
        bool canvas, cam, worldSpace;
        const char* message;
    } cases[] = {{false, true, true, "You need to set the targeted canvas"},
                 {true, false, true, "You need to referene this pages camera"},
                 {true, true, false, "Canvas is not in world space."}};
    for (auto& c : cases) {
        host::LogCapture log;
        // Each round needs a fresh scene in which one condition alone is broken, so the logged
        // message can have no other cause. The exception reaches the log and not the test, hence
        // the capture is opened before Build.
        builder = std::make_unique<host::SceneBuilder>(c.message);
        MakePage();
        canvas->renderMode = c.worldSpace ? host::RenderMode::WorldSpace : host::RenderMode::ScreenSpaceOverlay;
        auto& scaler = builder->Add<Wendle::Engine::WorldspaceScaler>(*canvasObject);
        scaler.canvas = c.canvas ? canvas : nullptr;
        scaler.cam = c.cam ? viewport->Cam() : nullptr;
        Build();
        runtime->Step();
        EXPECT_TRUE(log.Contains(host::LogLevel::Exception, c.message)) << log.Dump();
    }
}

TEST_F(PageCompanionsTest, FitCanvasToScreenCoversTheCameraViewAndHoldsStillWhileZoomed) {
    MakePage();
    auto& fit = builder->Add<FitCanvasToScreen>(*canvasObject);
    Build();
    runtime->Step();
    EXPECT_NEAR(canvasRect->Size().x, 20.f / 3, 1e-4);
    EXPECT_NEAR(canvasRect->Size().y, 5, 1e-4);

    // Announces a zoom of 0.5 without any gesture. The view would now be 5 × 0.5 = 2.5 high, which
    // the canvas takes on only once FitWhileZooming is set.
    Wendle::Engine::PinchListener::PinchGestureUpdated.Raise(0.5f, {});
    runtime->Step();
    EXPECT_NEAR(canvasRect->Size().y, 5, 1e-4); // held while zoomed
    fit.FitWhileZooming = true;
    runtime->Step();
    EXPECT_NEAR(canvasRect->Size().y, 2.5f, 1e-4);
}

} // namespace
