// The app's own layout groups and size fitters, each laid out by one layout pass.
#include <cmath>
#include <functional>

#include "../../../platform/ui/UiFixture.hpp"
#include "app/ui/layout/CircleLayoutGroup.hpp"
#include "app/ui/layout/CustomGridLayoutGroup.hpp"
#include "app/ui/layout/EnvelopChildrenVerticalLayoutGroup.hpp"
#include "app/ui/layout/FlowLayoutGroup.hpp"
#include "app/ui/layout/TightContentSizeFitter.hpp"
#include "ui/layout/LayoutElement.hpp"

using namespace host;
using namespace Orlind::App::Layout;
using uitest::Json;
using uitest::UiTest;

namespace {

// Each case of a table in a world of its own.
class Fresh {
public:
    explicit Fresh(std::function<void()> restart) : restart_(std::move(restart)) {}
    // Call it once before building a case. The first call does nothing because the fixture's SetUp
    // has just made a world; later calls restart it, and the last world is left to the fixture's
    // own TearDown.
    void Next() {
        if (!first_)
            restart_();
        first_ = false;
    }

private:
    std::function<void()> restart_;
    bool first_ = true;
};

// The fields of a LayoutElement, which give a child its preferred size without any content.
Json Preferred(float w, float h) {
    return {{"preferredWidth", w}, {"preferredHeight", h}};
}

} // namespace

// Rows wrap at the group's width; a child that starts a row counts in the height of the row it leaves.
TEST_F(UiTest, FlowLayoutWrapsItsRowsAtTheGroupsWidth) {
    struct Case {
        const char* what;
        float width;
        Json group;
        std::vector<float> widths;
        // Needs one entry for each width, since the checks index both lists together.
        std::vector<std::pair<float, float>> placed; // left, top
        float preferredHeight;
    };
    // In 300, two children of 120 fit and a third would reach 360, so it starts a row at top 50.
    // With padding and spacing the inner width is 280: the second child stands at 10 + 100 + 10 =
    // 120, and the third would need 320, so it drops to 5 + 50 + 4 = 59. The height counts 54 a
    // row and takes the last spacing of 4 back. The child of 150 starts a new row at once, and its
    // 50 counts in the row it leaves, hence top 50.
    const std::vector<Case> cases = {
        {"three of 120 in 300", 300, Json::object(), {120, 120, 120}, {{0, 0}, {120, 0}, {0, 50}}, 100},
        {"padding and spacing",
         300,
         {{"padding", {{"left", 10}, {"right", 10}, {"top", 5}}}, {"m_Spacing", {10, 4}}},
         {100, 100, 100, 50},
         {{10, 5}, {120, 5}, {10, 59}, {120, 59}},
         5 + 54 + 54 - 4},
        {"one a row", 100, Json::object(), {100, 100}, {{0, 0}, {0, 50}}, 100},
        {"wider than the group: it does not move the next one on",
         100,
         Json::object(),
         {150, 40},
         {{0, 50}, {0, 50}},
         100},
        {"no children: the paddings", 300, {{"padding", {{"top", 7}, {"bottom", 3}}}}, {}, {}, 10},
    };
    Fresh fresh([this] {
        TearDown();
        SetUp();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before any object of the case is made, because references from the previous case
        // belong to a world that has been torn down.
        fresh.Next();
        auto& group = MakeRect(c.what, nullptr, {{"sizeDelta", {c.width, 400}}});
        auto& flow = Add<FlowLayoutGroup>(group, c.group);
        std::vector<RectTransform*> children;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            auto& child = MakeRect("Child " + std::to_string(i), group);
            Add<LayoutElement>(child, Preferred(c.widths[i], 50));
            children.push_back(&child);
        }
        // The group and its children are complete by now; one step then runs the layout pass that
        // the checks read.
        Build();
        runtime->Step();
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_PLACED(*children[i], c.placed[i].first, c.placed[i].second, c.widths[i], 50);
        EXPECT_FLOAT_EQ(flow.PreferredHeight(), c.preferredHeight);
    }
}

TEST_F(UiTest, CircleLayoutPutsChildrenClockwiseFromTheRight) {
    auto& group = MakeRect("Dial", nullptr, {{"sizeDelta", {200, 300}}});
    auto& circle = Add<CircleLayoutGroup>(group);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(&MakeRect("Hour " + std::to_string(i), group, {{"sizeDelta", {20, 20}}}));
    Build();
    runtime->Step();
    // The layout computes the radius: half of 200 is 100, and 98 leaves an object radius of 2. The
    // height of 300 does not matter.
    EXPECT_FLOAT_EQ(circle.radius, 98) << "half the shorter side less the object radius";
    // Four children stand 90 degrees apart. The y axis points up, so the second one at (0, -98) is
    // at the bottom, which makes the order clockwise.
    const float expected[4][2] = {{98, 0}, {0, -98}, {-98, 0}, {0, 98}}; // 360, 270, 180 and 90 degrees
    for (int i = 0; i < 4; ++i) {
        auto p = children[i]->GetObject().LocalPosition();
        EXPECT_NEAR(p.x, expected[i][0], 1e-3) << i;
        EXPECT_NEAR(p.y, expected[i][1], 1e-3) << i;
        EXPECT_NEAR(children[i]->Size().x, 20, 1e-4) << "children keep their sizes";
    }
}

// Square cells as large as fit; a grid with nothing in it, or no room, gets no cells instead of a division by
// zero.
TEST_F(UiTest, CustomGridSizesSquareCellsToItsArea) {
    // The side is the smaller of the width and height shares. Six cells in 4 columns and 2 rows
    // get 600 / 4 = 150 across and 400 / 2 = 200 down, so 150. With spacing and padding, 180
    // across is less than (400 - 10) / 2 = 195 down. A side of 0 stands for a grid without cells.
    struct Case {
        const char* what;
        Json fields;
        Vector2 size;
        int children, columns, rows;
        float side;
    } cases[] = {
        {"flexible, six in 600 x 400", Json::object(), {600, 400}, 6, 4, 2, 150},
        {"three columns", {{"constraint", "FixedColumnCount"}, {"constraintCount", 3}}, {600, 400}, 6, 3, 2, 200},
        {"one row of five", {{"constraint", "FixedRowCount"}, {"constraintCount", 1}}, {600, 400}, 5, 5, 1, 120},
        {"spacing and padding",
         {{"spacing", {10, 10}}, {"padding", {{"left", 20}, {"right", 20}}}},
         {600, 400},
         4,
         3,
         2,
         180}, // ceil(2 x 560 / 400) columns; (560 - 2 x 10) / 3 across
        {"empty", Json::object(), {600, 400}, 0, 0, 0, 0},
        {"no height", Json::object(), {600, 0}, 3, 0, 0, 0},
    };
    Fresh fresh([this] {
        TearDown();
        SetUp();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh.Next();
        auto& group = MakeRect(c.what, nullptr, {{"sizeDelta", {c.size.x, c.size.y}}});
        auto& grid = Add<CustomGridLayoutGroup>(group, c.fields);
        std::vector<RectTransform*> cells;
        for (int i = 0; i < c.children; ++i)
            cells.push_back(&MakeRect("Cell " + std::to_string(i), group));
        Build();
        runtime->Step();
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_FLOAT_EQ(grid.cellSize.x, c.side);
        EXPECT_FLOAT_EQ(grid.cellSize.y, c.side);
        // An empty vector has no back(), and with a side of 0 there is no cell size to compare, so
        // both cases are skipped.
        if (!cells.empty() && c.side > 0)
            EXPECT_NEAR(cells.back()->Size().x, c.side, 1e-3);
    }
}

TEST_F(UiTest, IgnoredChildrenStillTakeACellOfTheCustomGrid) {
    auto& group = MakeRect("Grid", nullptr, {{"sizeDelta", {300, 100}}});
    auto& grid = Add<CustomGridLayoutGroup>(group, {{"constraint", "FixedColumnCount"}, {"constraintCount", 3}});
    MakeRect("A", group);
    auto& ignored = MakeRect("B", group);
    Add<LayoutElement>(ignored, {{"ignoreLayout", true}});
    MakeRect("C", group);
    Build();
    runtime->Step();
    // The ignored child is counted with the others. The cell size alone would not show this,
    // because the column count is fixed at 3 and 300 / 3 is 100 either way; its place at left 100
    // does.
    EXPECT_EQ(grid.RectChildren().size(), 3u);
    EXPECT_FLOAT_EQ(grid.cellSize.x, 100);
    EXPECT_PLACED(ignored, 100, 0, 100, 100);
}

TEST_F(UiTest, EnvelopingGroupTakesItsTallestChildsHeightAndTheTightFitterStaysWithinItsParent) {
    // The row starts at height 10 and grows to the larger of the preferred heights 80 and 120. The
    // children's own height of 40 differs from both, so a group that resized them would be
    // noticed.
    auto& row = MakeRect("Row", nullptr, {{"sizeDelta", {300, 10}}});
    auto& envelop = Add<EnvelopChildrenVerticalLayoutGroup>(row);
    auto& a = MakeRect("A", row, {{"sizeDelta", {40, 40}}});
    Add<LayoutElement>(a, Preferred(40, 80));
    auto& b = MakeRect("B", row, {{"sizeDelta", {40, 40}}});
    Add<LayoutElement>(b, Preferred(40, 120));

    auto& frame = MakeRect("Frame", nullptr, {{"sizeDelta", {200, 100}}});
    auto& bubble = MakeRect("Bubble", frame, {{"sizeDelta", {10, 10}}});
    // The preferred width of 150 fits into the frame's 200 and is taken as it is, while the
    // preferred height of 500 is cut to the frame's 100.
    Add<LayoutElement>(bubble, Preferred(150, 500));
    Add<TightContentSizeFitter>(bubble, {{"m_HorizontalFit", "PreferredSize"}, {"m_VerticalFit", "PreferredSize"}});
    Build();
    runtime->Step();
    EXPECT_FLOAT_EQ(row.Size().y, 120);
    EXPECT_FLOAT_EQ(row.Size().x, 300) << "its width is left alone";
    EXPECT_FLOAT_EQ(envelop.PreferredHeight(), 120);
    EXPECT_FLOAT_EQ(a.Size().y, 40) << "its children are left alone";
    EXPECT_FLOAT_EQ(bubble.Size().x, 150);
    EXPECT_FLOAT_EQ(bubble.Size().y, 100) << "no taller than its parent";
}
