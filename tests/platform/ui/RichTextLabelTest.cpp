/*
 * Checks the rich text label as text, as a layout element and as a component read from a scene,
 * and image widgets as raycast targets. The fixture pins the font faces and puts up a canvas
 * without a scaler, so one unit is one pixel. Expected measures come from those faces at size 20,
 * where a line is 23.2812 high. Labels are often read right after a change without a frame, so
 * they have to lay themselves out on demand.
 */
#include "ui/widgets/RichTextLabel.hpp"
#include "../text/DejaVuFaces.hpp"
#include "UiFixture.hpp"
#include "log/Log.hpp"
#include "render/FontLibrary.hpp"
#include "ui/Canvas.hpp"
#include "ui/events/EventSystem.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/VectorImage.hpp"

using namespace host;
using uitest::Json;
using uitest::UiTest;

namespace {

// Gives each test a canvas that can be raycast and fonts with known measures.
class RichTextLabelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The expected widths and heights hold for these exact faces, so a mismatch stops the test
        // here instead of failing later on puzzling numbers.
        std::string problems = texttest::CheckPinnedFaces();
        ASSERT_TRUE(problems.empty()) << problems;
        FontLibrary::SetFolder(texttest::kFaceFolder);
        canvas = &MakeRect("Canvas");
        Add<Canvas>(*canvas);
        Add<GraphicRaycaster>(*canvas);
    }
    // A label of this size whose rect's bottom-left corner is at (x, y) on the canvas.
    RichTextLabel& Label(const std::string& name, float x, float y, float w, float h, const Json& fields = {}) {
        auto& r = MakeRect(name, *canvas,
                           {{"anchorMin", {0, 0}},
                            {"anchorMax", {0, 0}},
                            {"pivot", {0, 0}},
                            {"anchoredPosition", {x, y}},
                            {"sizeDelta", {w, h}}});
        Json all = {{"fontSize", 20}};
        // The caller's fields are merged last, so a fontSize given there replaces the default of
        // 20.
        all.update(fields);
        return Add<RichTextLabel>(r, all);
    }
    RectTransform* canvas = nullptr;
};

// Text, size and rectangle are changed in turn, partly through setters and partly by writing the
// public members. Each read afterwards must reflect the change.
TEST_F(RichTextLabelTest, ItLaysOutAgainWhenItsTextOrRectangleChangesAndGivesTheLastCharacterInWorldSpace) {
    auto& label = Label("Title", 100, 50, 120, 100, {{"text", "The quick brown fox"}});
    Build();
    EXPECT_EQ(label.CharacterCount(), 19);
    EXPECT_EQ(label.LineCount(), 2) << "The quick | brown fox";
    // This refers into the label's own text info. Keep its uses before the resize below, since a
    // new layout may replace the elements.
    const auto& last = label.GetTextInfo().characterInfo.back();
    EXPECT_EQ(last.character, U'x');
    // The pivot is at the bottom left, so the rect's top is at y 100. The first baseline lies
    // 18.5645 below it and the second a line height lower, at about 58.154.
    EXPECT_NEAR(last.origin.y, 100 - 18.5645f - 23.2812f, 1e-3) << "the second baseline from the rect's top";
    Vector3 world = label.LocalToWorld(last.bottomRight);
    Vector3 rectWorld = label.GetObject().Position();
    // The canvas neither scales nor turns the label, so the distance in the world equals the local
    // coordinate.
    EXPECT_NEAR(world.x - rectWorld.x, last.bottomRight.x, 1e-3);
    EXPECT_NEAR(world.y - rectWorld.y, last.bottomRight.y, 1e-3);

    label.GetRectTransform()->SetSizeDelta({480, 100});
    EXPECT_EQ(label.LineCount(), 1) << "a wider rectangle, one line";
    label.SetText("<b>Owl</b>");
    // The tags style the text but are not counted as characters.
    EXPECT_EQ(label.CharacterCount(), 3);
    // A plain write to a public member, with no setter to announce it; the label must still notice
    // it at the next read.
    label.fontSize = 40;
    EXPECT_FLOAT_EQ(label.ResolvedFontSize(), 40);
    EXPECT_GT(label.RenderedSize().y, 25) << "laid out at the new size";
    label.text = "";
    EXPECT_EQ(label.CharacterCount(), 0) << "no last character to place anything after";
}

// The height depends on the width the group hands out, so the horizontal half of the pass has to
// come before the label is asked for its preferred height.
TEST_F(RichTextLabelTest, AsALayoutElementItPrefersItsWrappedHeight) {
    auto& column = MakeRect("Column", *canvas, {{"sizeDelta", {120, 400}}});
    // With height expansion on, the label would be stretched over the column's 400 and its
    // preferred height could not be told from its size.
    Add<VerticalLayoutGroup>(
        column, {{"childControlHeight", true}, {"childControlWidth", true}, {"childForceExpandHeight", false}});
    auto& r = MakeRect("Body", column);
    auto& label = Add<RichTextLabel>(r, {{"text", "The quick brown fox jumps over the lazy dog"}, {"fontSize", 20}});
    Build();
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_NEAR(r.Size().x, 120, 1e-3);
    EXPECT_NEAR(r.Size().y, label.PreferredHeight(), 1e-3);
    EXPECT_NEAR(label.PreferredHeight(), 116.4062f, 1e-3) << "five lines of 23.2812";
    EXPECT_NEAR(label.PreferredWidth(), 449.8340f, 1e-3) << "the unwrapped line";

    // 480 is more than the unwrapped width of 449.834, so the text no longer needs to break.
    column.SetSizeDelta({480, 400});
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_NEAR(r.Size().y, 23.2812f, 1e-3) << "one line once it has room";
}

// The rect starts at 10 x 10, too narrow for the word, and has to grow to the text plus its
// margins.
TEST_F(RichTextLabelTest, AnAutoSizeContainerTakesTheTextsSize) {
    auto& label = Label("Chip", 0, 0, 10, 10,
                        {{"text", "Hello"},
                         {"autoSizeTextContainer", true},
                         {"margin", {{"left", 4}, {"top", 2}, {"right", 4}, {"bottom", 2}}}});
    Build();
    label.ForceMeshUpdate();
    // The margins add 4 + 4 to the width and 2 + 2 to the height. The width is compared as greater
    // because the preferred width reaches past the last glyph's ink.
    EXPECT_GT(label.GetRectTransform()->Size().x, 49.5996f + 8) << "past the last glyph's ink";
    EXPECT_NEAR(label.GetRectTransform()->Size().x, label.PreferredWidth(), 1e-3);
    EXPECT_NEAR(label.GetRectTransform()->Size().y, 23.2812f + 4, 1e-3);
    EXPECT_EQ(label.LineCount(), 1);
}

// The styled label shows that names of enum values and nested objects are understood; the second
// one asks for a face that can't be found.
TEST_F(RichTextLabelTest, SceneFieldsAreReadByNameAndAMissingFaceIsWarnedOnce) {
    LogCapture log;
    auto& styled = Label("Styled", 0, 0, 300, 100,
                         {{"text", "Moon"},
                          {"font", {{"asset", "DejaVuSans.ttf"}}},
                          {"fontStyle", "Bold"},
                          {"alignment", "Center"},
                          {"overflowMode", "Ellipsis"},
                          {"enableWordWrapping", false},
                          {"isRightToLeftText", true},
                          {"color", {1, 0, 0, 1}}});
    auto& missing = Label("Missing", 0, 0, 300, 100, {{"text", "Moon"}, {"font", {{"asset", "../DejaVuSans.ttf"}}}});
    Build();
    EXPECT_EQ(styled.alignment, TextAlignmentOptions::Center);
    EXPECT_EQ(styled.overflowMode, TextOverflowModes::Ellipsis);
    EXPECT_TRUE(styled.isRightToLeftText);
    // The scene names the regular face alone; the files for bold and italic are found from it.
    EXPECT_EQ(styled.GetFont()->boldFaceFile, "DejaVuSans-Bold.ttf");
    EXPECT_EQ(styled.GetFont()->italicFaceFile, "DejaVuSans-Oblique.ttf");
    EXPECT_EQ(styled.GetTextInfo().characterInfo[0].style, FontStyles::Bold);
    EXPECT_EQ(styled.GetTextInfo().characterInfo[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(missing.CharacterCount(), 0);
    // Asks for the layout a second time, which must not repeat the warning. The count of 1 covers
    // both labels, so the styled one has to load without any.
    missing.ForceMeshUpdate();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "No font face '../DejaVuSans.ttf' among the fonts in '" + texttest::kFaceFolder + "'."))
        << log.Dump();
}

TEST_F(RichTextLabelTest, RawAndVectorImagesAreRaycastTargets) {
    builder->Add<EventSystem>(builder->Object("EventSystem"));
    // The pivot keeps its default at the centre, so each picture covers 50 units to either side of
    // (x, 300) and the three do not overlap.
    auto place = [&](const std::string& name, float x) -> RectTransform& {
        return MakeRect(
            name, *canvas,
            {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {x, 300}}, {"sizeDelta", {100, 100}}});
    };
    // Shows the middle half of the texture, from 0.25 to 0.75 across. Being half transparent does
    // not stop it from being hit.
    auto& raw = Add<RawImage>(place("Cover", 100), {{"uvRect", {{"x", 0.25}, {"y", 0}, {"width", 0.5}, {"height", 1}}},
                                                    {"color", {1, 1, 1, 0.5}}});
    Add<VectorImage>(place("Star", 300));
    auto& hidden = Add<VectorImage>(place("Hidden", 500), {{"raycastTarget", false}});
    Build();
    runtime->Step();
    EXPECT_EQ(raw.uvRect, (RawImage::UvRect{0.25f, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(raw.GetColor().a, 0.5f);
    // Gives the name of the front hit, or "none" when nothing was hit or the hit has no object.
    auto top = [](Vector2 p) {
        auto hits = EventSystem::RaycastAll(p);
        return hits.empty() || !hits[0].gameObject ? std::string("none") : hits[0].gameObject->Name();
    };
    EXPECT_EQ(top({100, 300}), "Cover");
    EXPECT_EQ(top({300, 300}), "Star");
    EXPECT_EQ(top({500, 300}), "none") << "not a raycast target";
    raw.SetEnabled(false);
    runtime->Step();
    EXPECT_EQ(top({100, 300}), "none") << "a disabled picture is not hit";
    auto texture = std::make_shared<Texture2D>(2, 2, std::vector<uint8_t>(16, 255));
    raw.SetTexture(texture);
    // The image still shares ownership, so the pointer it returns stays usable after this; it is
    // the texture behind it that reports itself as no longer valid.
    texture->Destroy();
    EXPECT_FALSE(raw.GetTexture()->IsValid()) << "a destroyed texture reads as destroyed";
    (void)hidden;
}

} // namespace
