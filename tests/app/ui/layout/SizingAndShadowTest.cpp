// Sizing helpers measured on real text, and the drop shadow's vertex stream.
#include "../../../platform/text/DejaVuFaces.hpp"
#include "../../../platform/ui/UiFixture.hpp"
#include "app/ui/layout/DropShadow.hpp"
#include "app/ui/layout/LayoutElementHeightFitter.hpp"
#include "app/ui/layout/TextBoxResizer.hpp"
#include "log/Log.hpp"
#include "render/FontLibrary.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/ContentSizeFitter.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"

using namespace host;
using namespace Orlind::App::Layout;
using uitest::Json;
using uitest::UiTest;

// Copies of the mesh, each further along the distance and wider by the spread, in the shadow's colour with
// its alpha shared out, and then the mesh itself on top.
TEST_F(UiTest, DropShadowAddsFadedSpreadCopiesUnderTheGraphic) {
    auto& r = MakeRect("Badge", nullptr, {{"sizeDelta", {100, 50}}});
    auto& image = Add<Image>(r, {{"color", {1, 0.5, 0, 1}}});
    auto& shadow = Add<DropShadow>(r, {{"iterations", 2},
                                       {"shadowDistance", {4, -4}},
                                       {"shadowSpread", {10, 20}},
                                       {"shadowColor", {0.2, 0.4, 0.6, 0.5}}});
    Build();
    runtime->Step();
    // Four vertices for each of the two copies and four for the graphic make 12. They lie in
    // drawing order: 0 to 3 the first copy, 4 to 7 the second, 8 to 11 the graphic on top.
    const auto& v = image.Vertices();
    ASSERT_EQ(v.size(), 12u);
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153. The alpha of 0.5 rounds to 128 and is divided
    // by the number of copies, so more copies do not make a darker shadow colour.
    const Color32 shade{51, 102, 153, 64}; // 8-bit components; alpha 128 / 2
    const Color32 own{255, 128, 0, 255};
    // The rect's corners, bottom-left first, clockwise.
    const float corners[4][2] = {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].position, (Vector3{corners[k][0], corners[k][1], 0})) << "the first copy sits under it";
        EXPECT_EQ(v[k].color, shade);
        // The second: half the distance and half the spread.
        EXPECT_NEAR(v[4 + k].position.x, 2 + corners[k][0] * 1.05f, 1e-4);
        // The spread works as a percentage about the rect's centre: half of 10 and 20 gives
        // factors of 1.05 and 1.1. With half the distance, (2, -2), the corner (50, 25) lands on
        // (54.5, 25.5).
        EXPECT_NEAR(v[4 + k].position.y, -2 + corners[k][1] * 1.1f, 1e-4);
        EXPECT_EQ(v[4 + k].color, shade);
        EXPECT_EQ(v[8 + k].position, (Vector3{corners[k][0], corners[k][1], 0}));
        EXPECT_EQ(v[8 + k].color, own);
    }
    // The mesh has to be clean here, or the next check could not show that the setter made it
    // dirty.
    EXPECT_FALSE(image.VerticesDirty());
    shadow.SetIterations(3);
    EXPECT_TRUE(image.VerticesDirty()) << "a property marks the graphic's vertices dirty";
    runtime->Step();
    EXPECT_FALSE(image.VerticesDirty()) << "rebuilt in the interface's update";
    // Three copies and the graphic: 4 * 4 = 16. The vertices are fetched anew, since the mesh has
    // been rebuilt since `v` was taken.
    EXPECT_EQ(image.Vertices().size(), 16u);
    EXPECT_EQ(image.Vertices()[0].color.a, 42) << "128 / 3, truncated";
    // With no copies only the graphic's own four vertices remain. There is no Step() before the
    // check, so asking for the vertices is enough to get the current mesh.
    shadow.SetIterations(0);
    EXPECT_EQ(image.Vertices().size(), 4u);
}

TEST_F(UiTest, ADropShadowAskingForEndlessCopiesGetsABoundedNumber) {
    auto& r = MakeRect("Badge", nullptr, {{"sizeDelta", {10, 10}}});
    auto& image = Add<Image>(r);
    LogCapture log;
    // The oversized count comes in through the component's fields, not the setter. It is cut to
    // the maximum and reported as an error, which keeps the mesh at 4 * 65 = 260 vertices.
    auto& shadow = Add<DropShadow>(r, {{"iterations", 2000000000}});
    Build();
    EXPECT_EQ(shadow.Iterations(), DropShadow::MaxIterations);
    // The message spells out the 64, so a change of MaxIterations needs a change here too.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'iterations' must be from 0 to 64")) << log.Dump();
    EXPECT_EQ(image.Vertices().size(), 4u * (DropShadow::MaxIterations + 1));
}

TEST_F(UiTest, VideoAndRectHeightsBecomePreferredHeights) {
    // The screen size is set before anything is built because the video's height comes from it,
    // not from the video's own 100 x 100 rect.
    Device::SetScreen(1920, 1080);
    auto& video = MakeRect("Video", nullptr, {{"sizeDelta", {100, 100}}});
    auto& videoElement = Add<LayoutElement>(video);
    Add<VideoHeightAdjustments>(video);
    auto& card = MakeRect("Card", nullptr, {{"sizeDelta", {100, 100}}});
    auto& cardElement = Add<LayoutElement>(card);
    // The picture has no LayoutElement of its own, so its height of 240 goes to the card's, one
    // level up.
    auto& picture = MakeRect("Picture", card, {{"sizeDelta", {100, 240}}});
    Add<LayoutElementHeightFitter>(picture);
    Build();
    runtime->Step();
    EXPECT_NEAR(videoElement.PreferredHeight(), 1920.0 / 1080.0 * 1365.33, 1e-2);
    // The line above repeats the formula, and this one pins the result: 1.7778 * 1365.33 is about
    // 2427.25.
    EXPECT_NEAR(videoElement.PreferredHeight(), 2427.25f, 0.01f);
    EXPECT_FLOAT_EQ(cardElement.PreferredHeight(), 240) << "the nearest element above takes the picture's height";
}

namespace {

// A 600 x 150 text box: heading, subheading and body in a column on DejaVu Sans.
class TextBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string problems = texttest::CheckPinnedFaces();
        // A fatal failure in SetUp() keeps the test body from running, so the pointers below are
        // not used while still null. The faces are checked first because the tests compare
        // measured text heights.
        ASSERT_TRUE(problems.empty()) << problems;
        FontLibrary::SetFolder(texttest::kFaceFolder);
        auto& canvas = MakeRect("Canvas");
        Add<Canvas>(canvas);
        box = &MakeRect("Box", canvas, {{"sizeDelta", {600, 150}}});
        // The group places the labels in a column but leaves their heights alone. Otherwise it
        // would compete with the heading's fitter and with the resizer.
        Add<VerticalLayoutGroup>(*box, {{"childControlHeight", false}, {"childForceExpandHeight", false}});
        resizer = &Add<TextBoxResizer>(*box);
        heading = &Label("Heading", 48);
        // Only the heading gets a fitter. Its vertical fit is the switch the resizer turns:
        // PreferredSize while the texts fit, Unconstrained once the heading has to shrink.
        fitter = &Add<ContentSizeFitter>(*heading->GetRectTransform(), {{"verticalFit", "PreferredSize"}});
        subheading = &Label("Subheading", 28);
        body = &Label("Body", 20);
        // The labels are wired but the scene is not built yet, so a test can still take one away
        // before Build().
        resizer->h1 = Ref<RichTextLabel>(heading);
        resizer->h2 = Ref<RichTextLabel>(subheading);
        resizer->body = Ref<RichTextLabel>(body);
    }
    RichTextLabel& Label(const std::string& name, float size) {
        auto& r = MakeRect(name, *box, {{"sizeDelta", {600, 60}}});
        return Add<RichTextLabel>(r, {{"fontSize", size}, {"text", name}});
    }
    RectTransform* box = nullptr;
    TextBoxResizer* resizer = nullptr;
    RichTextLabel *heading = nullptr, *subheading = nullptr, *body = nullptr;
    ContentSizeFitter* fitter = nullptr;
};

} // namespace

TEST_F(TextBoxTest, TheHeadingGivesUpWhatTheTextsNeedBeyondTheBox) {
    Build();
    runtime->Step();
    resizer->RecalculateSize();
    EXPECT_EQ(fitter->VerticalFit(), ContentSizeFitter::FitMode::PreferredSize) << "short texts fit";
    // This height is the baseline for the rest of the test: what the heading needs for its own
    // text while nothing is squeezed.
    const float fitted = heading->GetRectTransform()->Size().y;
    EXPECT_GT(fitted, 40);

    body->SetText("Once upon a time a small owl lived in a hollow of the old oak tree at the edge of the wood, "
                  "and every night she watched the lanterns of the village go out one by one, until only the "
                  "moon was left to keep her company on the long walk home through the meadow.");
    runtime->Step();
    // The step before this lets the new body wrap, so the sum uses current text heights. It adds
    // up the texts' bounds, not the labels' rects of 60 each.
    const float total = heading->TextBounds().height + subheading->TextBounds().height + body->TextBounds().height;
    ASSERT_GT(total, 150) << "the body wraps to several lines at 20 points in 600 units";
    resizer->RecalculateSize();
    // The fitter has to let go, or it would set the heading back to its text's height and undo the
    // cut.
    EXPECT_EQ(fitter->VerticalFit(), ContentSizeFitter::FitMode::Unconstrained);
    // The heading alone pays for the overflow and stops at zero. If it were 56 high and the texts
    // 180 in total, 30 would be missing and 26 would remain.
    EXPECT_NEAR(heading->GetRectTransform()->Size().y, std::max(0.0f, fitted - (total - 150)), 1e-3);

    body->SetText("The end.");
    runtime->Step();
    resizer->RecalculateSize();
    // The change works both ways: once the sum drops below 150, the fitter takes over and the
    // heading regains its height within the call, without another step.
    EXPECT_EQ(fitter->VerticalFit(), ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_NEAR(heading->GetRectTransform()->Size().y, fitted, 1e-3) << "the heading fits its text again";
}

TEST_F(TextBoxTest, AMissingLabelIsReportedAndTheOthersStillCount) {
    resizer->h2 = {};
    Build();
    runtime->Step();
    // The capture starts after the scene is built and stepped, so the error can only come from
    // RecalculateSize().
    LogCapture log;
    resizer->RecalculateSize();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing references")) << log.Dump();
    EXPECT_EQ(fitter->VerticalFit(), ContentSizeFitter::FitMode::PreferredSize);
}
