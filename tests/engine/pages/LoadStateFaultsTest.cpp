/*
 * Runs whole books through the scene runtime and checks which page a book starts on and how its
 * pages move between NotLoaded, Loading, Loaded and Unloading as the current page changes. A book
 * is written first, then opened; after that, turns made without a Settle between them overlap with
 * loads and unloads still in flight, so the placing of Settle decides what is under test. States()
 * is read right after a turn for what is wanted, and again after Settle for how it ended. Entry
 * and exit steps are read back from the shared Journal.
 */
#include <gtest/gtest.h>

#include "BookFixture.hpp"
#include "engine/pages/PageHooks.hpp"
#include "engine/session/BookSession.hpp"
#include "scenes/SceneManager.hpp"

namespace PagesTest {
namespace {

using Wendle::Engine::BookSession;
using Wendle::Engine::MultipageManager;
using Wendle::Engine::SceneLoadState;
using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

// Keeps the journal's order but drops events, zoom resets and hinting, so a test can compare
// entries and exits alone. From "OpenPageEvent 0", "OnEnter P1", "enter P1" the last two remain.
Lines Entries() {
    Lines out;
    for (auto& line : Journal())
        if (line.starts_with("OnEnter ") || line.starts_with("enter ") || line.starts_with("exit "))
            out.push_back(line);
    return out;
}

// Unlike LoadStates below, this fixture keeps the end page switched on. A chain of three therefore
// counts as 4 pages, and the saved index 3 is still valid.
class SavedPageIndex : public BookFixture {};

TEST_F(SavedPageIndex, AnIndexOutsideThePageListOrAMissingOneFallsBackToThePageMarkedFirst) {
    struct Case {
        const char* savedState;
        std::string page;
        bool introSkipped;
        std::string warning;
    };
    // On P3 the manager keeps P3 itself and what it reaches: P2 and the end page appended behind
    // it. P1 is two turns away and stays unloaded.
    const Names keptForP3 = {"P2", "P3", "Book End Page"};
    const std::vector<Case> cases = {
        {"", "P2", false, ""}, // no saved state
        {R"({"ints":{"keys":["Wendle.Engine.MultipageManager.FirstPageIndex"],"values":[2]}})", "P3", true, ""},
        {R"({"ints":{"keys":["Wendle.Engine.MultipageManager.FirstPageIndex"],"values":[3]}})", "Book End Page", true,
         ""},
        {R"({"ints":{"keys":["Wendle.Engine.MultipageManager.FirstPageIndex"],"values":[4]}})", "P2", false,
         "Multipage Manager: the saved page index 4 is outside the book's 4 pages; starting on the page marked as "
         "first."},
        {R"({"ints":{"keys":["Wendle.Engine.MultipageManager.FirstPageIndex"],"values":[-1]}})", "P2", false,
         "Multipage Manager: the saved page index -1 is outside the book's 4 pages; starting on the page marked as "
         "first."},
        {R"({"ints":{"keys":["Wendle.Engine.Store.Variable.x"],"values":[7]}})", "P2", false,
         "Multipage Manager: the saved book state holds no page index; starting on the page marked as first."},
    };
    // The first mark moves from P1 to P2, so that falling back to the marked page can be told
    // apart from simply starting at index 0.
    auto book = Chain(3);
    book[0].isFirst = false;
    book[1].isFirst = true;
    WriteBook(book);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedState);
        // The session is static and outlives the runtime, so it is reset for each case; the saved
        // state has to be in place before the book opens and picks its page.
        BookSession::Reset();
        // The case without saved state skips the load altogether and expects no warning, whereas a
        // state that was loaded but lacks the index expects one.
        if (*c.savedState)
            BookSession::LoadBookSession(c.savedState);
        int introSkips = 0;
        BookSession::HideTitleIntroRequested.Subscribe([&] { ++introSkips; });
        log_.Clear();
        StartRuntime();
        Open();
        EXPECT_EQ(CurrentPageName(), c.page);
        EXPECT_EQ(PagesShowingContent(), Names{c.page});
        if (c.page == "P3") {
            EXPECT_EQ(LoadedPageScenes(), keptForP3);
        }
        // The title intro is skipped only when a saved index was accepted, here 2 and 3; each
        // fallback leaves it alone.
        EXPECT_EQ(introSkips, c.introSkipped ? 1 : 0);
        if (c.warning.empty())
            EXPECT_EQ(log_.Count(host::LogLevel::Warning), 0u) << log_.Dump();
        else
            EXPECT_TRUE(log_.Contains(host::LogLevel::Warning, c.warning)) << log_.Dump();
        StopRuntime();
    }
}

TEST_F(SavedPageIndex, NoPageMarkedFirstStartsOnTheFirstPageWithAnError) {
    auto book = Chain(2);
    book[0].isFirst = false;
    WriteBook(book);
    Open();
    EXPECT_EQ(CurrentPageName(), "P1");
    EXPECT_TRUE(
        log_.Contains(host::LogLevel::Error, "No page is marked as first page. Defaulting to page at index 0."));
}

class LoadStates : public BookFixture {
protected:
    // Without the end page, States() lists just the pages of the written book and the last page
    // gains no extra neighbour. The flag is static and is read when the book opens, so it is set
    // before that.
    void SetUp() override { MultipageManager::AddBookEndPageOnLoad = false; }
};

TEST_F(LoadStates, APageNeededAgainWhileItsUnloadIsInFlightIsLoadedAgain) {
    WriteBook(Chain(4));
    Open();
    Book().NextPage(); // P2: P1 P2 P3
    Settle();
    Book().NextPage(); // P3: P1 starts unloading
    EXPECT_EQ(States(), "P1:Unloading P2:Loaded P3:Loaded P4:Loading");
    Book().PreviousPage(); // P2 again: P1 is needed while its unload is in flight
    // The state follows the latest request, not the scene: P4 reads Unloading although its load is
    // still in flight, and P1 reads Loading although its unload has not finished.
    EXPECT_EQ(States(), "P1:Loading P2:Loaded P3:Loaded P4:Unloading");
    Settle();
    EXPECT_EQ(States(), "P1:Loaded P2:Loaded P3:Loaded P4:NotLoaded");
    EXPECT_EQ(LoadedPageScenes(), (Names{"P1", "P2", "P3"}));
    // A reload that did not take the running unload into account could leave two copies of P1, or
    // none.
    EXPECT_EQ(CopiesLoaded("P1"), 1);
    EXPECT_TRUE(Book().AreReachablePagesReady());
    EXPECT_EQ(PagesShowingContent(), Names{"P2"});
    // And it can still be turned to.
    Book().PreviousPage();
    EXPECT_EQ(CurrentPageName(), "P1");
    EXPECT_EQ(PagesShowingContent(), Names{"P1"});
}

TEST_F(LoadStates, APageThatFallsOutWhileLoadingIsUnloadedOnceItsLoadCompletes) {
    WriteBook(Chain(4));
    Open();
    Book().NextPage();
    Settle();
    Book().NextPage();     // P3: P1 unloading, P4 loading
    Book().PreviousPage(); // P2: P1 loading again, P4 falls out while loading
    Book().NextPage();     // P3: P1 falls out again while loading, P4 is needed again
    EXPECT_EQ(States(), "P1:Unloading P2:Loaded P3:Loaded P4:Loading");
    // P1's scene arrives after it fell out: it stays hidden until it is gone again.
    SettleShowingOnlyTheCurrentPage();
    EXPECT_EQ(States(), "P1:NotLoaded P2:Loaded P3:Loaded P4:Loaded");
    EXPECT_EQ(LoadedPageScenes(), (Names{"P2", "P3", "P4"}));
    // P4 was wanted, released and wanted again during a single load, and must still end up as one
    // copy.
    EXPECT_EQ(CopiesLoaded("P4"), 1);
    // A page that only passed through while loading is never entered and leaves nothing behind.
    Journal().clear();
    Book().GoToPage("P1"); // P1 loads; P3 and P4 go
    Book().GoToPage("P3"); // P1 falls out before its load completes
    SettleShowingOnlyTheCurrentPage();
    EXPECT_EQ(States(), "P1:NotLoaded P2:Loaded P3:Loaded P4:Loaded");
    EXPECT_EQ(LoadedPageScenes(), (Names{"P2", "P3", "P4"}));
    // P3 is exited once by the move to P1 and entered again on the way back. P1 had not been
    // entered, so leaving it adds no exit line.
    EXPECT_EQ(Entries(), (Lines{"exit P3", "OnEnter P3", "enter P3"}));
}

TEST_F(LoadStates, MovingToAPageStillLoadingEntersItOnceItIsReady) {
    WriteBook(Chain(3));
    StartRuntime();
    // Open would return with the first pages already loaded, too late for this case, so the main
    // scene is loaded directly and stepped only until the manager exists.
    host::SceneManager::LoadSceneAsync("Main");
    // The frame that loads "Main" runs the manager's first frame too: P1 and P2 start loading.
    ASSERT_TRUE(runtime_->StepUntil([] { return MultipageManager::Instance() != nullptr; }));
    ASSERT_EQ(States(), "P1:Loading P2:Loading P3:NotLoaded");
    ASSERT_TRUE(Book().HasNextPage());
    Book().NextPage(); // P2 is reachable but not loaded yet
    EXPECT_EQ(CurrentPageName(), "P2");
    EXPECT_EQ(Entries(), Lines{});
    Settle();
    // P1 was never entered, so it is not exited; P2 is entered once, when it has loaded.
    EXPECT_EQ(Entries(), (Lines{"OnEnter P2", "enter P2"}));
    EXPECT_EQ(PagesShowingContent(), Names{"P2"});
    // Further frames would reveal a leftover wait entering P2 a second time.
    runtime_->StepFrames(5);
    EXPECT_EQ(Entries(), (Lines{"OnEnter P2", "enter P2"}));
}

TEST_F(LoadStates, GoToAnUnknownPageIsRefusedBeforeAnyExitStep) {
    WriteBook(Chain(3));
    // The zoom reset is the earliest step a turn writes to the journal, so with this hook
    // installed an empty journal shows that the name was checked before anything was exited.
    Wendle::Engine::PageHooks::resetZoom = [] { Journal().push_back("reset zoom"); };
    Open();
    Journal().clear();
    EXPECT_THROW(Book().GoToPage("P9"), std::invalid_argument);
    EXPECT_EQ(Journal(), Lines{});
    EXPECT_EQ(CurrentPageName(), "P1");
    Settle();
    EXPECT_EQ(States(), "P1:Loaded P2:Loaded P3:NotLoaded");
    EXPECT_EQ(PagesShowingContent(), Names{"P1"});
    // The page is still the live current page.
    Book().NextPage();
    EXPECT_EQ(Entries(), (Lines{"exit P1", "OnEnter P2", "enter P2"}));
}

TEST_F(LoadStates, AnUnknownReachableNameIsLoggedAndDoesNotHoldTheBookBack) {
    WriteBook({{"P1", {"P2", "Ghost"}, true}, {"P2", {"P1"}}});
    Open();
    EXPECT_TRUE(log_.Contains(host::LogLevel::Error, "Page with name Ghost has not been added to pagesByName"));
    EXPECT_EQ(States(), "P1:Loaded P2:Loaded");
    // Ghost gets no state of its own and is not counted as pending; otherwise readiness would
    // never come.
    EXPECT_TRUE(Book().AreReachablePagesReady());
    Book().NextPage();
    EXPECT_EQ(CurrentPageName(), "P2");
}

TEST_F(LoadStates, APageSceneThatCannotBeLoadedStaysUnloadedAndIsNotWaitedForForever) {
    WriteBook(Chain(3));
    // The file goes after the book is written, so the page list still names P3 while its scene
    // cannot be loaded.
    std::filesystem::remove(folder_ / "P3.scene.json");
    Open();
    Journal().clear();
    Book().GoToPage("P3");
    Settle();
    EXPECT_TRUE(log_.Contains(host::LogLevel::Error, "Multipage Manager: the page \"P3\" could not be loaded."));
    EXPECT_TRUE(log_.Contains(host::LogLevel::Error,
                              "Multipage Manager: the page \"P3\" is not loading, so it is not entered."));
    EXPECT_EQ(States(), "P1:NotLoaded P2:Loaded P3:NotLoaded");
    // No task left running means the wait for P3 gave up instead of polling on. The turn itself
    // stands: P3 remains the current page, without having been entered.
    EXPECT_EQ(Book().RunningTaskCount(), 0u);
    EXPECT_EQ(CurrentPageName(), "P3");
    // Going back still works; P3 was never entered, so it is not exited.
    Book().GoToPage("P1");
    Settle();
    EXPECT_EQ(CurrentPageName(), "P1");
    EXPECT_EQ(Entries(), (Lines{"exit P1", "OnEnter P1", "enter P1"}));
}

TEST_F(LoadStates, APageSceneWithoutAPageIsLoadedButNeverEntered) {
    WriteBook({{"P1", {"P2"}, true}, {"P2", {"P1"}, false, /*withPage*/ false}});
    Open();
    Journal().clear();
    Book().NextPage();
    Settle();
    EXPECT_EQ(States(), "P1:Loaded P2:Loaded");
    // P1 is exited as usual, but P2's scene holds no Page component to enter or show, so the book
    // is left with no visible content.
    EXPECT_EQ(Entries(), Lines{"exit P1"});
    EXPECT_EQ(PagesShowingContent(), Names{});
}

TEST_F(LoadStates, ThePageTurnCanShowTheNeighboursAndTheTargetWhileAPageTurns) {
    // P4 reaches P3, but P3 does not list P4. It can be found by name, yet it is neither loaded as
    // a neighbour nor offered as the next page.
    WriteBook({{"P1", {"P2"}, true}, {"P2", {"P1", "P3"}}, {"P3", {"P2"}}, {"P4", {"P3"}}});
    Open();
    Book().NextPage();
    Settle();
    Wendle::Engine::Page *previous, *current, *next;
    Book().GetLoadedPages(previous, current, next);
    EXPECT_EQ(previous, Book().FindPage("P1")->PageComponent.Get());
    EXPECT_EQ(current, Book().FindPage("P2")->PageComponent.Get());
    EXPECT_EQ(next, Book().FindPage("P3")->PageComponent.Get());
    Book().PrepareNeighboringPages();
    EXPECT_EQ(PagesShowingContent(), (Names{"P1", "P2", "P3"}));
    Book().UnprepareNeighboringPages();
    EXPECT_EQ(PagesShowingContent(), Names{"P2"});
    Book().PrepareGoToPage("P3");
    // An unknown name is quietly ignored here, while GoToPage throws for one.
    Book().PrepareGoToPage("P9");
    EXPECT_EQ(PagesShowingContent(), (Names{"P2", "P3"}));
    Book().GetLoadedPagesGoTo("P4", current, next);
    EXPECT_EQ(current, Book().FindPage("P2")->PageComponent.Get());
    EXPECT_EQ(next, nullptr); // not loaded
    Book().NextPage();
    Book().GetLoadedPages(previous, current, next);
    EXPECT_EQ(previous, Book().FindPage("P2")->PageComponent.Get());
    EXPECT_EQ(next, nullptr); // P3 does not reach P4
    // The turn also clears up after PrepareGoToPage: P2, visible until now, is hidden again and
    // only the new current page shows.
    EXPECT_EQ(PagesShowingContent(), Names{"P3"});
}

TEST_F(LoadStates, AnEmptyPageListIsAnErrorNotACrash) {
    // The end page is appended behind a last page, so an empty list stays empty with the flag on
    // as well, and both runs expect a count of 0.
    for (bool endPage : {false, true}) {
        SCOPED_TRACE(endPage ? "with the end page" : "without the end page");
        MultipageManager::AddBookEndPageOnLoad = endPage;
        WriteBook({});
        log_.Clear();
        StartRuntime();
        Open();
        EXPECT_TRUE(log_.Contains(host::LogLevel::Error,
                                  "Multipage Manager: the book has no pages, so there is no page to open."));
        EXPECT_EQ(Book().PageCount(), 0);
        EXPECT_EQ(LoadedPageScenes(), Names{});
        // Turning is a no-op without pages, whereas going to a name throws because no page has it.
        Book().NextPage();
        Book().PreviousPage();
        EXPECT_THROW(Book().GoToPage("P1"), std::invalid_argument);
        // With no current page the answer is false, not true for want of anything to wait for.
        EXPECT_FALSE(Book().AreReachablePagesReady());
        BookSession::PersistBookSession();
        EXPECT_EQ(
            BookSession::bookSessionSaveData->ints.TryGetValue(MultipageManager::SessionSaveDataFirstPageIndexKey), 0);
        StopRuntime();
    }
}

} // namespace
} // namespace PagesTest
