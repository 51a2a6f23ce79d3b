/*
 * Pins the order of the steps in a page turn by comparing the whole journal, in which the
 * fixture's listeners, the page events and the hooks from SetUp all write. Tests open the book and
 * clear the journal before the turn they check, so only that turn's lines are compared. NextPage
 * and PreviousPage report the new page before entering it, while GoToPage enters a loaded page
 * first and reports it afterwards. The later tests follow what entry leaves in the static session:
 * the saved index and the swipe, zoom and hinting switches.
 */
#include <gtest/gtest.h>

#include "BookFixture.hpp"
#include "engine/pages/PageHooks.hpp"
#include "engine/session/BookSession.hpp"
#include "prefs/Prefs.hpp"

namespace PagesTest {
namespace {

using Wendle::Engine::BookSession;
using Wendle::Engine::PageHooks;
using Lines = std::vector<std::string>;

// P1 <-> P2 <-> P3, and P4 reached by name only; every page shows what is handed to the hint scheduler.
class PageTurnOrder : public BookFixture {
protected:
    void SetUp() override {
        WriteBook({{"P1", {"P2"}, true},
                   {"P2", {"P1", "P3"}, false, true, /*blockSwiping*/ true, /*blockZooming*/ true},
                   {"P3", {"P2"}},
                   {"P4", {"P3"}}},
                  /*hintScheduler*/ true);
        StartRuntime();
        // Both hooks only write to the journal. In particular this zoom reset does not switch
        // swiping back on, which the swipe test below depends on.
        PageHooks::resetZoom = [] { Journal().push_back("reset zoom"); };
        PageHooks::rewindTimelines = [](Wendle::Engine::Page& page) { Journal().push_back("rewind " + page.Name()); };
    }
};

TEST_F(PageTurnOrder, OpeningReportsThePageAndEntersItOnceItsSceneHasLoaded) {
    Open();
    // The report comes first because P1's scene is still loading when the book opens; entry has to
    // wait for it.
    EXPECT_EQ(Journal(), (Lines{"OpenPageEvent 0", "OnEnter P1", "enter P1", "hints on P1"}));
}

TEST_F(PageTurnOrder, NextAndPreviousExitReportAndEnterInTheirOrder) {
    Open();
    Journal().clear();
    // P2 was loaded along with P1 as its neighbour, so the whole turn, exit and entry, completes
    // inside this call.
    Book().NextPage();
    EXPECT_EQ(Journal(), (Lines{"reset zoom", "ClosePageEvent 0", "exit P1", "rewind P1", "hints off",
                                "OpenPageEvent 1", "OnEnter P2", "enter P2", "hints on P2"}));
    Settle();
    Journal().clear();
    Book().PreviousPage();
    EXPECT_EQ(Journal(), (Lines{"reset zoom", "ClosePageEvent 1", "exit P2", "rewind P2", "hints off",
                                "OpenPageEvent 0", "OnEnter P1", "enter P1", "hints on P1"}));
}

TEST_F(PageTurnOrder, GoToALoadedPageEntersItBeforeReportingIt) {
    Open();
    Journal().clear();
    Book().GoToPage("P2");
    EXPECT_EQ(Journal(), (Lines{"reset zoom", "ClosePageEvent 0", "exit P1", "rewind P1", "hints off", "OnEnter P2",
                                "enter P2", "hints on P2", "OpenPageEvent 1"}));
}

TEST_F(PageTurnOrder, GoToAPageStillLoadingReportsItAndEntersItWhenItIsReady) {
    Open();
    Journal().clear();
    // P1 does not reach P4, so its load only starts here. The exit steps and the report do not
    // wait for it, and the entry steps follow during Settle.
    Book().GoToPage("P4");
    EXPECT_EQ(Journal(),
              (Lines{"reset zoom", "ClosePageEvent 0", "exit P1", "rewind P1", "hints off", "OpenPageEvent 3"}));
    Journal().clear();
    Settle();
    EXPECT_EQ(Journal(), (Lines{"OnEnter P4", "enter P4", "hints on P4"}));
    EXPECT_EQ(CurrentPageName(), "P4");
}

TEST_F(PageTurnOrder, ListenersDestroyedSinceTheyWereFoundAreSkipped) {
    Open();
    Book().NextPage(); // P2's listeners are found and kept
    Settle();
    host::Destroy(Book().FindPage("P2")->PageComponent->GetObject().Find("Root/Probe"));
    // The step lets the destruction take effect, leaving the listeners kept from P2's first entry
    // pointing at a destroyed object.
    runtime_->Step();
    Journal().clear();
    Book().PreviousPage();
    Settle();
    Book().NextPage();
    // Only the lines from the destroyed probe, "exit P2" and "enter P2", are missing. The page's
    // own OnEnter, the rewind and the hinting still run.
    EXPECT_EQ(Journal(), (Lines{"reset zoom", "ClosePageEvent 1", "rewind P2", "hints off", "OpenPageEvent 0",
                                "OnEnter P1", "enter P1", "hints on P1", "reset zoom", "ClosePageEvent 0", "exit P1",
                                "rewind P1", "hints off", "OpenPageEvent 1", "OnEnter P2", "hints on P2"}));
}

TEST_F(PageTurnOrder, TheSaveOnEntryHoldsTheNewPageIndex) {
    std::vector<int> saved;
    // Saving from inside OnEnter shows that the current index is already updated when entry
    // begins; a later update would store the page just left.
    Wendle::Engine::Page::OnEnter.Subscribe([&] {
        BookSession::PersistBookSession();
        saved.push_back(*BookSession::bookSessionSaveData->ints.TryGetValue(
            Wendle::Engine::MultipageManager::SessionSaveDataFirstPageIndexKey));
    });
    Open();
    Book().NextPage();
    Settle();
    Book().GoToPage("P4");
    Settle();
    // The values are the indexes of P1, P2 and P4, one save per entry.
    EXPECT_EQ(saved, (std::vector<int>{0, 1, 3}));

    // The session's settings events carry the book's current page too.
    host::Prefs::DeleteAll();
    Journal().clear();
    BookSession::SetMusicEnabled(false);
    host::Prefs::DeleteAll();
    EXPECT_EQ(Journal(), Lines{"TitleSettingsEvent 3"});
}

TEST_F(PageTurnOrder, EntrySetsThePageSwitchesAndLeavesSwipingOffUntilSomethingGivesItBack) {
    Open();
    EXPECT_FALSE(BookSession::swipeIsDisabledOnPage);
    EXPECT_FALSE(BookSession::swipeIsDisabled);
    Book().NextPage(); // P2 blocks swiping and zooming
    EXPECT_TRUE(BookSession::swipeIsDisabledOnPage);
    EXPECT_TRUE(BookSession::swipeIsDisabled);
    EXPECT_TRUE(BookSession::zoomIsDisabledOnPage);
    Settle();
    Book().NextPage(); // P3 blocks nothing, and there is no zoom reset to give swiping back
    EXPECT_FALSE(BookSession::swipeIsDisabledOnPage);
    // The page switch is worked out anew on each entry, but swipeIsDisabled is only ever set by
    // entry here: P2 turned it on and P3 does not clear it.
    EXPECT_TRUE(BookSession::swipeIsDisabled);
    EXPECT_FALSE(BookSession::zoomIsDisabledOnPage);

    BookSession::swipeIsDisabled = false;
    BookSession::swipeIsDisabledGlobally = true;
    BookSession::zoomIsDisabledGlobally = true;
    Settle();
    Book().PreviousPage();
    Settle();
    // This turn ends on P3, which blocks nothing itself. Its page switches still come out true
    // because the global ones are set, so a global block carries over to each page entered.
    Book().NextPage();
    EXPECT_TRUE(BookSession::swipeIsDisabledOnPage);
    EXPECT_TRUE(BookSession::swipeIsDisabled);
    EXPECT_TRUE(BookSession::zoomIsDisabledOnPage);
}

TEST_F(PageTurnOrder, WithHintingDisabledEntryRunsTheListenersButNoHintingWhileExitStillTearsItDown) {
    BookSession::HintingDisabled = true;
    Open();
    Journal().clear();
    Book().NextPage();
    // "hints on P2" is absent, yet "hints off" still appears for P1: the switch holds back
    // starting hints, not tearing them down.
    EXPECT_EQ(Journal(), (Lines{"reset zoom", "ClosePageEvent 0", "exit P1", "rewind P1", "hints off",
                                "OpenPageEvent 1", "OnEnter P2", "enter P2"}));
}

} // namespace
} // namespace PagesTest
