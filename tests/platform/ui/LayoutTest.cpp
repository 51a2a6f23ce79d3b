/*
 * Checks the places and sizes that layout groups and fitters give their children, and when a
 * layout pass runs at all. Each test describes a hierarchy, calls Build to bring it to life and
 * then steps the runtime, since marked layouts are rebuilt during a frame. Expected places are
 * left, top, width and height within the parent, with top measured downwards. The later tests
 * change a live hierarchy and step again, or force a rebuild without a frame.
 */
#include "UiFixture.hpp"
#include "ui/layout/AspectRatioFitter.hpp"
#include "ui/layout/ContentSizeFitter.hpp"
#include "ui/layout/GridLayoutGroup.hpp"
#include "ui/layout/HorizontalLayoutGroup.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"

using namespace host;
using uitest::Json;
using uitest::UiTest;

namespace {

// Counts the layout passes that reach it.
class PassCounter : public Component, public ILayoutSelfController {
public:
    // The axes are counted apart because a pass calls them separately; equal counts show that both
    // halves of it ran.
    int horizontal = 0, vertical = 0;
    void SetLayoutHorizontal() override { ++horizontal; }
    void SetLayoutVertical() override { ++vertical; }
};

// A value of -1 leaves that property unset, so the element has no say in it. Element(-1, 50, -1),
// for example, prefers a width of 50 and claims no share of spare room.
Json Element(float minW, float prefW, float flexW, float minH = -1, float prefH = -1, float flexH = -1) {
    return {{"minWidth", minW},  {"preferredWidth", prefW},  {"flexibleWidth", flexW},
            {"minHeight", minH}, {"preferredHeight", prefH}, {"flexibleHeight", flexH}};
}

} // namespace

// One small hierarchy per case, laid out by one layout pass; each child's place in its parent.
TEST_F(UiTest, LayoutPassArrangesGroupsAndFitters) {
    // The rect is kept by pointer because its place is not known until the layout pass has run,
    // long after the entry is made.
    struct Expected {
        RectTransform* rect;
        float left, top, width, height;
    };
    std::vector<std::pair<const char*, Expected>> expected;
    // Records an expectation beside the hierarchy it belongs to; the loop after the step does the
    // checking. The name becomes the trace that tells which case failed.
    auto expect = [&](const char* name, RectTransform& r, float l, float t, float w, float h) {
        expected.push_back({name, {&r, l, t, w, h}});
    };

    // A row sharing its room: minimum, then preferred, then the rest by flexible size; padding and spacing.
    auto& row = MakeRect("Row", nullptr, {{"sizeDelta", {330, 100}}});
    // Width to share is 330 - 20 padding - 10 spacing = 300. Expansion is off, because with it on
    // the children would get a flexible share they did not ask for.
    Add<HorizontalLayoutGroup>(row, {{"padding", {{"left", 10}, {"right", 10}, {"top", 10}, {"bottom", 10}}},
                                     {"spacing", 5},
                                     {"childForceExpandWidth", false}});
    auto& a = MakeRect("A", row);
    Add<LayoutElement>(a, Element(-1, 50, -1));
    auto& b = MakeRect("B", row);
    Add<LayoutElement>(b, Element(-1, 50, 1));
    auto& c = MakeRect("C", row);
    Add<LayoutElement>(c, Element(30, 40, 2));
    // The preferred widths 50 + 50 + 40 use 140 of the 300, leaving 160 for flexible sizes 0, 1
    // and 2. So A stays at 50, B gains 160/3 and C gains 320/3. C starts at 65 + B's width + 5.
    expect("flexible share a", a, 10, 10, 50, 80);
    expect("flexible share b", b, 65, 10, 50 + 160.0f / 3, 80);
    expect("flexible share c", c, 120 + 160.0f / 3, 10, 40 + 320.0f / 3, 80);

    // Too little room: every child between its minimum and preferred size by the same fraction.
    auto& narrow = MakeRect("Narrow", nullptr, {{"sizeDelta", {80, 20}}});
    Add<HorizontalLayoutGroup>(narrow, {{"childForceExpandWidth", false}});
    auto& n1 = MakeRect("N1", narrow);
    Add<LayoutElement>(n1, Element(20, 60, -1));
    auto& n2 = MakeRect("N2", narrow);
    Add<LayoutElement>(n2, Element(40, 60, -1));
    // The minimums add up to 60 and the preferred widths to 120, so a width of 80 lies (80 - 60) /
    // (120 - 60) = 1/3 of the way. N1 gets 20 + 40/3 and N2 gets 40 + 20/3, which fill the 80
    // exactly.
    expect("between min and preferred 1", n1, 0, 0, 20 + 40.0f / 3, 20);
    expect("between min and preferred 2", n2, 20 + 40.0f / 3, 0, 40 + 20.0f / 3, 20);

    // Sizes not controlled: each child keeps its own and is aligned in its slot (middle centre).
    auto& column = MakeRect("Column", nullptr, {{"sizeDelta", {200, 300}}});
    Add<VerticalLayoutGroup>(column, {{"childControlWidth", false},
                                      {"childControlHeight", false},
                                      {"childForceExpandHeight", false},
                                      {"childAlignment", "MiddleCenter"},
                                      {"spacing", 10}});
    auto& k1 = MakeRect("K1", column, {{"sizeDelta", {50, 40}}});
    auto& k2 = MakeRect("K2", column, {{"sizeDelta", {120, 60}}});
    // The content is 40 + 10 + 60 = 110 high, so it starts at (300 - 110) / 2 = 95 and K2 follows
    // at 95 + 40 + 10 = 145. Each child is centred across by its own width: (200 - 50) / 2 = 75
    // and (200 - 120) / 2 = 40.
    expect("uncontrolled 1", k1, 75, 95, 50, 40);
    expect("uncontrolled 2", k2, 40, 145, 120, 60);

    // Nested groups with a content-size fitter at the top: rows take their children's preferred
    // heights, the column its rows', and the fitter sizes the column to that.
    auto& list = MakeRect("List", nullptr, {{"sizeDelta", {200, 500}}});
    Add<VerticalLayoutGroup>(list,
                             {{"spacing", 10}, {"childForceExpandWidth", false}, {"childForceExpandHeight", false}});
    Add<ContentSizeFitter>(list, {{"verticalFit", "PreferredSize"}});
    auto& row1 = MakeRect("Row1", list);
    // Height expansion is off here so that R11 keeps its 30 in a row made 40 high by R12. Width
    // expansion keeps its default and splits the spare 160 evenly, giving each child 20 + 80 =
    // 100.
    Add<HorizontalLayoutGroup>(row1, {{"childForceExpandHeight", false}});
    auto& r11 = MakeRect("R11", row1);
    Add<LayoutElement>(r11, Element(-1, 20, -1, -1, 30));
    auto& r12 = MakeRect("R12", row1);
    Add<LayoutElement>(r12, Element(-1, 20, -1, -1, 40));
    auto& row2 = MakeRect("Row2", list);
    Add<HorizontalLayoutGroup>(row2, Json::object());
    auto& r21 = MakeRect("R21", row2);
    Add<LayoutElement>(r21, Element(-1, -1, -1, -1, 25));
    expect("nested row 1", row1, 0, 0, 200, 40);
    expect("nested row 1 child 1", r11, 0, 0, 100, 30);
    expect("nested row 1 child 2", r12, 100, 0, 100, 40);
    expect("nested row 2", row2, 0, 50, 200, 25);
    expect("nested row 2 child", r21, 0, 0, 200, 25);

    // A grid with a fixed column count, filled from the lower right corner.
    auto& grid = MakeRect("Grid", nullptr, {{"sizeDelta", {200, 200}}});
    // Five cells in two columns need three rows, a block of 110 x 170 that stays at the grid's
    // upper left. The start corner changes the filling order inside that block, not where the
    // block sits.
    Add<GridLayoutGroup>(grid, {{"cellSize", {50, 50}},
                                {"spacing", {10, 10}},
                                {"constraint", "FixedColumnCount"},
                                {"constraintCount", 2},
                                {"startCorner", "LowerRight"}});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&MakeRect("Cell" + std::to_string(i), grid));
    // Cell 0 takes the right column and the bottom row: left 50 + 10 = 60, top 2 * (50 + 10) =
    // 120. Cell 4 is alone in the third row filled, which is the top one.
    expect("grid cell 0", *cells[0], 60, 120, 50, 50);
    expect("grid cell 1", *cells[1], 0, 120, 50, 50);
    expect("grid cell 4", *cells[4], 60, 0, 50, 50);

    // Aspect-ratio fitters against a 400 x 300 parent, and one whose width sets its height.
    auto& frame = MakeRect("Frame", nullptr, {{"sizeDelta", {400, 300}}});
    auto& fit = MakeRect("Fit", frame);
    Add<AspectRatioFitter>(fit, {{"aspectMode", "FitInParent"}, {"aspectRatio", 2}});
    auto& envelop = MakeRect("Envelop", frame);
    Add<AspectRatioFitter>(envelop, {{"aspectMode", "EnvelopeParent"}, {"aspectRatio", 2}});
    auto& tall = MakeRect("Tall", frame, {{"sizeDelta", {100, 10}}});
    Add<AspectRatioFitter>(tall, {{"aspectMode", "WidthControlsHeight"}, {"aspectRatio", 0.5}});
    // At ratio 2, fitting is limited by the width: 400 x 200, with 50 left above and below.
    // Enveloping has to cover the height, so it becomes 600 x 300 and sticks out 100 on each side.
    // Tall keeps its width of 100 and gets 100 / 0.5 = 200 as its height.
    expect("fit in parent", fit, 0, 50, 400, 200);
    expect("envelop parent", envelop, -100, 0, 600, 300);
    expect("width controls height", tall, 150, 50, 100, 200);

    Build();
    runtime->Step();
    for (auto& [name, e] : expected) {
        SCOPED_TRACE(name);
        EXPECT_PLACED(*e.rect, e.left, e.top, e.width, e.height);
    }
    // The fitter shrinks the list from 500 to 40 + 10 + 25 = 75.
    EXPECT_FLOAT_EQ(list.Size().y, 75);
    // Just the height is marked as driven, because the fitter was given a vertical fit and no
    // horizontal one.
    EXPECT_EQ(list.Driven(), DrivenProperties::SizeDeltaY);
}

// Marks are collected and served by the next step, one pass per layout root, while a forced
// rebuild runs at once. The counter sits on Root, so it shows passes over Root and not requests
// for them.
TEST_F(UiTest, OneRebuildPerFrameHoweverManyMarksAndAnImmediateOne) {
    auto& root = MakeRect("Root");
    auto& counter = Add<PassCounter>(root);
    auto& group = MakeRect("Group", root);
    // Without height expansion the item's height is its preferred height alone, so the 40 set
    // below can be read back from its size.
    Add<VerticalLayoutGroup>(group, {{"childForceExpandHeight", false}});
    auto& item = MakeRect("Item", group);
    auto& element = Add<LayoutElement>(item);
    Build();
    runtime->Step();
    EXPECT_EQ(counter.horizontal, 1);

    for (int i = 0; i < 5; ++i)
        LayoutRebuilder::MarkLayoutForRebuild(root);
    element.SetPreferredHeight(40); // marks the group, which is under no group: its own root
    runtime->Step();
    EXPECT_EQ(counter.horizontal, 2);
    EXPECT_EQ(counter.vertical, 2);
    EXPECT_FLOAT_EQ(item.Size().y, 40);
    // Nothing was marked since the last step, so this frame must not lay out again.
    runtime->Step();
    EXPECT_EQ(counter.horizontal, 2);

    // No step follows, so the third pass has to come from this call itself.
    LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    EXPECT_EQ(counter.horizontal, 3);
    EXPECT_EQ(counter.vertical, 3);
}

// Nothing here marks a layout by hand: a resize that reaches the row through its anchors, or a
// child switched off, has to be enough to place the children anew.
TEST_F(UiTest, GroupsRelayoutWhenTheirOwnSizeChanges) {
    auto& parent = MakeRect("Parent", nullptr, {{"sizeDelta", {300, 100}}});
    auto& row = MakeRect("Row", parent, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    Add<HorizontalLayoutGroup>(row);
    auto& a = MakeRect("A", row);
    auto& b = MakeRect("B", row);
    Build();
    runtime->Step();
    // The children state no sizes of their own, so default expansion splits the row evenly: 300 /
    // 2 = 150 each, and 250 each once the parent is 500 wide.
    EXPECT_PLACED(b, 150, 0, 150, 100);
    parent.SetSizeDelta({500, 100});
    runtime->Step();
    EXPECT_PLACED(a, 0, 0, 250, 100);
    EXPECT_PLACED(b, 250, 0, 250, 100);
    // An inactive child leaves the row.
    a.GetObject().SetActive(false);
    runtime->Step();
    EXPECT_PLACED(b, 0, 0, 500, 100);
}

// Out-of-range fields are reported with the component and object they belong to, and the layout
// that follows must still give finite numbers.
TEST_F(UiTest, HostileLayoutFieldsAreCheckedAndLayoutStaysFinite) {
    LogCapture log;
    auto& grid = MakeRect("Grid", nullptr, {{"sizeDelta", {200, 200}}});
    // The spacing of 1e30 is a finite float but too large to be accepted, and the padding of
    // 2000000000 is above the limit of 1E+09 named in its message.
    Add<GridLayoutGroup>(
        grid,
        {{"cellSize", {0, 0}}, {"spacing", {-5, 1e30}}, {"constraintCount", -3}, {"padding", {{"left", 2000000000}}}});
    auto& cell = MakeRect("Cell", grid);
    auto& frame = MakeRect("Frame", nullptr, {{"sizeDelta", {400, 300}}});
    auto& fit = MakeRect("Fit", frame);
    Add<AspectRatioFitter>(fit, {{"aspectMode", "FitInParent"}, {"aspectRatio", 0}});
    Build();
    runtime->Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GridLayoutGroup on 'Grid': 'spacing' must be finite numbers"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GridLayoutGroup on 'Grid': 'constraintCount' must be at least 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Layout group on 'Grid': 'padding' must be within 1E+09"));
    EXPECT_TRUE(vec::Finite(cell.AnchoredPosition()));
    // A ratio of 0 acts as 0.001 here: 300 * 0.001 = 0.3 wide, centred at (400 - 0.3) / 2 =
    // 199.85.
    EXPECT_PLACED(fit, 199.85f, 0, 0.3f, 300);
}
