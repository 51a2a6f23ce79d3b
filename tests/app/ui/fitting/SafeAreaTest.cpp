// Fitting the interface to the screen: safe-area insets per edge mode, the overflow, the filler, the lazy scaler,
// the aspect-ratio cap and the height constraint.
#include <gtest/gtest.h>

#include <string>

#include "../../../platform/HostTestComponents.hpp"
#include "app/ui/fitting/LazyCanvasScaler.hpp"
#include "app/ui/fitting/SafeAreaFiller.hpp"
#include "app/ui/fitting/SafeAreaPadding.hpp"
#include "app/ui/fitting/ScreenFitting.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutElement.hpp"

using namespace Orlind::App::UI;
using host::ScreenOrientation;
using M = SafeAreaEvaluationMode;
using O = SafeAreaOverflowMode;

namespace {

// Checks how the interface adapts to a screen, first as pure calculations over tables and then as
// components in a running scene. The calculations turn a safe area into edge paddings, a screen
// size into a canvas scale and a set of heights into one. The scene tests change the device's
// screen or safe area, step the runtime and read the resulting rects, since most of the components
// apply a change during a frame. The device's state is shared by the whole process, so the tests
// set the screen they need, and the last one resets it before and after.
bool Logged(const std::string& text) {
    for (const auto& e : host::Log::History())
        if (e.text.find(text) != std::string::npos)
            return true;
    return false;
}

// The edges stand in the order left, bottom, top, right, which is also the order of the values in
// the tables. The tolerance takes up the rounding of fractions such as 1 - 0.95.
void ExpectPaddings(const EdgePaddings& got, const EdgePaddings& want, const std::string& what) {
    EXPECT_NEAR(got.left, want.left, 0.01f) << what;
    EXPECT_NEAR(got.bottom, want.bottom, 0.01f) << what;
    EXPECT_NEAR(got.top, want.top, 0.01f) << what;
    EXPECT_NEAR(got.right, want.right, 0.01f) << what;
}

// An inset is the uncovered fraction of the canvas side: a safe height of 0.95 leaves 0.05 * 2000
// = 100 at the top. Balanced edges take the larger inset of the two opposite sides, so 30 on the
// left and 10 on the right become 30 on both. Influence scales the result: 0.03 * 2000 * 0.5 = 30.
TEST(SafeAreaInsets, EachEdgeModeOverATableOfSafeAreas) {
    const PerEdgeEvaluationModes safe{M::Safe, M::Safe, M::Safe, M::Safe};
    const PerEdgeEvaluationModes balanced{M::SafeBalanced, M::SafeBalanced, M::SafeBalanced, M::SafeBalanced};
    const PerEdgeEvaluationModes zero{M::Zero, M::Zero, M::Zero, M::Zero};
    struct Case {
        const char* what;
        host::Rect relative;
        PerEdgeEvaluationModes modes;
        // With a physical button one side edge in Safe mode loses its padding: the left in
        // LandscapeRight, the right in LandscapeLeft. The opposite edge keeps its inset, and
        // balanced edges are not affected.
        bool physicalButton;
        ScreenOrientation orientation;
        float influence;
        EdgePaddings want; // of a 1000 by 2000 canvas
    } cases[] = {
        {"whole screen", {0, 0, 1, 1}, safe, false, ScreenOrientation::Portrait, 1, {0, 0, 0, 0}},
        {"notch at the top", {0, 0, 1, 0.95f}, safe, false, ScreenOrientation::Portrait, 1, {0, 0, 100, 0}},
        {"notch at the top, balanced",
         {0, 0, 1, 0.95f},
         balanced,
         false,
         ScreenOrientation::Portrait,
         1,
         {0, 100, 100, 0}},
        {"bars at the bottom", {0, 0.03f, 1, 0.97f}, safe, false, ScreenOrientation::Portrait, 1, {0, 60, 0, 0}},
        {"landscape: 3% left, 1% right",
         {0.03f, 0, 0.96f, 1},
         safe,
         false,
         ScreenOrientation::LandscapeLeft,
         1,
         {30, 0, 0, 10}},
        {"landscape, balanced",
         {0.03f, 0, 0.96f, 1},
         balanced,
         false,
         ScreenOrientation::LandscapeLeft,
         1,
         {30, 0, 0, 30}},
        {"landscape right with the physical button: no left padding",
         {0.03f, 0, 0.96f, 1},
         safe,
         true,
         ScreenOrientation::LandscapeRight,
         1,
         {0, 0, 0, 10}},
        {"landscape left with the physical button: no right padding",
         {0.03f, 0, 0.96f, 1},
         safe,
         true,
         ScreenOrientation::LandscapeLeft,
         1,
         {30, 0, 0, 0}},
        {"the physical button spares only Safe edges",
         {0.03f, 0, 0.96f, 1},
         balanced,
         true,
         ScreenOrientation::LandscapeRight,
         1,
         {30, 0, 0, 30}},
        {"zero on every edge", {0.03f, 0.03f, 0.9f, 0.9f}, zero, false, ScreenOrientation::Portrait, 1, {0, 0, 0, 0}},
        {"influence halves", {0, 0.03f, 1, 0.92f}, safe, false, ScreenOrientation::Portrait, 0.5f, {0, 30, 50, 0}},
    };
    for (const auto& c : cases)
        ExpectPaddings(SafeAreaPadding::Evaluate(c.modes, RelativeInsets(c.relative), 1000, 2000, c.influence,
                                                 c.physicalButton, c.orientation),
                       c.want, c.what);
}

// Overflow is a negative padding: the 0.02 on the left of a 1000 wide canvas gives -20. Evaluate
// takes neither a button nor an orientation, so no edge is left out for them. A plain overflow on
// the right gives 0 here because nothing is covered there, while the balanced one takes over the
// 20 from the left.
TEST(SafeAreaInsets, OverflowGrowsOutwardWithoutTheLandscapeException) {
    const host::Rect leftNotch{0.02f, 0, 0.98f, 1};
    struct Case {
        const char* what;
        PerEdgeOverflowModes modes;
        EdgePaddings want;
    } cases[] = {
        {"overflow on the left", {O::Overflow, O::Zero, O::Zero, O::Overflow}, {-20, 0, 0, 0}},
        {"balanced right takes the left inset", {O::Zero, O::Zero, O::Zero, O::OverflowBalanced}, {0, 0, 0, -20}},
        {"zero grows nothing", {O::Zero, O::Zero, O::Zero, O::Zero}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        ExpectPaddings(SafeAreaOverflow::Evaluate(c.modes, RelativeInsets(leftNotch), 1000, 2000, 1), c.want, c.what);
}

TEST(SafeAreaInsets, AScreenOfZeroSizeHasNoCoveredMargins) {
    host::Runtime runtime;
    host::Device::SetScreen(0, 0);
    // A relative area is a quotient by the screen size, so a screen of 0 needs its own answer: the
    // whole screen, which gives insets of 0, and an aspect ratio of 1.
    const host::Rect r = VelmoraUtility::SafeAreaRelative();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.height, 1);
    EXPECT_EQ(AspectRatioAdaptation::AspectRatio(), 1);
}

// The reference is 800 by 600, so a screen of 1600 by 600 has the ratios 2 and 1. Expand takes the
// smaller and Shrink the larger. Match blends from width at 0 to height at 1, and 7 is held at 1.
// The blend is geometric: 3200 by 600 has the ratios 4 and 1, and halfway gives 2, where a plain
// average would give 2.5.
TEST(LazyScaler, ScalePerModeOverATableOfScreens) {
    using Mode = LazyCanvasScaler::ScreenMatchMode;
    struct Case {
        Mode mode;
        host::Vector2 screen;
        float match;
        float want;
    } cases[] = {
        {Mode::MatchWidthOrHeight, {1600, 1200}, 0.5f, 2},
        {Mode::MatchWidthOrHeight, {1600, 600}, 0, 2},
        {Mode::MatchWidthOrHeight, {1600, 600}, 1, 1},
        {Mode::MatchWidthOrHeight, {1600, 600}, 7, 1},
        {Mode::MatchWidthOrHeight, {3200, 600}, 0.5f, 2},
        {Mode::Expand, {1600, 600}, 0, 1},
        {Mode::Shrink, {1600, 600}, 0, 2},
        {Mode::Expand, {400, 600}, 0, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LazyCanvasScaler::ScaleFor(c.mode, c.screen, {800, 600}, c.match), c.want, 1e-4f)
            << static_cast<int>(c.mode) << " " << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Gives the scene tests an upright screen of 1000 by 2000, the same size as the canvas in the
// tables above. At a canvas scale of 1 a unit is a pixel, so rects can be compared with the safe
// area directly.
class Fitting : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host::Device::SetScreen(1000, 2000);
        host::Device::SetScreenOrientation(ScreenOrientation::Portrait);
    }
    // A screen-space canvas with one child stretched over it.
    host::RectTransform& Stretched(host::SceneBuilder& b, const std::string& name) {
        auto& canvas = b.Object("Canvas");
        b.Add<host::RectTransform>(canvas);
        // Kept so that a test can change the canvas scale after the scene objects are made.
        canvasComponent = &b.Add<host::Canvas>(canvas);
        auto& child = b.Object(name, &canvas);
        // Anchors from 0 to 1 with a size delta of 0 make the child exactly as large as the
        // canvas, so any difference seen later comes from the component under test.
        return b.Add<host::RectTransform>(child, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    }
    // Corner 0 is the bottom left and corner 2 the top right; their difference is the size. This
    // holds for rects that are not rotated.
    static host::Rect WorldRect(const host::RectTransform& r) {
        auto c = r.GetWorldCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    host::Canvas* canvasComponent = nullptr;
};

TEST_F(Fitting, PaddingInsetsAStretchedElementAndOverflowGrowsItBack) {
    host::Device::SetSafeArea({0, 60, 1000, 1840}); // bars of 60 below, a notch of 100 above
    host::SceneBuilder b("Fit");
    auto& area = Stretched(b, "SafeArea");
    auto& padding = b.Add<SafeAreaPadding>(area.GetObject());
    // The backdrop is a child of the padded area and stretched over it, so without the overflow it
    // would shrink along with its parent.
    auto& backdropObject = b.Object("Backdrop", &area.GetObject());
    auto& backdrop = b.Add<host::RectTransform>(backdropObject,
                                                {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    auto& overflow = b.Add<SafeAreaOverflow>(backdropObject);
    overflow.portraitOrDefaultPaddings = {O::Overflow, O::Overflow, O::Overflow, O::Overflow};
    b.Build();
    runtime->Step();
    // The safe area runs from 60 to 1900, which gives the inner height of 1840. The backdrop then
    // grows by 60 downward and 100 upward and covers 0 to 2000 again.
    host::Rect inner = WorldRect(area);
    EXPECT_FLOAT_EQ(inner.y, 60);
    EXPECT_FLOAT_EQ(inner.height, 1840);
    EXPECT_FLOAT_EQ(inner.width, 1000);
    host::Rect outer = WorldRect(backdrop);
    EXPECT_FLOAT_EQ(outer.y, 0);
    EXPECT_FLOAT_EQ(outer.height, 2000);
    // While active, the padding marks the size as driven, so that it is known to be set by a
    // component and not by hand.
    EXPECT_TRUE(host::HasAny(area.Driven(), host::DrivenProperties::SizeDeltaY));

    // Disabled, it gives its element back to the anchors.
    padding.SetEnabled(false);
    EXPECT_EQ(area.Driven(), host::DrivenProperties::None);
}

TEST_F(Fitting, FillerReappliesOnlyWhenTheSafeAreaChangesAndNeverAccumulates) {
    host::SceneBuilder b("Fill");
    auto& panel = Stretched(b, "Panel");
    // At scale 2 a canvas unit is two pixels, so a filler that forgot to divide by the scale would
    // give offsets twice too large.
    canvasComponent->SetScaleFactor(2);
    auto& filler = b.Add<SafeAreaFiller>(panel.GetObject());
    b.Build();
    runtime->Step();
    // The number of applications during the start is taken as a base and not fixed; the checks
    // below count from it.
    const int afterStart = filler.AppliedCount();
    EXPECT_EQ(panel.OffsetMax().y, 0); // the whole screen: nothing to fill

    host::Device::SetSafeArea({0, 60, 1000, 1840});
    // Three frames and one change: the filler may apply the area once, not once per frame.
    runtime->StepFrames(3);
    EXPECT_EQ(filler.AppliedCount(), afterStart + 1);
    EXPECT_FLOAT_EQ(panel.OffsetMax().y, 50); // 100 pixels at scale 2
    // The 60 pixels below the safe area become 30 units, negative because the lower edge moves
    // outward.
    EXPECT_FLOAT_EQ(panel.OffsetMin().y, -30);

    // Setting an equal area again is no change, so the count must stay where it was.
    host::Device::SetSafeArea({0, 60, 1000, 1840});
    runtime->StepFrames(2);
    EXPECT_EQ(filler.AppliedCount(), afterStart + 1);
    // The top margin is still 100 pixels. If the filler added to its earlier offsets, the top
    // would now be at 100 instead of 50, and the bottom would keep its -30.
    host::Device::SetSafeArea({0, 0, 1000, 1900});
    runtime->Step();
    EXPECT_FLOAT_EQ(panel.OffsetMax().y, 50);
    EXPECT_FLOAT_EQ(panel.OffsetMin().y, 0);
}

TEST_F(Fitting, FillerWithoutARectLogsAndRemovesItsObject) {
    host::SceneBuilder b("Fill");
    // The object is made without a RectTransform on purpose. One frame is enough for the filler to
    // log the object's name and remove it from the world.
    auto& bare = b.Object("Bare");
    b.Add<SafeAreaFiller>(bare);
    b.Build();
    runtime->Step();
    EXPECT_TRUE(Logged("Cannot apply safe area - no RectTransform found on Bare"));
    EXPECT_EQ(host::World::Current().FindObject("Bare"), nullptr);
}

// The scaler works when it is enabled or after Rescale, and a change of screen alone leaves the
// old scale. The screen sizes used keep the ratio of 800 by 600, so width and height agree and the
// match value does not matter for the expected numbers.
TEST_F(Fitting, LazyScalerScalesWhenEnabledOrAskedAndNotOnAScreenChangeAlone) {
    host::Device::SetScreen(1600, 1200);
    host::SceneBuilder b("Scale");
    auto& canvasObject = b.Object("Canvas");
    b.Add<host::RectTransform>(canvasObject);
    auto& canvas = b.Add<host::Canvas>(canvasObject);
    auto& scaler = b.Add<LazyCanvasScaler>(canvasObject);
    scaler.setMatchWidthOrHeight(0.5f);
    b.Build();
    runtime->Step();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2);

    host::Device::SetScreen(800, 600);
    runtime->StepFrames(2);
    // A fresh calculation would give 800 / 800 = 1, so the remaining 2 shows that the change was
    // not picked up.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2);
    // Rescale asks for a new scale, and the test steps a frame before it reads the result.
    scaler.Rescale();
    runtime->Step();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1);

    // A screen of no size leaves the last scale; disabled, the canvas is back to 1.
    host::Device::SetScreen(1600, 1200);
    scaler.Rescale();
    runtime->Step();
    // The scale is brought to 2 first, so keeping it can be told apart from falling back to 1 or
    // taking a ratio of 0.
    host::Device::SetScreen(0, 0);
    scaler.Rescale();
    runtime->Step();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2);
    scaler.SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1);
    host::Device::SetScreen(1600, 1200);

    // A canvas on a second display scales to that display.
    host::Device::SetExtraDisplays({{3200, 2400}});
    canvas.targetDisplay = 1;
    // Enabling scales at once, without a frame in between. Display 1 is the first extra one, and
    // 3200 / 800 gives 4.
    scaler.SetEnabled(true);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 4);
    canvas.targetDisplay = 2; // no such display: the screen
    // The screen is 1600 by 1200 again, so falling back to it gives 2, which differs from the 4
    // left by the second display.
    scaler.Rescale();
    runtime->Step();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2);

    // The scale divides by the reference, so a component of 0 is replaced by a tiny value that
    // keeps its sign, even that of negative zero.
    scaler.setReferenceResolution({0, -0.0f});
    EXPECT_FLOAT_EQ(scaler.referenceResolution().x, 0.00001f);
    EXPECT_FLOAT_EQ(scaler.referenceResolution().y, -0.00001f);
}

TEST_F(Fitting, AspectRatioCapAndHeightConstraint) {
    // The widest allowed is height times ratio, 400 * 1.5 = 600: 900 is cut to it, and 500 stays
    // because it is already narrower.
    EXPECT_FLOAT_EQ(AspectRatioRestriction::CappedWidth(900, 400, 1.5f), 600);
    EXPECT_FLOAT_EQ(AspectRatioRestriction::CappedWidth(500, 400, 1.5f), 500);

    host::SceneBuilder b("Constrain");
    auto& root = Stretched(b, "Root");
    // The heights 120 and 80 have a different minimum, maximum and sum (80, 120 and 200), and none
    // of them equals the target's own 50.
    auto& a = b.Add<host::RectTransform>(b.Object("A", &root.GetObject()), {{"sizeDelta", {10, 120}}});
    auto& c = b.Add<host::RectTransform>(b.Object("B", &root.GetObject()), {{"sizeDelta", {10, 80}}});
    auto& targetObject = b.Object("Constrained", &root.GetObject());
    auto& target = b.Add<host::RectTransform>(targetObject, {{"sizeDelta", {33, 50}}});
    auto& element = b.Add<host::LayoutElement>(targetObject);
    auto& constrain = b.Add<ConstrainRectTransform>(targetObject);
    constrain.setConstrainHeightMode(ConstrainRectTransform::ConstainMode::Min);
    b.Build();
    runtime->StepFrames(2);
    // With an empty list a minimum has no value to take, so the target keeps its height instead of
    // collapsing to 0.
    EXPECT_FLOAT_EQ(target.SizeDelta().y, 50); // no transforms: nothing changes

    // Set after the scene has already run: the component reads the list again in later frames and
    // does not keep what it found at the start.
    constrain.controllerTransforms = {host::Ref<host::RectTransform>(&a), host::Ref<host::RectTransform>(&c)};
    struct Case {
        ConstrainRectTransform::ConstainMode mode;
        float want;
    } cases[] = {{ConstrainRectTransform::ConstainMode::Min, 80},
                 {ConstrainRectTransform::ConstainMode::Max, 120},
                 {ConstrainRectTransform::ConstainMode::Additive, 200}};
    for (const auto& k : cases) {
        constrain.setConstrainHeightMode(k.mode);
        // The mode is changed while running, and two frames pass before the result is read.
        runtime->StepFrames(2);
        EXPECT_FLOAT_EQ(target.SizeDelta().y, k.want) << static_cast<int>(k.mode);
        // Only the height is constrained; the width of 33 must come through all three modes
        // unchanged.
        EXPECT_FLOAT_EQ(target.SizeDelta().x, 33);
        // The layout element gets the same value as its minimum height, so a parent layout would
        // not squeeze the target below it.
        EXPECT_FLOAT_EQ(element.MinHeight(), k.want);
    }
}

// Without a runtime the screen turns at once.
TEST(DeviceSafeArea, TurnsWithTheScreenAndStaysWithinIt) {
    // The device's state outlives a test, so values set by earlier tests are cleared first.
    host::Device::Reset();
    host::Device::SetScreen(1080, 2340);
    host::Device::SetScreenOrientation(host::ScreenOrientation::Portrait);
    // The area ends at 63 + 2145 = 2208, which leaves the 132 of the notch below the top edge at
    // 2340.
    host::Device::SetSafeArea({0, 63, 1080, 2145}); // bar 63 below, notch 132 above
    host::Device::SetScreenOrientation(host::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(host::Device::ScreenWidth(), 2340);
    // The device's top is on the left now, its bottom on the right.
    EXPECT_EQ(host::Device::SafeArea(), (host::PixelRect{132, 0, 2145, 1080}));
    // Turning back must give exactly the first area: the turn moves the margins from edge to edge
    // and loses nothing.
    host::Device::SetScreenOrientation(host::ScreenOrientation::Portrait);
    EXPECT_EQ(host::Device::SafeArea(), (host::PixelRect{0, 63, 1080, 2145}));

    // An area beyond the screen is cut to it: x rises from -5 to 0, the width falls to 1080, and
    // from 2000 up only 340 of the 900 remain.
    host::Device::SetSafeArea({-5, 2000, 5000, 900});
    EXPECT_EQ(host::Device::SafeArea(), (host::PixelRect{0, 2000, 1080, 340}));
    // The old area starts at 2000, above the new screen of 100. Its start is held at 100 and its
    // height becomes 0, not negative.
    host::Device::SetScreen(100, 100);
    EXPECT_EQ(host::Device::SafeArea(), (host::PixelRect{0, 100, 100, 0}));
    // Leaves the default screen of 1920 by 1080 for whatever runs next, with a safe area that
    // covers all of it.
    host::Device::Reset();
    EXPECT_EQ(host::Device::SafeArea(), (host::PixelRect{0, 0, 1920, 1080}));
}

} // namespace
