// The window of recycled cells: what exists after scrolling, what the cells were told, refills, refreshes,
// scrolling to a cell, and the fill loops that must end.
#include <cmath>
#include <vector>

#include "RondelFixture.hpp"
#include "app/ui/scrolling/RondelHorizontalScrollRect.hpp"
#include "app/ui/scrolling/RondelVerticalScrollRect.hpp"
#include "app/ui/scrolling/ScrollIndexCallback1.hpp"
#include "app/ui/scrolling/ScrollIndexCallback2.hpp"
#include "log/Log.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"

using namespace host;
using namespace Orlind::App::Scrolling;
using rondeltest::RondelTest;

namespace {

class Window : public RondelTest {
protected:
    // The first cell of the window that shows at least partly, as its global index.
    int FirstShown() const {
        for (size_t i = 0; i < Cells().size(); ++i)
            if (LeadOf(Cells()[i]) > -99.99f)
                return view->itemGlobalIndexStart + static_cast<int>(i);
        return -1000;
    }
    void ExpectEveryCellSized(Vector2 size) const {
        for (auto* cell : Cells())
            EXPECT_EQ(Recorder(cell)->size, size) << cell->Name();
    }
};

// Cells a quarter of the 400-unit view wide: four in view, one more for the extra space after a refill.
TEST_F(Window, ScrollingByWholeAndPartialCellsKeepsOnlyTheCellsNearTheView) {
    struct Case {
        bool wrap;
        int count;
        float travel; // pointer travel along x; negative shows later cells
        int start, end;
        std::vector<int> indices;
        int firstShown;
    };
    const Case cases[] = {
        {false, 20, -150, 0, 6, {0, 1, 2, 3, 4, 5}, 1}, // one and a half cells on
        {false, 20, -200, 1, 6, {1, 2, 3, 4, 5}, 2},    // two whole cells: the first goes back
        {false, 20, +150, 0, 5, {0, 1, 2, 3, 4}, 0},    // pulled before the first cell: nothing there
        {true, 5, -50, -1, 5, {4, 0, 1, 2, 3, 4}, 0},   // wrap: half a cell, one cell kept before the view
        {true, 5, +250, -3, 3, {2, 3, 4, 0, 1, 2}, -3}, // wrap: two and a half cells back
        {true, 5, -400, 3, 8, {3, 4, 0, 1, 2}, 4},      // wrap: four cells on, past the count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.wrap ? "wrap" : "clamp") << " travel " << c.travel);
        TearDown();
        SetUp();
        Make<RondelHorizontalScrollRect>("RondelTestCell", {{"wrapMode", c.wrap}, {"autoScrollTime", 0}});
        view->SetCount(c.count);
        Drag(c.travel, 0.5, 0.0f);
        EXPECT_EQ(view->itemGlobalIndexStart, c.start);
        EXPECT_EQ(view->itemGlobalIndexEnd, c.end);
        EXPECT_EQ(Indices(), c.indices);
        EXPECT_EQ(FirstShown(), c.firstShown);
        ExpectEveryCellSized({400, 300});
        EXPECT_EQ(static_cast<int>(Cells().size()), c.end - c.start);
    }
}

TEST_F(Window, APullBeforeTheFirstCellSpringsBackWithoutCellsBeforeIt) {
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}});
    view->SetCount(20);
    Drag(+150, 0.2, 0.0f);
    runtime->StepSeconds(2);
    EXPECT_EQ(view->itemGlobalIndexStart, 0);
    EXPECT_NEAR(LeadOf(Cells()[0]), 0, 0.01);
}

TEST_F(Window, ScrollingBackFillsTheEarlierCellsWithTheirOwnIndices) {
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}});
    view->SetCount(20);
    Drag(-600, 0.5, 0.0f);
    EXPECT_EQ(Indices(), (std::vector<int>{5, 6, 7, 8, 9}));
    Drag(+400, 0.5, 0.0f);
    EXPECT_EQ(Indices(), (std::vector<int>{2, 3, 4, 5, 6})); // the cells made before the window: 2, 3, 4
}

TEST_F(Window, AGridRecyclesWholeLinesOfCells) {
    LogCapture log;
    // Column by column: a line of this view is a column of two cells.
    const Json twoRows = {
        {"constraint", "FixedRowCount"}, {"constraintCount", 2}, {"cellSize", {100, 150}}, {"startAxis", "Vertical"}};
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}}, twoRows);
    view->SetCount(20);
    // Four columns of two fill the view, one more column for the extra space.
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Drag(-200, 0.5, 0.0f);
    EXPECT_EQ(view->itemGlobalIndexStart, 2);
    EXPECT_EQ(view->itemGlobalIndexEnd % 2, 0);
    EXPECT_NEAR(LeadOf(view->CellAt(4)), 0, 1e-3);
    EXPECT_NEAR(LeadOf(view->CellAt(5)), 0, 1e-3);
    view->RefillCells(3);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Grid will become strange since we can't fill items in the first line"));
    EXPECT_EQ(view->itemGlobalIndexStart, 3);

    // A grid whose lines run the wrong way is an error of the scene.
    TearDown();
    SetUp();
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}},
                                     Json{{"constraint", "FixedColumnCount"}, {"constraintCount", 2}});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the content's grid must have a fixed row count"));
}

TEST_F(Window, AReversedListFillsFromItsLastCellAtTheTrailingEdge) {
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"reverseDirection", true}, {"autoScrollTime", 0}});
    view->SetCount(20); // the refill counts from the end: offset 0 is the last cell
    EXPECT_EQ(Indices(), (std::vector<int>{16, 17, 18, 19}));
    EXPECT_NEAR(TrailOf(view->CellAt(19)), 0, 1e-3);
    Drag(+150, 0.5, 0.0f); // toward the earlier cells: they come in before, nothing on screen jumps
    EXPECT_EQ(view->itemGlobalIndexStart, 14);
    EXPECT_NEAR(TrailOf(view->CellAt(19)), -150, 1e-3);
    EXPECT_NEAR(TrailOf(view->CellAt(15)), 250, 1e-3);
    view->RefillCells(5); // five from the end
    EXPECT_NEAR(TrailOf(view->CellAt(14)), 0, 1e-3);
    EXPECT_EQ(view->itemGlobalIndexEnd, 16); // one cell more beyond the trailing edge
}

TEST_F(Window, TheVerticalVariantStacksCellsDownwardAndRecyclesThoseAboveTheView) {
    Make<RondelVerticalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}});
    view->SetCount(20);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4})); // four 75-unit cells in 300, one more
    Drag(+150, 0.5, 0.0f);                                   // the finger moves up: later cells come in
    EXPECT_EQ(view->itemGlobalIndexStart, 1);
    EXPECT_EQ(Indices(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NEAR(LeadOf(view->CellAt(2)), 0, 1e-3);
    EXPECT_EQ(view->itemGlobalIndexTarget, 0); // a slow, short, still drag is no swipe
    Drag(+20, 0.1, 0.0f);                      // a quick one is, toward the later cells
    EXPECT_EQ(view->itemGlobalIndexTarget, 1);
}

TEST_F(Window, SetCountRefillsAroundTheTargetAndRefreshFillsTheCellsAgainForANewSize) {
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}});
    view->SetCount(20);
    view->RefillCells(3);
    EXPECT_EQ(Indices(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_NEAR(TargetLead(), 0, 1e-3);
    const Pool* pool = ResourceManager::Instance().FindPool("RondelTestCell");
    EXPECT_EQ(pool->ObjectsInUse(), 5) << "the first fill's cells went back";

    view->SetCount(25); // one more item: the same window around cell 3
    EXPECT_EQ(view->itemGlobalIndexTarget, 3);
    EXPECT_EQ(Indices(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_NEAR(TargetLead(), 0, 1e-3);
    EXPECT_EQ(pool->ObjectsInUse(), 5);

    viewRect->SetSizeDelta({800, 300});
    runtime->StepFrames(1);
    view->RefreshCells();
    ExpectEveryCellSized({800, 300});
    EXPECT_EQ(Indices(), (std::vector<int>{3, 4, 5, 6})); // four 200-unit cells now fill the view
    EXPECT_NEAR(TargetLead(), 0, 1e-3);
    EXPECT_NEAR(LeadOf(view->CellAt(4)), 200, 1e-3); // the cells are a quarter of the new width

    view->SetCount(4); // fewer items than the target: the refill starts at the last one
    EXPECT_EQ(view->itemGlobalIndexStart, 3);
    EXPECT_EQ(Indices(), std::vector<int>{3});
}

TEST_F(Window, ScrollToCellGlidesAtItsSpeedAndRefusesBadArguments) {
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}});
    view->SetCount(20);
    view->SrollToCell(10, 1000); // 1000 units away at 1000 per second
    runtime->StepSeconds(0.5);
    EXPECT_GT(view->itemGlobalIndexStart, 0);
    ASSERT_NE(view->CellAt(5), nullptr);
    EXPECT_NEAR(LeadOf(view->CellAt(5)), 0, 40);
    runtime->StepSeconds(1);
    ASSERT_NE(view->CellAt(10), nullptr);
    EXPECT_NEAR(LeadOf(view->CellAt(10)), 0, 1e-3);
    EXPECT_EQ(view->RunningTaskCount(), 0u);

    view->SrollToCell(19, 1000); // the last cell cannot reach the leading edge: the list's end stops it
    runtime->StepSeconds(2);
    EXPECT_EQ(view->RunningTaskCount(), 0u);
    EXPECT_EQ(view->itemGlobalIndexEnd, 20);
    EXPECT_NEAR(LeadOf(view->CellAt(19)), 300, 1e-3);

    LogCapture log;
    view->SrollToCell(20, 100);
    view->SrollToCell(-1, 100);
    view->SrollToCell(3, 0);
    view->SrollToCell(3, -2.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "invalid index 20"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "invalid index -1"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "invalid speed 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "invalid speed -2.5"));
    EXPECT_EQ(view->RunningTaskCount(), 0u);
}

TEST_F(Window, WithSnappingTheCellScrolledToBecomesTheTarget) {
    Make<RondelHorizontalScrollRect>("RondelTestPage", {{"m_SnapToContent", true}, {"autoScrollTime", 0}});
    view->SetCount(5);
    view->SrollToCell(3, 4000);
    runtime->StepSeconds(2);
    EXPECT_EQ(view->itemGlobalIndexTarget, 3);
    EXPECT_NEAR(TargetLead(), 0, 0.01);
}

TEST_F(Window, FillLoopsEndWhenAStepAddsNothing) {
    // Two cells shorter than the view and the extra space: the end of the list ends the fill.
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}});
    view->SetCount(2);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1}));
    Drag(-300, 0.2, 0.0f);
    runtime->StepSeconds(1);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1}));

    // A view of no size gives cells of no length: with wrap each fill step makes one and stops, and the
    // cells are filled again once the view has a size.
    TearDown();
    SetUp();
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"wrapMode", true}, {"autoScrollTime", 0}});
    viewRect->SetSizeDelta({0, 0});
    runtime->StepFrames(1);
    view->SetCount(3);
    const size_t made = Cells().size();
    EXPECT_LE(made, 3u);
    runtime->StepSeconds(1);
    EXPECT_EQ(Cells().size(), made);
    viewRect->SetSizeDelta({400, 300});
    runtime->StepFrames(1);
    view->RefreshCells();
    EXPECT_EQ(Indices(), (std::vector<int>{2, 0, 1, 2, 0}));
    EXPECT_NEAR(TargetLead(), 0, 1e-3);
}

TEST_F(Window, AMissingTemplateIsReportedAndLeavesTheViewEmpty) {
    LogCapture log;
    Make<RondelHorizontalScrollRect>("NoSuchCell", {{"autoScrollTime", 0}});
    view->SetCount(5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[ResourceManager] Invalide prefab name for pooling :NoSuchCell"));
    EXPECT_TRUE(Cells().empty());
    Drag(-150, 0.2, 0.0f);
    runtime->StepSeconds(1);
    EXPECT_TRUE(Cells().empty());
}

TEST_F(Window, RefreshKeepsTheCellsOfEndlessAndWrappingLists) {
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}});
    view->SetCount(-1); // endless
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4}));
    view->RefreshCells();
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4}));

    TearDown();
    SetUp();
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"wrapMode", true}, {"autoScrollTime", 0}});
    view->SetCount(3); // more cells in view than items
    EXPECT_EQ(Indices(), (std::vector<int>{2, 0, 1, 2, 0, 1}));
    view->RefreshCells();
    EXPECT_EQ(Indices(), (std::vector<int>{2, 0, 1, 2, 0, 1}));
    EXPECT_NEAR(TargetLead(), 0, 1e-3);
}

TEST_F(Window, ClearCellsHandsEveryCellBackToItsPool) {
    Make<RondelHorizontalScrollRect>("RondelTestCell", {{"autoScrollTime", 0}});
    view->SetCount(20);
    view->SetObjectsToFill(std::vector<Json>{"a", "b"});
    auto* cell = Cells()[0];
    view->ClearCells();
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(view->TotalCount(), 0);
    EXPECT_EQ(view->itemGlobalIndexEnd, 0);
    EXPECT_EQ(Recorder(cell)->returns, 1);
    EXPECT_FALSE(cell->ActiveSelf());
    EXPECT_EQ(cell->Parent()->Name(), "RondelTestCellPool");
    EXPECT_NE(dynamic_cast<const RondelScrollSendIndexSource*>(&view->DataSource()), nullptr);
    const Pool* pool = ResourceManager::Instance().FindPool("RondelTestCell");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->ObjectsInUse(), 0);
    view->SetCount(20); // the same clones again: none made while scrolling back and forth
    const int created = pool->CreatedCount();
    for (int i = 0; i < 3; ++i) {
        Drag(-350, 0.1, 0.0f);
        Drag(+350, 0.1, 0.0f);
    }
    EXPECT_EQ(pool->CreatedCount(), created);
}

TEST_F(Window, AnArrayOfEntriesFillsTheCellsFromIt) {
    Make<RondelHorizontalScrollRect>("RondelContentCell", {{"wrapMode", true}, {"autoScrollTime", 0}});
    view->SetObjectsToFill(std::vector<Json>{"sun", "moon", "star"});
    view->SetCount(3);
    std::vector<std::string> shown;
    for (auto* cell : Cells())
        shown.push_back(cell->GetComponent<rondeltest::RondelContentCell>()->entry.get<std::string>());
    EXPECT_EQ(shown, (std::vector<std::string>{"star", "sun", "moon", "star", "sun", "moon"}));
    view->SetObjectsToFill(std::nullopt);
    EXPECT_NE(dynamic_cast<const RondelScrollSendIndexSource*>(&view->DataSource()), nullptr);
}

TEST_F(Window, TheSampleCellsShowTheirIndex) {
    Make<RondelHorizontalScrollRect>("RondelSampleCell", {{"autoScrollTime", 0}});
    view->SetCount(-1);
    std::vector<std::string> names;
    std::vector<float> widths;
    for (auto* cell : Cells()) {
        names.push_back(cell->Name());
        widths.push_back(cell->GetComponent<RectTransform>()->Size().x);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Cell 0", "Cell 1", "Cell 2", "Cell 3", "Cell 4"}));
    EXPECT_EQ(widths, (std::vector<float>{100, 150, 50, 100, 150}));

    auto& object = MakeRect("Rainbow cell").GetObject();
    auto& image = object.AddComponent<Image>();
    auto& label = object.AddComponent<RichTextLabel>();
    auto& sample = object.AddComponent<ScrollIndexCallback1>();
    sample.image = Ref<Graphic>(&image);
    sample.text = Ref<RichTextLabel>(&label);
    struct Tint {
        int index;
        Color color;
    };
    for (const Tint& t :
         {Tint{0, {1, 0, 0, 1}}, Tint{25, {0, 1, 1, 1}}, Tint{50, {1, 0, 0, 1}}, Tint{-25, {0, 1, 1, 1}}}) {
        sample.ScrollCellIndex(t.index);
        EXPECT_EQ(label.text, "Cell " + std::to_string(t.index));
        EXPECT_NEAR(image.GetColor().r, t.color.r, 1e-4) << t.index;
        EXPECT_NEAR(image.GetColor().g, t.color.g, 1e-4) << t.index;
        EXPECT_NEAR(image.GetColor().b, t.color.b, 1e-4) << t.index;
    }
}

} // namespace
