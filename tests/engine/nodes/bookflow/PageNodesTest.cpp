/*
 * Checks how the page-navigation nodes move a book between pages, and what they do when a manager,
 * an animation or a page is not there. The tests write page scenes as JSON, load them with a main
 * scene holding the chosen managers, run a node's chain and compare the result with what is
 * expected, in most cases the journal line by line. Loading writes to the same journal and log as
 * the chains do, so OpenBook empties both once the book has settled on its page. The table tests
 * rebuild the book for each row, so a turn made in one row does not shift the start of the next.
 */
#include <gtest/gtest.h>

#include "BookFlowFixture.hpp"
#include "engine/nodes/bookflow/EnteredPageListener.hpp"
#include "engine/nodes/bookflow/GoToPageAction.hpp"
#include "engine/nodes/bookflow/PageTurnAction.hpp"
#include "objects/World.hpp"
#include "scenes/SceneManager.hpp"

namespace BookFlowTests {
namespace {

using namespace Wendle::Engine;
using Lines = std::vector<std::string>;

// On each page: listeners that mark the page's entry and exit, and the page nodes, each followed by the
// mark "After".
std::string PageScene(const std::string& page) {
    // The ids repeat from page to page, so a ref has to resolve inside its own page. The page name
    // is built into the object names, which is how the journal tells "run Enter P1" from "run
    // Enter P3". Every navigation node points its andThen at component 21, so a chain that goes on
    // to its end leaves "run After" as its last mark.
    return R"([
      {"id": 10, "name": "Enter )" +
           page + R"(", "components": [
          {"id": 11, "type": "Wendle.Engine.EnteredPageListener", "fields": {"action": {"ref": 12}}},
          {"id": 12, "type": "Test.Mark"}]},
      {"id": 13, "name": "Exit )" +
           page + R"(", "components": [
          {"id": 14, "type": "Wendle.Engine.ExitedPageListener", "fields": {"action": {"ref": 15}}},
          {"id": 15, "type": "Test.Mark"}]},
      {"id": 20, "name": "After", "components": [{"id": 21, "type": "Test.Mark"}]},
      {"id": 22, "name": "Next", "components": [{"id": 23, "type": "Wendle.Engine.GoToNextPageAction",
          "fields": {"andThen": {"ref": 21}}}]},
      {"id": 24, "name": "Previous", "components": [{"id": 25, "type": "Wendle.Engine.GoToPreviousPageAction",
          "fields": {"andThen": {"ref": 21}}}]},
      {"id": 26, "name": "To P3", "components": [{"id": 27, "type": "Wendle.Engine.GoToSceneAction",
          "fields": {"sceneName": "P3", "andThen": {"ref": 21}}}]},
      {"id": 28, "name": "To Attic", "components": [{"id": 29, "type": "Wendle.Engine.GoToSceneAction",
          "fields": {"sceneName": "Attic", "andThen": {"ref": 21}}}]},
      {"id": 30, "name": "To End", "components": [{"id": 31, "type": "Wendle.Engine.RequestTitleEndScreenAction",
          "fields": {"andThen": {"ref": 21}}}]},
      {"id": 32, "name": "Animated", "components": [{"id": 33, "type": "Wendle.Engine.GoToPageAction",
          "fields": {"pageName": "P3", "animationTime": 1.5, "andThen": {"ref": 21}}}]}
    ])";
}

// What the book holds beside its pages.
struct Managers {
    bool legacy = false;
    bool animation = false;
    // When false, the main scene gets an empty page list and P1 is loaded as a scene of its own.
    bool multipage = true;
    // The end page takes the index after the three pages: P1 to P3 are 0 to 2, so it is reported
    // as 3.
    bool endPage = false;
};

class PageNodes : public BookFlowFixture {
protected:
    // A book of the pages P1, P2 and P3, P1 first, with the managers asked for, open on `page`. Without a
    // multipage manager, P1 is loaded beside "Main".
    void OpenBook(Managers with, const std::string& page = "P1") {
        Restart();
        if (with.endPage)
            AddEndPage();
        for (const char* name : {"P1", "P2", "P3"})
            AddPage(name, PageScene(name));
        std::vector<std::string> extra;
        if (with.legacy)
            extra.push_back(
                R"({"id": 90, "name": "Legacy", "components": [{"id": 91, "type": "Test.LegacyPagesProbe"}]})");
        if (with.animation)
            extra.push_back(
                R"({"id": 92, "name": "Animation", "components": [{"id": 93, "type": "Test.PageAnimationProbe"}]})");
        std::string objects = "[";
        // Puts a comma before each object but the first; with no managers asked for, the text is
        // just "[]".
        for (size_t i = 0; i < extra.size(); ++i)
            objects += (i ? ", " : "") + extra[i];
        AddMain(with.multipage ? std::vector<std::string>{"P1", "P2", "P3"} : std::vector<std::string>{},
                objects + "]");
        Load("Main");
        if (!with.multipage)
            Load("P1");
        else if (page != "P1") {
            // The turn has to be over before the journal is cleared below, or its close, exit and
            // enter lines would show up in the test's expectations.
            Book().GoToPage(page);
            Settle();
        }
        Journal().clear();
        log_.Clear();
    }
    // Runs the chain of the named node on the page the book is open on.
    void RunOnPage(const std::string& node) {
        // With no multipage manager there is no current page to ask for, and P1 is the page that
        // OpenBook loaded.
        std::string page = MultipageManager::Instance() ? CurrentPage() : "P1";
        ActionExtensions::Do(&OnPage<Action>(page, node), nullptr);
    }
};

// Each row opens the book on P2, the middle page, so that both directions have a page to turn to.
// Event numbers are zero-based page indices: leaving P2 gives "ClosePageEvent 1", and arriving at
// P3 gives "OpenPageEvent 2". The probes only record the request, so rows that reach one show a
// single line and no page events.
TEST_F(PageNodes, NextAndPreviousTurnThroughTheLegacyManagerTheAnimationOrAtOnce) {
    struct Row {
        const char* name;
        Managers with;
        const char* node;
        bool swipe;
        Lines journal; // before the chain's "run After"
    } rows[] = {
        // Without a page-turn animation a swiping turn happens at once; a turn by one page reports the opened
        // page before entering it.
        {"multipage, swipe", {}, "Next", true, {"ClosePageEvent 1", "run Exit P2", "OpenPageEvent 2", "run Enter P3"}},
        {"multipage, back",
         {},
         "Previous",
         false,
         {"ClosePageEvent 1", "run Exit P2", "OpenPageEvent 0", "run Enter P1"}},
        {"animation, swipe", {.animation = true}, "Next", true, {"animated next"}},
        {"animation, swipe back", {.animation = true}, "Previous", true, {"animated previous"}},
        {"animation, no swipe",
         {.animation = true},
         "Next",
         false,
         {"ClosePageEvent 1", "run Exit P2", "OpenPageEvent 2", "run Enter P3"}},
        // The legacy page manager is preferred whenever the book has one.
        {"legacy", {.legacy = true, .animation = true}, "Next", true, {"legacy next"}},
        {"legacy, back", {.legacy = true}, "Previous", false, {"legacy previous"}},
        // A book without any page manager does nothing, and the chain goes on.
        {"none", {.animation = true, .multipage = false}, "Next", true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenBook(row.with, "P2");
        // OpenBook ignores the page asked for when there is no multipage manager, so the node must
        // then be looked up on P1.
        std::string page = row.with.multipage ? "P2" : "P1";
        // The field is set on the loaded node, as the page JSON does not give it. Next and
        // Previous are both reached through their common type PageTurnAction.
        OnPage<PageTurnAction>(page, row.node).swipe = row.swipe;
        RunOnPage(row.node);
        Lines expected = row.journal;
        expected.push_back("run After");
        EXPECT_EQ(Journal(), expected);
        // Nothing may be logged, not even in the row without a manager; the animated go-to further
        // down warns in that case.
        EXPECT_EQ(log_.Entries().size(), 0u) << log_.Dump();
    }
}

// A node that looked for its manager only once, when it was enabled, would find none here and stay
// on P1.
TEST_F(PageNodes, TheTurnNodesFindManagersLoadedAfterThem) {
    // A scene of nodes that was enabled before the book's main scene was there.
    AddScene("Early",
             R"([{"id": 1, "name": "Next", "components": [{"id": 2, "type": "Wendle.Engine.GoToNextPageAction"}]}])");
    for (const char* name : {"P1", "P2", "P3"})
        AddPage(name, PageScene(name));
    AddMain({"P1", "P2", "P3"});
    // The order of these two loads is the point of the test: the node goes live first, the
    // managers after it.
    Load("Early");
    Load("Main");
    Run("Next");
    EXPECT_EQ(CurrentPage(), "P2");
}

// A jump enters the target page before it reports it open, the reverse of a turn by one page: "run
// Enter P3" comes ahead of "OpenPageEvent 2". The end page has no enter mark in the journal, only
// its event. In the legacy rows the probe notes the page name and nothing moves, so the multipage
// manager still stands on P1.
TEST_F(PageNodes, GoToPageAndTheEndScreenGoThroughTheLegacyManagerOrTheMultipageManager) {
    struct Row {
        const char* name;
        Managers with;
        const char* node;
        Lines journal;
        const char* page; // after the chain; "" without a multipage manager
    } rows[] = {
        {"multipage",
         {.animation = true, .endPage = true},
         "To P3",
         {"ClosePageEvent 0", "run Exit P1", "run Enter P3", "OpenPageEvent 2"},
         "P3"},
        {"end page",
         {.endPage = true},
         "To End",
         {"ClosePageEvent 0", "run Exit P1", "OpenPageEvent 3"},
         "Book End Page"},
        {"legacy", {.legacy = true, .animation = true}, "To P3", {"legacy goto P3"}, "P1"},
        {"legacy end page", {.legacy = true, .endPage = true}, "To End", {"legacy goto Book End Page"}, "P1"},
        {"none", {.animation = true, .multipage = false}, "To P3", {}, ""},
        {"none, end page", {.multipage = false}, "To End", {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenBook(row.with);
        RunOnPage(row.node);
        Lines expected = row.journal;
        expected.push_back("run After");
        EXPECT_EQ(Journal(), expected);
        EXPECT_EQ(log_.Entries().size(), 0u) << log_.Dump();
        // An empty string has the terminator as its first character, so rows without a multipage
        // manager skip the page check.
        if (*row.page) {
            Settle();
            EXPECT_EQ(CurrentPage(), row.page);
        }
    }
}

// The target must be resolved before the first step of leaving. If the close event and exit steps
// ran first, a bad name would strand the reader on a page that counts as left. The legacy row
// shows that a legacy manager, when present, is the one that refuses, with its own message.
TEST_F(PageNodes, AnUnknownPageIsRefusedBeforeTheCurrentPageIsLeft) {
    struct Row {
        const char* name;
        Managers with;
        const char* node;
        const char* refusal;
    } rows[] = {
        {"unknown page", {.endPage = true}, "To Attic", "there is no page named \"Attic\""},
        // A title opened without the app's end page.
        {"no end page", {}, "To End", "there is no page named \"Book End Page\""},
        {"legacy", {.legacy = true, .endPage = true}, "To Attic", "no legacy page Attic"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenBook(row.with);
        RunOnPage(row.node);
        // No exit steps, no close event: the page stays entered; the failure is logged and the chain goes on.
        EXPECT_EQ(Journal(), (Lines{"run After"}));
        // Exactly one exception is logged, and "run After" above shows that it does not stop the
        // chain.
        EXPECT_EQ(log_.Count(host::LogLevel::Exception), 1u) << log_.Dump();
        EXPECT_TRUE(log_.Contains(host::LogLevel::Exception, row.refusal)) << log_.Dump();
        Settle();
        EXPECT_EQ(CurrentPage(), "P1");
        // Removes "run After", so that the turn's own lines start at index 0: the close event
        // first, then the exit mark at index 1.
        Journal().clear();
        Book().NextPage(); // P1 was never left: leaving it now runs its exit steps once
        EXPECT_EQ(Journal().at(1), "run Exit P1");
    }
}

// The name is matched with its case: "cut" jumps at once with the same journal as a plain go-to,
// while "Cut" and the empty name match nothing, do nothing and log nothing. The custom row also
// shows that animationTime, 1.5 in the page JSON, is handed on.
TEST_F(PageNodes, AnimatedGoToPicksTheAnimationByItsExactName) {
    struct Row {
        const char* animationName;
        Lines journal;
    } rows[] = {
        {"cut", {"ClosePageEvent 0", "run Exit P1", "run Enter P3", "OpenPageEvent 2"}},
        {"fade", {"fade to P3"}},
        {"swipe", {"swipe to P3"}},
        {"custom", {"wait 1.5 s for P3"}},
        {"Cut", {}},
        {"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.animationName);
        OpenBook({.animation = true});
        OnPage<GoToPageAction>("P1", "Animated").animationName = row.animationName;
        RunOnPage("Animated");
        Lines expected = row.journal;
        expected.push_back("run After");
        EXPECT_EQ(Journal(), expected);
        EXPECT_EQ(log_.Entries().size(), 0u) << log_.Dump();
    }
}

// Three attempts on one book: the first two are each held back by one condition, the third meets
// both.
TEST_F(PageNodes, AnimatedGoToWaitsForTheAnimationAndTheReachablePages) {
    OpenBook({.animation = true});
    OnPage<GoToPageAction>("P1", "Animated").animationName = "fade";
    auto& animation = *Object("Animation").GetComponent<PageAnimationProbe>();

    animation.allowSwipe = false; // a turn is running
    RunOnPage("Animated");
    animation.allowSwipe = true;
    // The chain's target is P3, yet P2, the neighbour of the open page, is enough to hold the
    // animation back while it is loading.
    Book().FindPage("P2")->SceneLoadState = MultipageManager::SceneLoadState::Loading;
    RunOnPage("Animated");
    Book().FindPage("P2")->SceneLoadState = MultipageManager::SceneLoadState::Loaded;
    RunOnPage("Animated");
    // Each held-back attempt leaves only its "run After". If either condition were dropped,
    // another "fade to P3" would appear among the first lines.
    EXPECT_EQ(Journal(), (Lines{"run After", "run After", "fade to P3", "run After"}));
}

// The animation name is "cut", which uses no effect of the probe, and the animation component is
// still required. Both cases give a warning rather than an exception, and the chain goes on.
TEST_F(PageNodes, AnimatedGoToWithoutTheAnimationOrTheBookWarnsAndDoesNothing) {
    struct Row {
        const char* name;
        Managers with;
        const char* warning;
    } rows[] = {
        {"no animation", {}, "the book has no page-turn animation"},
        {"no multipage manager", {.animation = true, .multipage = false}, "the book has no multipage manager"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenBook(row.with);
        OnPage<GoToPageAction>("P1", "Animated").animationName = "cut";
        RunOnPage("Animated");
        EXPECT_EQ(Journal(), (Lines{"run After"}));
        EXPECT_EQ(log_.Count(host::LogLevel::Exception), 0u) << log_.Dump();
        EXPECT_TRUE(log_.Contains(host::LogLevel::Warning, row.warning)) << log_.Dump();
        if (row.with.multipage) {
            EXPECT_EQ(CurrentPage(), "P1");
        }
    }
}

TEST_F(PageNodes, APageNodeUnderAnInactiveObjectFindsTheBookWhenItsChainRuns) {
    // The page's entry steps reach a listener under an inactive object; the go-to node beside it was never
    // created, and still finds the book when the chain reaches it.
    AddPage("P1", R"([
      {"id": 10, "name": "Hidden", "active": false, "components": [
          {"id": 11, "type": "Wendle.Engine.EnteredPageListener", "fields": {"action": {"ref": 12}}},
          {"id": 12, "type": "Test.Mark", "fields": {"andThen": {"ref": 13}}},
          {"id": 13, "type": "Wendle.Engine.GoToSceneAction", "fields": {"sceneName": "P2"}}]}])");
    // P2 marks its own entry, so the journal shows that the jump got there.
    AddPage("P2", R"([{"id": 10, "name": "Arrived", "components": [
          {"id": 11, "type": "Wendle.Engine.EnteredPageListener", "fields": {"action": {"ref": 12}}},
          {"id": 12, "type": "Test.Mark"}]}])");
    AddMain({"P1", "P2"});
    Load("Main");
    // The journal is not cleared after loading, so it holds the whole path: P1 is reported open
    // and entered, its mark runs, and the go-to closes page 0 and enters P2 before reporting it as
    // page 1. P1 has no exit listener, hence no line between the close and "run Arrived".
    EXPECT_EQ(Journal(),
              (Lines{"OpenPageEvent 0", "run Hidden", "ClosePageEvent 0", "run Arrived", "OpenPageEvent 1"}));
    EXPECT_EQ(CurrentPage(), "P2");
}

TEST_F(PageNodes, EnteredListenersRunAgainWhenTheAppReplaysThePage) {
    OpenBook({});
    auto& listener = OnPage<EnteredPageListener>("P1", "Enter P1");
    std::vector<RuntimeNode*> senders;
    listener.OnInputReceived.Subscribe([&](RuntimeNode* sender) { senders.push_back(sender); });
    OnPage<Action>("P1", "Enter P1").OnInputReceived.Subscribe([&](RuntimeNode* sender) { senders.push_back(sender); });
    // Replays the entry without leaving the page. OpenBook has cleared the journal, so the single
    // "run Enter P1" below comes from this call.
    listener.OnEnteredPage();
    EXPECT_EQ(Journal(), (Lines{"run Enter P1"}));
    // The listener is started with no sender and then passes itself on as the sender of its
    // action.
    EXPECT_EQ(senders, (std::vector<RuntimeNode*>{nullptr, &listener}));
}

} // namespace
} // namespace BookFlowTests
