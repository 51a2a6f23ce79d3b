/*
 * Checks how the page camera chooses its view for a screen shape and what that does to its
 * rectangle, position and textures. A view is first worked out in world units between a minimum
 * and a maximum visible area, then turned into pixels on the screen and a normalised camera
 * rectangle, and screen parts outside it become bars. The cases set the screen and the areas
 * before Build. Later changes are made by a new screen size and one Step, by an explicit refit, or
 * by a variation that swaps the areas. Effect cameras and the multipage texture must follow the
 * fitted pixel size.
 */
#include "CameraFixture.hpp"
#include "engine/variations/Variations.hpp"

using namespace CamerasTest;
using Wendle::Engine::PageCameraViewport;
using Wendle::Engine::PinchListener;
using Wendle::Engine::RectValue;

namespace {

// Both areas are 5 units high and centred on the origin, so x is minus half the width. Here 20/3
// divided by 5 gives 4:3; the next one has 80/9 divided by 5, which is 16:9. They equal the
// viewport's defaults, which the refusal test relies on.
constexpr RectValue k43{-10.f / 3.f, -2.5f, 20.f / 3.f, 5.f};
constexpr RectValue k169{-40.f / 9.f, -2.5f, 80.f / 9.f, 5.f};

// Widths such as 20/3 have no exact float value, so sides are compared within 1e-4. The label
// names the table row that failed.
void ExpectRect(host::Rect actual, host::Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-4) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-4) << what;
}

// Each row gives the view in world units, its pixel size and the camera rectangle. For 2400 x 1080
// the ratio 2.22 exceeds 16:9, so the view is 1920 pixels wide, 0.8 of the screen, with a bar of
// 0.1 on each side. In the sliding row a ratio of 2 needs width 6, halfway from 4 to 8, so the
// centre lies halfway from 2 to 3, at 2.5, and x is 2.5 - 3 = -0.5.
TEST_F(CameraTest, TheViewportFitsBetweenTheVisibleAreasWithBarsBeyondThem) {
    struct Case {
        const char* what;
        RectValue min, max;
        int sw, sh;
        host::Rect view;       // world units
        float pixelW, pixelH;  // the view's size on the screen
        host::Rect cameraRect; // normalised
    } cases[] = {
        {"4:3 screen shows the minimum area",
         k43,
         k169,
         1024,
         768,
         {-10.f / 3, -2.5f, 20.f / 3, 5},
         1024,
         768,
         {0, 0, 1, 1}},
        {"16:9 screen shows the maximum area",
         k43,
         k169,
         1920,
         1080,
         {-40.f / 9, -2.5f, 80.f / 9, 5},
         1920,
         1080,
         {0, 0, 1, 1}},
        {"wider than the maximum: bars left and right",
         k43,
         k169,
         2400,
         1080,
         {-40.f / 9, -2.5f, 80.f / 9, 5},
         1920,
         1080,
         {0.1f, 0, 0.8f, 1}},
        {"square screen: bars above and below",
         k43,
         k169,
         1000,
         1000,
         {-10.f / 3, -2.5f, 20.f / 3, 5},
         1000,
         750,
         {0, 0.125f, 1, 0.75f}},
        {"the view slides towards the maximum area's centre",
         {0, 0, 4, 3},
         {-1, 0, 8, 3},
         600,
         300,
         {-0.5f, 0, 6, 3},
         600,
         300,
         {0, 0, 1, 1}},
        {"equal widths: no slide, no division by zero",
         {0, 0, 4, 3},
         {5, 0, 4, 3},
         900,
         300,
         {0, 0, 4, 3},
         400,
         300,
         {5.f / 18, 0, 4.f / 9, 1}},
        {"a maximum narrower than the minimum never shrinks the view",
         {0, 0, 4, 3},
         {1, 0, 2, 3},
         900,
         300,
         {0, 0, 4, 3},
         400,
         300,
         {5.f / 18, 0, 4.f / 9, 1}},
    };
    for (auto& c : cases) {
        host::Device::SetScreen(c.sw, c.sh);
        // A new builder per row gives each case its own scene and camera, while the runtime stays
        // the same.
        builder = std::make_unique<host::SceneBuilder>(c.what);
        auto& viewport = PageCamera();
        viewport.minVisibleArea = c.min;
        viewport.maxVisibleArea = c.max;
        Build();
        // The cast matters: integer division would turn 1024 / 768 into 1.
        host::Rect view = viewport.CalculateViewportRect(static_cast<float>(c.sw) / static_cast<float>(c.sh));
        ExpectRect(view, c.view, c.what);
        host::Vector2 pix =
            viewport.CalculateViewportPixelSize(static_cast<float>(c.sw), static_cast<float>(c.sh), view);
        EXPECT_NEAR(pix.x, c.pixelW, 1e-2) << c.what;
        EXPECT_NEAR(pix.y, c.pixelH, 1e-2) << c.what;
        ExpectRect(viewport.Cam()->NormalizedRect(), c.cameraRect, c.what);
        // An orthographic size is half the visible height, so a view 5 units high needs 2.5.
        EXPECT_NEAR(viewport.Cam()->orthographicSize, c.view.height / 2, 1e-4) << c.what;
        EXPECT_NEAR(viewport.GetObject().Position().x, c.view.center().x, 1e-4) << c.what;
        // Fitting moves the camera across the page and leaves its depth alone.
        EXPECT_FLOAT_EQ(viewport.GetObject().Position().z, -10) << c.what;
    }
}

// At 768 x 1024 the minimum 4:3 area fills the width, so the height is 768 * 3/4 = 576 pixels.
// That is 0.5625 of the screen, with (1 - 0.5625) / 2 = 0.21875 below it.
TEST_F(CameraTest, ARotationRefitsTheCameraAndEveryEffectCameraOnTheNextFrame) {
    auto& viewport = PageCamera();
    auto& filter = builder->Add<EffectProbe>(builder->Object("Filter"));
    auto& effect = builder->Add<EffectProbe>(builder->Object("Effect"));
    viewport.SetFilterGroupCamera(&filter);
    viewport.AddEffectCamera(&effect);
    // Adding the same camera twice must leave one entry, and the filter camera is held apart from
    // this list.
    viewport.AddEffectCamera(&effect);
    EXPECT_EQ(viewport.effectCameras.size(), 1u);
    Build();
    EXPECT_EQ(effect.width, 1024);
    EXPECT_EQ(filter.height, 768);

    // No refit is requested here: the viewport has to notice the new screen during the step.
    host::Device::SetScreen(768, 1024);
    runtime->Step();
    EXPECT_EQ(effect.width, 768);
    EXPECT_EQ(effect.height, 576);
    EXPECT_EQ(filter.width, 768);
    EXPECT_NEAR(effect.rect.y, 0.21875f, 1e-5);
    EXPECT_NEAR(effect.rect.height, 0.5625f, 1e-5);
    EXPECT_FLOAT_EQ(effect.size, 2.5f);
}

// The handle taken first shows whether the texture was kept or replaced. It must survive a refit
// at the same size, die when the size changes, and leave no live texture once multipage mode ends.
TEST_F(CameraTest, AMultipageTextureIsKeptWhileItsSizeIsUnchangedAndReleasedOnLeaving) {
    auto& viewport = PageCamera();
    Listener(nullptr);
    Build();
    viewport.EnableMultipageMode();
    host::RenderTexture shown = viewport.GetTargetTexture();
    ASSERT_TRUE(shown.IsAlive());
    EXPECT_EQ(shown.Width(), 1024);
    EXPECT_EQ(viewport.Cam()->NormalizedRect(), (host::Rect{0, 0, 1, 1}));

    // A page change resets the zoom, which refits every page camera: what shows the texture keeps it.
    PinchListener::ResetZoom();
    viewport.UpdateCamera();
    EXPECT_TRUE(shown.IsAlive());
    EXPECT_EQ(viewport.GetTargetTexture(), shown);

    host::Device::SetScreen(1920, 1080); // a new ratio refits on the next frame
    runtime->Step();
    EXPECT_FALSE(shown.IsAlive());
    host::RenderTexture resized = viewport.GetTargetTexture();
    EXPECT_EQ(resized.Width(), 1920);
    // One live texture means the old one was released and not just dropped from the camera.
    EXPECT_EQ(host::RenderTexture::LiveCount(), 1);

    viewport.DisableMultipageMode();
    EXPECT_FALSE(resized.IsAlive());
    EXPECT_FALSE(viewport.GetTargetTexture().IsAlive());
    EXPECT_EQ(host::RenderTexture::LiveCount(), 0);
}

// On a 1 x 1 screen the 4:3 view is 1 pixel wide and 0.75 high. Both the page texture and the
// effect texture must still get at least one pixel each way.
TEST_F(CameraTest, AViewportThatRoundsToNoPixelsStillGetsOnePixelTextures) {
    host::Device::SetScreen(1, 1);
    auto& viewport = PageCamera();
    auto& effect = builder->Add<EffectProbe>(builder->Object("Effect"));
    viewport.AddEffectCamera(&effect);
    Build();
    viewport.EnableMultipageMode();
    EXPECT_EQ(viewport.GetTargetTexture().Width(), 1);
    EXPECT_EQ(viewport.GetTargetTexture().Height(), 1);
    EXPECT_EQ(effect.width, 1);
    EXPECT_EQ(effect.height, 1);
}

TEST_F(CameraTest, VisibleAreasThatAreNotFinitePositiveRectanglesAreRefused) {
    // The capture starts before Build because the bad area is reported while the scene is built.
    host::LogCapture log;
    auto& viewport = PageCamera();
    viewport.minVisibleArea = {0, 0, std::nanf(""), 5};
    Build();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "the defaults are used"));
    EXPECT_EQ(viewport.minVisibleArea, k43);
    EXPECT_FALSE(viewport.SetAreas({0, 0, 4, 0}, k169));
    // 1e30 is a finite, positive float, so this refusal shows that there is also an upper limit on
    // size. A refused call leaves the areas as they were.
    EXPECT_FALSE(viewport.SetAreas(k43, {0, 0, 1e30f, 5}));
    EXPECT_EQ(viewport.maxVisibleArea, k169);
}

// The screen ratio 2.22 lies between the variant's limits 2 and 2.4, so no bars are needed. With
// the default areas the limit is 16:9, and 1920 of 2400 pixels gives 0.8.
TEST_F(CameraTest, ThePageCameraVariantReplacesBothAreasAndRefitsTheCamera) {
    host::Device::SetScreen(2400, 1080);
    auto& viewport = PageCamera();
    auto& variations = builder->Add<Variations>(viewport.GetObject());
    Variations::PageCameraViewportVariant variant;
    variant.variationTarget = Wendle::Engine::VariationTarget::Small_UltraWide;
    variant.storedData = Wendle::Engine::PageCameraViewportVariationData{{-5, -2.5f, 10, 5}, {-6, -2.5f, 12, 5}};
    variations.camViewportVariants.push_back(variant);
    Build();
    runtime->Step();
    EXPECT_EQ(viewport.minVisibleArea, (RectValue{-5, -2.5f, 10, 5}));
    EXPECT_NEAR(viewport.Cam()->NormalizedRect().width, 1, 1e-5); // 10 / 5 wide at least, 12 / 5 at most
    // The swap back restores the areas and refits at once, with no step in between.
    variations.SwapToDefault();
    EXPECT_EQ(viewport.minVisibleArea, k43);
    EXPECT_NEAR(viewport.Cam()->NormalizedRect().width, 0.8f, 1e-5);
}

} // namespace
