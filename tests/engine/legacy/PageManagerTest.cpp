/*
 * Runs small books in memory and checks which page is open, which page scenes are loaded and which
 * open, enter and exit events were written. Most tests follow one pattern: write the book, open
 * it, clear the journal, turn pages, settle, then compare. Where timing matters, a test steps
 * single frames instead of settling, so it can look at a load that is still under way. The later
 * tests cover bad page lists, a scene that cannot be loaded, turning by action nodes and an older
 * field name.
 */
#include <gtest/gtest.h>

#include "LegacyFixture.hpp"
#include "engine/nodes/bookflow/GoToNextPageAction.hpp"
#include "engine/nodes/bookflow/GoToPreviousPageAction.hpp"
#include "engine/nodes/bookflow/GoToSceneAction.hpp"
#include "engine/nodes/bookflow/RequestTitleEndScreenAction.hpp"
#include "engine/session/BookSession.hpp"
#include "objects/World.hpp"
#include "scenes/SceneManager.hpp"

namespace LegacyTests {
namespace {

using Strings = std::vector<std::string>;
using Wendle::Engine::PageManager;

class LegacyPages : public LegacyFixture {};

// "Cover" lives in the book's own scene; P2 to P4 are scene files.
std::vector<BookPage> CoverAndThree() {
    return {{"Cover", {"P2"}, true, true}, {"P2", {"Cover", "P3"}}, {"P3", {"P2", "P4"}}, {"P4", {"P3"}}};
}

TEST_F(LegacyPages, OpensTheFirstPageAndKeepsTheReachablePagesLoadedAsItTurns) {
    WriteBook(CoverAndThree());
    enum class Turn { Open, Next, Previous };
    struct Step {
        Turn turn;
        std::string open;
        std::set<std::string> loaded;
        Strings journal;
    };
    // The loaded set is the open page plus its neighbours: turning from P3 to P4 drops P2, and
    // turning back brings it in again. Cover is missing from the sets because it lives in "Main",
    // which LoadedPages leaves out. A turn past either end changes nothing and writes nothing.
    const std::vector<Step> steps = {
        // Preloading P2 runs none of its chains.
        {Turn::Open, "Cover", {"P2"}, {"open Cover", "enter Cover"}},
        {Turn::Next, "P2", {"P2", "P3"}, {"exit Cover", "open P2", "enter P2"}},
        {Turn::Next, "P3", {"P2", "P3", "P4"}, {"exit P2", "open P3", "enter P3"}},
        {Turn::Next, "P4", {"P3", "P4"}, {"exit P3", "open P4", "enter P4"}},
        {Turn::Next, "P4", {"P3", "P4"}, {}}, // no page past the last
        {Turn::Previous, "P3", {"P2", "P3", "P4"}, {"exit P4", "open P3", "enter P3"}},
        {Turn::Previous, "P2", {"P2", "P3"}, {"exit P3", "open P2", "enter P2"}},
        {Turn::Previous, "Cover", {"P2"}, {"exit P2", "open Cover", "enter Cover"}},
        {Turn::Previous, "Cover", {"P2"}, {}}, // none before the first
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // The journal is emptied before the turn, so a step is compared with its own events and
        // not with those of the steps before.
        Journal().clear();
        if (step.turn == Turn::Open)
            Open();
        else {
            step.turn == Turn::Next ? Manager().NextPage() : Manager().PreviousPage();
            Settle();
        }
        EXPECT_EQ(OpenPageName(), step.open);
        EXPECT_EQ(LoadedPages(), step.loaded);
        EXPECT_EQ(Journal(), step.journal);
        // The set above cannot show a scene that was loaded twice, so the copies are counted
        // separately.
        for (const auto& name : step.loaded)
            EXPECT_EQ(Copies(name), 1) << name;
    }
    EXPECT_EQ(PageManager::ActiveAsyncOperationCount(), 0);
    EXPECT_TRUE(Wendle::Engine::BookSession::AllowedToShowMenu);
}

TEST_F(LegacyPages, APageInTheBooksOwnSceneOpensOnTheFirstFrameWithoutALoad) {
    WriteBook({{"Cover", {}, true, true}, {"P2", {}}});
    // Opens the book by hand because Open also settles, and its extra frames would hide a late
    // opening. Here exactly one frame follows the appearance of the manager. Cover reaches no
    // other page, so no load may be pending afterwards.
    runtime_.emplace();
    host::SceneManager::AddSource(scenes_);
    host::SceneManager::LoadSceneAsync("Main");
    ASSERT_TRUE(runtime_->StepUntil([] { return host::FindFirstObjectByType<PageManager>() != nullptr; }, 10));
    runtime_->Step();
    EXPECT_EQ(OpenPageName(), "Cover");
    EXPECT_EQ(Journal(), (Strings{"open Cover", "enter Cover"}));
    EXPECT_EQ(host::SceneManager::PendingCount(), 0u);
}

TEST_F(LegacyPages, ASecondTurnWhileAPageIsOpeningRetargetsItSoNothingIsEnteredTwice) {
    WriteBook(Chain(5));
    Open();
    Journal().clear();
    // P3 is not loaded: its opening waits; the next turn counts from it and a go-to retargets again.
    Manager().GoToPage("P3");
    EXPECT_TRUE(Manager().IsOpening());
    // The target moves from P3 to P4, to P5 and back to P4 while P1 is still open. P1 is therefore
    // left once and P4 entered once, and P3 and P5 have no entries in the journal; they end up
    // loaded as neighbours of P4.
    Manager().NextPage();
    Manager().NextPage();
    Manager().PreviousPage();
    Settle();
    EXPECT_EQ(OpenPageName(), "P4");
    EXPECT_EQ(Journal(), (Strings{"exit P1", "open P4", "enter P4"}));
    EXPECT_EQ(LoadedPages(), (std::set<std::string>{"P3", "P4", "P5"}));
    for (const char* name : {"P3", "P4", "P5"})
        EXPECT_EQ(Copies(name), 1) << name;
    EXPECT_FALSE(log_.Contains("second copy"));
}

TEST_F(LegacyPages, AReachablePageStillLoadingIsNotLoadedTwice) {
    WriteBook(Chain(3));
    Open();
    // P2 opens at once (it is loaded) and wants P3, then P1 is turned back to before P3 has arrived.
    Manager().NextPage();
    // Two single frames, not Settle, which would wait for P3 to arrive and leave nothing to
    // overlap. Turning to P1 and back makes P3 wanted a second time while its first load is still
    // running.
    runtime_->Step();
    runtime_->Step();
    Manager().PreviousPage();
    Manager().NextPage();
    Settle();
    EXPECT_EQ(OpenPageName(), "P2");
    EXPECT_EQ(Copies("P3"), 1);
    EXPECT_EQ(Copies("P1"), 1);
    EXPECT_FALSE(log_.Contains("second copy"));
}

TEST_F(LegacyPages, ThePageScenesOnTheirWayAreCountedUntilTheyArrive) {
    WriteBook(CoverAndThree());
    Open();
    EXPECT_EQ(PageManager::ActiveAsyncOperationCount(), 0);
    Manager().NextPage(); // P2 opens and wants P3
    // One frame is enough for the load of P3 to start but not to finish, so the count must be at
    // least 1 here and 0 again after settling.
    runtime_->Step();
    EXPECT_GE(PageManager::ActiveAsyncOperationCount(), 1);
    Settle();
    EXPECT_EQ(PageManager::ActiveAsyncOperationCount(), 0);
}

TEST_F(LegacyPages, GoToPageReadsASlashAsADashAndRefusesAnUnknownNameBeforeLeavingThePage) {
    WriteBook({{"P1", {"Chapter/2"}, true}, {"Chapter/2", {"P1"}}});
    Open();
    Journal().clear();
    // The name is checked before anything else happens: the exception leaves P1 open, and the
    // empty journal proves that it was not even exited.
    EXPECT_THROW(Manager().GoToPage("Nowhere"), std::invalid_argument);
    Settle();
    EXPECT_EQ(OpenPageName(), "P1");
    EXPECT_TRUE(Journal().empty());

    Manager().GoToPage("Chapter/2");
    Settle();
    EXPECT_EQ(OpenPageName(), "Chapter-2");
    EXPECT_EQ(Journal(), (Strings{"exit P1", "open Chapter-2", "enter Chapter-2"}));

    // The end-page node of a legacy book: its list never holds the end page.
    Journal().clear();
    auto& node = host::World::Current().CreateObject("End").AddComponent<Wendle::Engine::RequestTitleEndScreenAction>();
    // Asked through the node, the unknown page does not raise an exception in the test as the
    // direct call did; it ends as a log entry and the open page stays.
    Wendle::Engine::ActionExtensions::Do(&node, nullptr);
    Settle();
    EXPECT_EQ(OpenPageName(), "Chapter-2");
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(log_.Contains("there is no page named \"Book End Page\"")) << log_.Dump();
}

TEST_F(LegacyPages, StartUpLogsABadPageListAndStillOpensAPage) {
    struct Case {
        std::string name;
        std::vector<BookPage> pages;
        std::string opens;
        Strings errors;
    };
    // The marked page opens wherever it stands, hence B in the first case. With no mark the book
    // falls back to the page at index 0 and logs two errors. In the last case the second page
    // claims index 5 where 1 is expected.
    const std::vector<Case> cases = {
        {"first page later", {{"A", {}}, {"B", {}, true}}, "B", {"Page at index 0 is not the first page."}},
        {"no first page",
         {{"A", {}}, {"B", {}}},
         "A",
         {"Page at index 0 is not the first page.", "No page is marked as first page."}},
        {"badly numbered",
         {{"A", {}, true, false, 0}, {"B", {}, false, false, 5}},
         "A",
         {"Pages are not well-formatted."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new source keeps page texts of the previous case out of this one, and the log is
        // cleared because the errors are counted exactly.
        scenes_ = std::make_shared<MemoryScenes>();
        log_.Clear();
        WriteBook(c.pages);
        Open();
        EXPECT_EQ(OpenPageName(), c.opens);
        for (const auto& error : c.errors)
            EXPECT_TRUE(log_.Contains(host::LogLevel::Error, error)) << error;
        EXPECT_EQ(log_.Count(host::LogLevel::Error), c.errors.size()) << log_.Dump();
        // Closing the book here means that the old runtime is gone before the next case clears the
        // log, so nothing it logs while closing is counted there.
        runtime_.reset();
    }
}

TEST_F(LegacyPages, AnEmptyPageListLogsAndDoesNothing) {
    WriteBook({});
    Open();
    EXPECT_TRUE(log_.Contains(host::LogLevel::Error, "no pages"));
    // Relative turns in an empty book are quietly ignored, while going to a page by name still
    // throws, since the name cannot be found.
    Manager().NextPage();
    Manager().PreviousPage();
    EXPECT_THROW(Manager().GoToPage("P1"), std::invalid_argument);
    Settle();
    EXPECT_EQ(Manager().OpenPage(), nullptr);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(LegacyPages, APageThatCannotBeLoadedEndsItsOpeningWithAnError) {
    WriteBook(Chain(3));
    // P3 stays in the page list but loses its scene text, so GoToPage accepts the name and the
    // failure comes later, during the load.
    scenes_->texts.erase("P3");
    Open();
    Manager().GoToPage("P3");
    Settle();
    Settle();
    EXPECT_FALSE(Manager().IsOpening());
    EXPECT_EQ(OpenPageName(), "P1");
    EXPECT_TRUE(log_.Contains(host::LogLevel::Error, "P3")) << log_.Dump();
    // Reading goes on.
    Manager().NextPage();
    Settle();
    EXPECT_EQ(OpenPageName(), "P2");
}

} // namespace
} // namespace LegacyTests

namespace LegacyTests {
namespace {

TEST_F(LegacyPages, AFirstPageReloadedAsAReachablePageRunsNoneOfItsOpenChain) {
    WriteBook(Chain(3));
    Open();
    EXPECT_EQ(Journal(), (Strings{"open P1", "enter P1"}));
    // P3 reaches just P2, so P1 drops out of the loaded scenes. Its file still marks it as the
    // first scene, which must not make it open itself when it comes back as a neighbour.
    Manager().GoToPage("P3"); // P1 is unloaded
    Settle();
    ASSERT_EQ(LoadedPages(), (std::set<std::string>{"P2", "P3"}));
    Journal().clear();
    Manager().PreviousPage(); // P1 is reachable again and loads behind P2
    Settle();
    EXPECT_EQ(LoadedPages(), (std::set<std::string>{"P1", "P2", "P3"}));
    // P1 is loaded again by now, yet neither "open P1" nor "enter P1" may appear.
    EXPECT_EQ(Journal(), (Strings{"exit P3", "open P2", "enter P2"}));
}

TEST_F(LegacyPages, ThePageNodesTurnTheLegacyBook) {
    WriteBook(Chain(3));
    Open();
    host::World& world = host::World::Current();
    auto& next = world.CreateObject("Next").AddComponent<Wendle::Engine::GoToNextPageAction>();
    auto& previous = world.CreateObject("Previous").AddComponent<Wendle::Engine::GoToPreviousPageAction>();
    auto& go = world.CreateObject("Go").AddComponent<Wendle::Engine::GoToSceneAction>();
    go.sceneName = "P3";
    struct Row {
        Wendle::Engine::Action* node;
        std::string open;
    };
    // The rows build on one another in a single book: from P1 next leads to P2, the named go-to to
    // P3, and two steps back to P2 and P1. Their order therefore matters.
    for (const Row& row : std::vector<Row>{{&next, "P2"}, {&go, "P3"}, {&previous, "P2"}, {&previous, "P1"}}) {
        Wendle::Engine::ActionExtensions::Do(row.node, nullptr);
        Settle();
        EXPECT_EQ(OpenPageName(), row.open) << row.node->GetObject().Name();
    }
}

TEST_F(LegacyPages, APageListStoredUnderItsFormerNameIsRead) {
    WriteBook(Chain(2));
    std::string& main = scenes_->texts["Main"];
    // The key is matched with its quotes, which makes 7 characters and keeps longer names from
    // matching. It must be present in the text, as a failed search would make the replacement
    // throw.
    main.replace(main.find("\"pages\""), 7, "\"pageByPageName\"");
    Open();
    EXPECT_EQ(Manager().PageCount(), 2);
    EXPECT_EQ(OpenPageName(), "P1");
}

} // namespace
} // namespace LegacyTests
