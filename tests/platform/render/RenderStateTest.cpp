/*
 * Checks render textures, camera geometry, layer masks and materials against a screen of fixed
 * size. Render textures are handles to pooled slots, and much of the code here is about telling a
 * live handle from one whose texture was released. Cameras and materials hold such handles, so a
 * release made elsewhere shows up in them. The camera tests take their numbers from the 1000 x 500
 * screen set before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "render/Camera.hpp"
#include "render/Layers.hpp"
#include "render/Material.hpp"
#include "render/RenderTexture.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

using namespace host;

namespace {

class RenderStateTest : public ::testing::Test {
protected:
    // The screen is twice as wide as high, so a camera that fills it has an aspect of 2.
    void SetUp() override { Device::SetScreen(1000, 500); }
    // The size is half the height of the view in world units: 5 shows 10 units from bottom to top.
    Camera& MakeCamera(Vector3 at, float size) {
        auto& o = builder.Object("Camera");
        o.SetLocalPosition(at);
        auto& cam = builder.Add<Camera>(o);
        cam.orthographicSize = size;
        return cam;
    }
    // Declared before the builder, so the runtime exists when the builder is made and outlives it.
    Runtime runtime;
    SceneBuilder builder{"Render"};
};

TEST_F(RenderStateTest, TextureSidesRoundToNearestWithHalvesToEvenAndStayWithinBounds) {
    const float inf = std::numeric_limits<float>::infinity();
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, while 3.5 gives 4. 0.5 would round
    // to 0 and is raised to 1, the smallest side. Negative, NaN and infinite values also give 1;
    // only a finite value that is too large is cut to MaxSide.
    struct Case {
        float pixels;
        int side;
    } cases[] = {{0.f, 1},
                 {0.4f, 1},
                 {0.5f, 1},
                 {1.5f, 2},
                 {2.5f, 2},
                 {3.5f, 4},
                 {99.49f, 99},
                 {-7.f, 1},
                 {std::nanf(""), 1},
                 {inf, 1},
                 {1e12f, RenderTexture::MaxSide}};
    for (auto c : cases)
        EXPECT_EQ(RenderTexture::RoundSide(c.pixels), c.side) << c.pixels;
}

TEST_F(RenderStateTest, AReleasedTemporaryReadsAsReleasedThroughEveryOldHandleEvenWhenItsSlotIsReused) {
    RenderTexture first = RenderTexture::GetTemporary(64, 32);
    // A second handle to the same texture, used below to see the release from the side that did
    // not ask for it.
    RenderTexture copy = first;
    EXPECT_EQ(first.Width(), 64);
    EXPECT_EQ(first.Height(), 32);
    EXPECT_EQ(first.DepthBits(), 24);
    EXPECT_TRUE(first.IsTemporary());

    RenderTexture::ReleaseTemporary(first);
    EXPECT_FALSE(copy.IsAlive());
    EXPECT_THROW((void)copy.Width(), StaleRenderTextureError);
    // The released texture waits in the pool, so the next request for the same size can take it.
    EXPECT_EQ(RenderTexture::PooledCount(), 1);

    RenderTexture again = RenderTexture::GetTemporary(64, 32);
    EXPECT_EQ(again.Slot(), copy.Slot()); // the pool hands the slot out again...
    EXPECT_TRUE(again.IsAlive());
    EXPECT_FALSE(copy.IsAlive()); // ...but not to the old handles
    EXPECT_NE(again, copy);
    // If this release went by the slot alone, it would free the texture that now belongs to
    // "again".
    RenderTexture::ReleaseTemporary(copy); // a second release through a stale handle does nothing
    EXPECT_TRUE(again.IsAlive());

    // The pooled 64 x 32 texture is in use again and the width differs, so this request needs a
    // slot of its own.
    RenderTexture other = RenderTexture::GetTemporary(65, 32);
    EXPECT_NE(other.Slot(), again.Slot());
    EXPECT_EQ(RenderTexture::LiveCount(), 2);
    // A handle that was never given a texture behaves like a stale one: reading it throws.
    EXPECT_THROW((void)RenderTexture().Height(), StaleRenderTextureError);
}

TEST_F(RenderStateTest, CameraRectanglesFollowTheScreenOrItsTargetTexture) {
    Camera& cam = MakeCamera({0, 0, -10}, 5);
    cam.SetNormalizedRect({0.25f, 0, 0.5f, 1});
    // On the 1000 x 500 screen, x = 0.25 * 1000 = 250 and the width is 0.5 * 1000 = 500. With the
    // full height of 500 the aspect is 1.
    EXPECT_EQ(cam.PixelRect(), (Rect{250, 0, 500, 500}));
    EXPECT_FLOAT_EQ(cam.Aspect(), 1);

    cam.targetTexture = RenderTexture::GetTemporary(200, 100);
    cam.SetNormalizedRect({0, 0, 1, 1});
    EXPECT_EQ(cam.PixelRect(), (Rect{0, 0, 200, 100}));
    EXPECT_FLOAT_EQ(cam.Aspect(), 2);
    // The camera keeps its handle after this; the rectangle is worked out when asked for, so it
    // notices the release.
    RenderTexture::ReleaseTemporary(cam.targetTexture);
    EXPECT_EQ(cam.PixelRect(), (Rect{0, 0, 1000, 500})); // a released target falls back to the screen
}

TEST_F(RenderStateTest, ViewAndScreenPointsMapThroughTheOrthographicView) {
    Camera& cam = MakeCamera({3, 4, -10}, 5);
    // Half the height is 5 and the aspect is 2, so half the width is 10 and the corners lie 10 and
    // 5 units from the camera at (3, 4). The depth of 10 is measured from the camera, so z = -10 +
    // 10 = 0.
    Vector3 bl = cam.ViewportToWorldPoint({0, 0, 10});
    Vector3 tr = cam.ViewportToWorldPoint({1, 1, 10});
    EXPECT_NEAR(bl.x, 3 - 10, 1e-4);
    EXPECT_NEAR(bl.y, 4 - 5, 1e-4);
    EXPECT_NEAR(tr.x, 3 + 10, 1e-4);
    EXPECT_NEAR(tr.y, 4 + 5, 1e-4);
    EXPECT_NEAR(bl.z, 0, 1e-4);
    // 500 pixels show 10 units, which makes 50 pixels a unit. The point lies 2 units right of the
    // camera, so it is 100 pixels right of the screen's centre at (500, 250).
    Vector3 screen = cam.WorldToScreenPoint({5, 4, 0});
    EXPECT_NEAR(screen.x, 500 + 2 * 50, 1e-3);
    EXPECT_NEAR(screen.y, 250, 1e-3);
}

TEST_F(RenderStateTest, CullingMasksAreBuiltFromNamedLayers) {
    Camera& cam = MakeCamera({}, 5);
    EXPECT_TRUE(cam.ShowsLayer("Image Effects"));
    cam.SetLayerShown("Image Effects 2", false);
    EXPECT_FALSE(cam.ShowsLayer("Image Effects 2"));
    EXPECT_TRUE(cam.ShowsLayer("Image Effects 1"));
    EXPECT_FALSE(cam.ShowsLayer("No Such Layer"));
    // An unknown layer name is ignored here, as it is in GetMask below, where "nothing" adds no
    // bit to those of the two known layers.
    cam.SetLayerShown("No Such Layer", true);
    EXPECT_EQ(Layers::GetMask({"Default", "UI", "nothing"}), 0b11u);
    EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("Image Effects 8")), "Image Effects 8");
    EXPECT_EQ(Layers::LayerToName(31), "");
}

TEST_F(RenderStateTest, AMaterialKeepsItsShaderNameAndSeesItsTextureReleased) {
    auto material = Material::ForShader("Hidden/Page Composite");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->ShaderName(), "Hidden/Page Composite");
    material->mainTexture = RenderTexture::GetTemporary(8, 8);
    // The texture is released through this copy of the handle, and the material's own handle must
    // notice. An empty shader name, below, gives no material at all.
    RenderTexture held = material->mainTexture;
    RenderTexture::ReleaseTemporary(held);
    EXPECT_FALSE(material->mainTexture.IsAlive());
    EXPECT_EQ(Material::ForShader(""), nullptr);
}

} // namespace
