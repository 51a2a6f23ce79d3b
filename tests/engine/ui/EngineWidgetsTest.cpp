// The engine's interface widgets: style sheets, styled labels, text-sized and paged layout, the paged scroll
// view.
#include <stdexcept>

#include "../../platform/text/DejaVuFaces.hpp"
#include "../../platform/ui/UiFixture.hpp"
#include "engine/ui/CustomLayoutElement.hpp"
#include "engine/ui/PagedLayoutGroup.hpp"
#include "engine/ui/PagedScrollRect.hpp"
#include "engine/ui/StyleSheet.hpp"
#include "engine/ui/StyledElement.hpp"
#include "log/Log.hpp"
#include "render/FontLibrary.hpp"
#include "render/Layers.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"
#include "ui/widgets/RichTextLabel.hpp"

using namespace host;
using namespace Wendle::Engine;
using uitest::Json;
using uitest::UiTest;

namespace {

using Style = StyleSheet::Style;

// hasValue follows from the text: Tag("b") has no value and is written as a bare <b>, without an
// equals sign or unit. The check reads s.value because the parameter has been moved from by then.
Style Tag(std::string tag, std::string value = {}, Style::ValueType type = Style::ValueType::Number,
          std::string unit = "px") {
    Style s;
    s.tag = std::move(tag);
    s.value = std::move(value);
    s.hasValue = !s.value.empty();
    s.valueType = type;
    s.unit = std::move(unit);
    return s;
}

} // namespace

// Tags open in order and close in the same order, not nested: stored sheets are written so.
TEST(StyleSheet, TagsAreWrittenAsStoredSheetsExpect) {
    // The unit is written for Number values only. The colour and font cases also carry the
    // helper's default "px", yet their expected tags end right after the value.
    struct Case {
        Style style;
        const char* opening;
    } cases[] = {
        {Tag("b"), "<b>"},
        {Tag("size", "20"), "<size=20px>"},
        {Tag("size", "150", Style::ValueType::Number, "%"), "<size=150%>"},
        {Tag("line-height", "1.5", Style::ValueType::Number, "em"), "<line-height=1.5em>"},
        {Tag("color", "#FF8800", Style::ValueType::Color), "<color=#FF8800>"},
        {Tag("font", "Rounded", Style::ValueType::Text), "<font=Rounded>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.style.GetOpeningTag(), c.opening);
        EXPECT_EQ(c.style.GetClosingTag(), "</" + c.style.tag + ">");
    }
    StyleSheet sheet{{Tag("b"), Tag("size", "20")}};
    EXPECT_EQ(sheet.ApplyStyles("Hi"), "<b><size=20px>Hi</b></size>");
    EXPECT_EQ(StyleSheet{}.ApplyStyles("Hi"), "Hi");

    EXPECT_EQ(Style::Unit::Count(), 3);
    EXPECT_EQ(Style::Unit::Get(1), "%");
    EXPECT_EQ(Style::Unit::GetIndex("em"), 2);
    // An unknown unit has to throw instead of returning an index such as -1. If nothing is thrown,
    // FAIL ends the test, so the message check in the handler cannot be skipped unnoticed.
    try {
        Style::Unit::GetIndex("pt");
        FAIL() << "pt is not a unit";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unit not found.");
    }
}

namespace {

// Every test starts from a canvas with no children and a font folder whose faces have been checked
// first, because the height tests depend on the metrics of those faces. A failed check is fatal in
// SetUp, so the test body does not run. Tests add their rectangles under the canvas and then call
// Build().
class EngineWidgetsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string problems = texttest::CheckPinnedFaces();
        ASSERT_TRUE(problems.empty()) << problems;
        FontLibrary::SetFolder(texttest::kFaceFolder);
        canvas = &MakeRect("Canvas");
        Add<Canvas>(*canvas);
    }
    RectTransform* canvas = nullptr;
};

} // namespace

TEST_F(EngineWidgetsTest, AStyledElementJoinsItsStringsAndLetsTouchesPassItsInlineObjects) {
    auto& r = MakeRect("Caption", *canvas, {{"sizeDelta", {400, 100}}});
    auto& label = Add<RichTextLabel>(r);
    auto& link = MakeRect("Link", r);
    // The first style gives neither value nor hasValue and becomes a bare tag. The second must set
    // hasValue itself, since nothing here derives it as Tag() does. It names no unit, and the
    // expected "20px" shows which one is the default.
    auto& styled = Add<StyledElement>(r, Json::parse(R"({
        "seperateWithNewLine": true,
        "styledStrings": [
            {"text": "The Owl", "styleSheet": {"styles": [{"tag": "b"}]}},
            {"text": "A night walk",
             "styleSheet": {"styles": [{"tag": "size", "value": "20", "hasValue": true, "valueType": "Number"}]}}]})"));
    Build();
    EXPECT_EQ(label.text, "<b>The Owl</b>\n<size=20px>A night walk</size>");
    EXPECT_EQ(link.GetObject().Layer(), Layers::IgnoreRaycast);
    EXPECT_EQ(label.LineCount(), 2);
    // Sheets are compared by content: the one passed in is a new object that shares nothing with
    // the element's own. The sheet with tag "i" shows that a different tag is enough to fail the
    // match.
    EXPECT_TRUE(styled.HasStyleSheet(StyleSheet{{Tag("b")}}));
    EXPECT_FALSE(styled.HasStyleSheet(StyleSheet{{Tag("i")}}));
}

// A column of a picture sized by its width and a paragraph sized by its text, measured on DejaVu Sans.
TEST_F(EngineWidgetsTest, PreferredHeightsFollowTheWidthOrTheText) {
    auto& column = MakeRect("Column", *canvas, {{"sizeDelta", {300, 1000}}});
    // The group sets each child's height to its preferred one, so the authored heights of 10 do
    // not survive. Forced expansion is off, otherwise the unused part of the 1000 units would be
    // shared out and the exact heights below would not hold.
    Add<VerticalLayoutGroup>(column, {{"childControlHeight", true}, {"childForceExpandHeight", false}});
    auto& picture = MakeRect("Picture", column, {{"sizeDelta", {300, 10}}});
    auto& aspect = Add<CustomLayoutElement>(picture, {{"aspectRatio", 0.5}});
    auto& paragraph = MakeRect("Paragraph", column, {{"sizeDelta", {300, 10}}});
    auto& text = Add<RichTextLabel>(paragraph, {{"fontSize", 20}, {"text", "Moon"}});
    Add<TextPreferredSize>(paragraph);
    Build();
    runtime->Step();
    // The ratio is height over width: 300 * 0.5 = 150.
    EXPECT_FLOAT_EQ(picture.Size().y, 150);
    const float oneLine = paragraph.Size().y;
    EXPECT_NEAR(oneLine, text.PreferredHeight(), 1e-3);
    EXPECT_GT(oneLine, 15);
    text.SetText("The moon rose over the garden and every flower opened to greet it, one petal at a time.");
    runtime->Step();
    EXPECT_GT(paragraph.Size().y, oneLine * 2) << "the text wraps in 300 units";
    EXPECT_NEAR(paragraph.Size().y, text.PreferredHeight(), 1e-3);
    // A negative ratio switches the width rule off, so the stored height of 40 counts instead of
    // 150.
    aspect.aspectRatio = -1;
    aspect.SetPreferredHeight(40);
    runtime->Step();
    EXPECT_FLOAT_EQ(picture.Size().y, 40) << "without a ratio: the stored height";
}

namespace {

// A paged group of height 100 in a window of the same size, with children of these heights.
class PagedTest : public EngineWidgetsTest {
protected:
    // The group's anchors stretch over the window with no size of its own, so a page holds exactly
    // the window's 100 units. breakAt is the index of the child that gets a forced page break; -1
    // matches no child. The step after Build() lets the layout run before the pages are read.
    // Children are appended to parts in order, so a second call in one test would need parts
    // cleared first.
    PagedLayoutGroup& Paged(const std::vector<float>& heights, const Json& fields = Json::object(), int breakAt = -1) {
        auto& window = MakeRect("Window", *canvas, {{"sizeDelta", {200, 100}}});
        auto& group = MakeRect("Pages", window, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
        auto& paged = Add<PagedLayoutGroup>(group, fields);
        for (size_t i = 0; i < heights.size(); ++i) {
            auto& child = MakeRect("Part " + std::to_string(i), group);
            Add<LayoutElement>(child, {{"preferredHeight", heights[i]}});
            if (static_cast<int>(i) == breakAt)
                Add<ForcePageBreak>(child);
            parts.push_back(&child);
        }
        Build();
        runtime->Step();
        return paged;
    }
    // Reduces the pages to plain lists of heights, which compare with == and print readably on
    // failure. A page without elements stays in the result as an empty list.
    static std::vector<std::vector<float>> Heights(const PagedLayoutGroup& g) {
        std::vector<std::vector<float>> out;
        for (const auto& page : g.pages) {
            out.emplace_back();
            for (const auto& e : page.elements)
                out.back().push_back(e.preferredHeight);
        }
        return out;
    }
    std::vector<RectTransform*> parts;
};

using Pages = std::vector<std::vector<float>>;

} // namespace

TEST_F(PagedTest, ChildrenAreSplitIntoPagesOfTheGroupsHeight) {
    struct Case {
        const char* what;
        std::vector<float> heights;
        Json fields;
        int breakAt;
        Pages pages;
    };
    // A child moves to a new page when it would pass 100 together with what is already there. 60 +
    // 60 = 120 splits, while 60 + 30 = 90 fits. With spacing, 40 + 30 + 40 = 110 splits; with top
    // padding, 10 + 50 + 50 = 110 does too.
    const std::vector<Case> cases = {
        {"60, 60, 30", {60, 60, 30}, Json::object(), -1, {{60}, {60, 30}}},
        {"spacing counts", {40, 40, 40}, {{"spacing", 30}}, -1, {{40}, {40}, {40}}},
        {"padding counts", {50, 50}, {{"padding", {{"top", 10}}}}, -1, {{50}, {50}}},
        {"a page break", {20, 20, 20}, Json::object(), 1, {{20}, {20, 20}}},
        // A page break as the first child leaves page 0 empty, as authored.
        {"a break first", {20, 20}, Json::object(), 0, {{}, {20, 20}}},
        // A child taller than a page goes on the page it starts; no empty page before it.
        {"a tall first child", {150, 30}, Json::object(), -1, {{150}, {30}}},
        {"a tall child later", {30, 150}, Json::object(), -1, {{30}, {150}}},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each further case needs a new runtime and canvas, so the fixture is torn down and set up
        // by hand. The test framework has already done the first SetUp and will do the last
        // TearDown. parts must be emptied because its pointers refer to objects of the runtime
        // just destroyed.
        if (!first) {
            TearDown();
            SetUp();
            parts.clear();
        }
        first = false;
        auto& paged = Paged(c.heights, c.fields, c.breakAt);
        EXPECT_EQ(Heights(paged), c.pages);
        EXPECT_EQ(paged.PageCount(), static_cast<int>(c.pages.size()));
        // The preferred height is that of one page, however many pages there are and even when a
        // child is 150 tall.
        EXPECT_FLOAT_EQ(paged.PreferredHeight(), 100);
    }
}

TEST_F(PagedTest, ThePageButtonsMoveWithinThePagesAndShowWholeWindows) {
    // The heights give the pages {60} and {60, 30}. CurrentPage() counts from 1 while the pages
    // vector counts from 0, so pages[1] is the page shown when CurrentPage() returns 2.
    auto& paged = Paged({60, 60, 30});
    EXPECT_FLOAT_EQ(paged.pages[1].contentHeight, 90);
    EXPECT_EQ(paged.CurrentPage(), 1);
    std::vector<Handle> shown;
    paged.GetActiveInstanceIds(shown);
    EXPECT_EQ(shown, (std::vector<Handle>{parts[0]->GetObject().GetHandle()}));
    // The second call has no page left to go to and must leave the number at 2; the two
    // PreviousPage() calls further down test the same limit at page 1.
    paged.NextPage();
    paged.NextPage();
    EXPECT_EQ(paged.CurrentPage(), 2);
    auto& group = *paged.GetObject().GetComponent<RectTransform>();
    // Pages are turned by moving the anchors in whole window heights: page 2 spans 1 to 2 instead
    // of 0 to 1, which lifts the group by 100 units.
    EXPECT_EQ(group.AnchorMin().y, 1);
    EXPECT_EQ(group.AnchorMax().y, 2);
    EXPECT_FLOAT_EQ(group.GetObject().LocalPosition().y, 100) << "moved up one window";
    shown.clear();
    paged.GetActiveInstanceIds(shown);
    EXPECT_EQ(shown.size(), 2u);
    paged.PreviousPage();
    paged.PreviousPage();
    EXPECT_EQ(paged.CurrentPage(), 1);
    EXPECT_EQ(group.AnchorMin().y, 0);
}

namespace {

// Five pages side by side in a 400 x 300 view (or one above the other).
class PagedScrollTest : public EngineWidgetsTest {
protected:
    // Five pages of 400 make the strip 2000 wide, so it scrolls over 2000 - 400 = 1600 units and
    // the pages rest at 0, 0.25, 0.5, 0.75 and 1. The fields passed in switch one direction off
    // and leave the other at its default. The content reference is set before Build(), so the view
    // has its strip when it starts.
    PagedScrollRect& View(const Json& fields = {{"vertical", false}}, Vector2 strip = {2000, 300}) {
        auto& view = MakeRect("Gallery", *canvas, {{"sizeDelta", {400, 300}}});
        auto& content = MakeRect(
            "Strip", view,
            {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"sizeDelta", {strip.x, strip.y}}});
        Json all = fields;
        all["numberOfPages"] = 5;
        auto& s = Add<PagedScrollRect>(view, all);
        s.content = Ref<RectTransform>(&content);
        Build();
        runtime->Step();
        return s;
    }
    // A drag from x0 to x1 that lasts `seconds`, released at the normalised position `at`.
    void Swipe(PagedScrollRect& s, float x0, float x1, double seconds, float at) {
        PointerEventData data;
        data.position = {x0, 150};
        s.OnBeginDrag(data);
        runtime->StepSeconds(seconds);
        // The position is set after the time has passed and just before the release, so the snap
        // is decided from exactly this value and not from wherever the frames of the drag left the
        // strip.
        s.SetHorizontalNormalizedPosition(at);
        data.position = {x1, 150};
        s.OnEndDrag(data);
    }
};

} // namespace

TEST_F(PagedScrollTest, AReleaseSnapsToTheNearestPageOrFlicksToTheNextOne) {
    auto& s = View();
    // With pages a quarter apart, 0.6 is 2.4 pages along, so the nearest is page 2 at 0.5. A quick
    // flick of 100 units goes to page 3 (0.75) or page 1 (0.25) instead, but 40 units are too few.
    // 0.625 is exactly 2.5 pages and rounds to the even 2. At 1.0 a flick has no further page and
    // stays.
    struct Case {
        const char* what;
        float x0, x1;
        double seconds;
        float at, target;
    } cases[] = {
        {"slow: the nearest page", 300, 200, 1.0, 0.6f, 0.5f},
        {"quick left flick: the next page", 300, 200, 0.2, 0.6f, 0.75f},
        {"quick right flick: the page before", 200, 300, 0.2, 0.6f, 0.25f},
        {"quick but short: the nearest", 300, 260, 0.2, 0.6f, 0.5f},
        {"half way: to the even page", 300, 290, 1.0, 0.625f, 0.5f},
        {"flick past the last page", 300, 100, 0.1, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        Swipe(s, c.x0, c.x1, c.seconds, c.at);
        EXPECT_FLOAT_EQ(s.target, c.target) << c.what;
        EXPECT_FALSE(s.dragging);
    }
    // Then it glides there, a fraction of the rest each frame.
    Swipe(s, 300, 200, 1.0, 0.6f);
    // Each frame covers 10 times the frame time of the remaining way, one sixth at 60 frames a
    // second: from 0.6 towards 0.5 the first step is about -0.0167. Two seconds of such steps
    // leave a rest far below the tolerance.
    float before = s.HorizontalNormalizedPosition();
    runtime->Step();
    float after = s.HorizontalNormalizedPosition();
    EXPECT_NEAR(after - before, (0.5f - before) * (10.0f / 60), 1e-4);
    runtime->StepSeconds(2);
    EXPECT_NEAR(s.HorizontalNormalizedPosition(), 0.5f, 1e-4);
}

TEST_F(PagedScrollTest, AVerticalPagerTurnsOnUpwardFlicksAndBothDirectionsAreAnError) {
    auto& s = View({{"horizontal", false}}, {400, 1500});
    PointerEventData data;
    data.position = {200, 100};
    s.OnBeginDrag(data);
    // Vertical positions run from 1 at the top to 0 at the bottom, so page 1 is at 0.75. The
    // pointer then rises by 100 with no time passing, which counts as a flick to page 2, at 1 -
    // 0.5 = 0.5.
    s.SetVerticalNormalizedPosition(1 - 0.25f); // page 1 from the top
    data.position = {200, 200};
    s.OnEndDrag(data);
    EXPECT_FLOAT_EQ(s.target, 0.5f);
    // Vertical was left on by the fields above, so both directions are now set. The mistake is
    // reported when a drag begins, so the log capture has to exist before that call.
    s.horizontal = true;
    LogCapture log;
    s.OnBeginDrag(data);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Choose either horizontal or vertical mode.")) << log.Dump();
}
