#include <gtest/gtest.h>

#include "BookFixture.hpp"
#include "engine/pages/PageHooks.hpp"
#include "objects/SceneObject.hpp"
#include "scenes/SceneManager.hpp"

namespace PagesTest {
namespace {

using Wendle::Engine::MultipageManager;
using Wendle::Engine::PageHooks;
using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

Lines Only(const std::vector<std::string>& prefixes) {
    Lines out;
    for (auto& line : Journal())
        for (auto& prefix : prefixes)
            if (line.starts_with(prefix)) {
                out.push_back(line);
                break;
            }
    return out;
}
Lines Entries() {
    return Only({"OnEnter ", "enter ", "exit "});
}
Lines PageEvents() {
    return Only({"OpenPageEvent", "ClosePageEvent"});
}

// Each page's loader: a newer request supersedes an older one, and a load that arrives for a stale request is
// unloaded. Records which page scenes arrived and went.
class PageLoading : public BookFixture {
protected:
    void SetUp() override { MultipageManager::AddBookEndPageOnLoad = false; }
    void Record() {
        loadedToken_ = host::SceneManager::sceneLoaded.Subscribe(
            [this](host::Scene& scene, host::LoadSceneMode) { arrived_.push_back(scene.Name()); });
        unloadedToken_ = host::SceneManager::sceneUnloaded.Subscribe(
            [this](host::Scene& scene) { unloaded_.push_back(scene.Name()); });
    }
    int Count(const Lines& lines, const std::string& name) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), name));
    }
    // Starts the book and steps only until its first frame has run: its first pages are still loading.
    void OpenWhileLoading() {
        StartRuntime();
        Record();
        host::SceneManager::LoadSceneAsync("Main");
        ASSERT_TRUE(runtime_->StepUntil([] { return MultipageManager::Instance() != nullptr; }));
    }

    Lines arrived_;
    Lines unloaded_;
    host::EventToken loadedToken_;
    host::EventToken unloadedToken_;
};

TEST_F(PageLoading, AGoToSupersededBeforeItsPageLoadedEndsWithOnlyTheNewerPageLoadedAndEnteredOnce) {
    WriteBook(Chain(6));
    StartRuntime();
    Record();
    Open();
    Journal().clear();
    Book().GoToPage("P4"); // P3 P4 P5 start loading, P1 P2 unloading
    Book().GoToPage("P6"); // before P4 has loaded: P3 and P4 are released while loading, P5 stays wanted
    EXPECT_EQ(States(), "P1:Unloading P2:Unloading P3:Unloading P4:Unloading P5:Loading P6:Loading");
    SettleShowingOnlyTheCurrentPage();
    EXPECT_EQ(CurrentPageName(), "P6");
    EXPECT_EQ(States(), "P1:NotLoaded P2:NotLoaded P3:NotLoaded P4:NotLoaded P5:Loaded P6:Loaded");
    EXPECT_EQ(LoadedPageScenes(), (Names{"P5", "P6"}));
    // P4's scene did arrive, hidden, and went again; nothing was loaded twice.
    EXPECT_EQ(Count(arrived_, "P4"), 1);
    EXPECT_EQ(Count(unloaded_, "P4"), 1);
    EXPECT_EQ(Count(arrived_, "P5"), 1);
    EXPECT_EQ(Count(arrived_, "P6"), 1);
    EXPECT_EQ(PagesShowingContent(), Names{"P6"});
    runtime_->StepFrames(5);
    EXPECT_EQ(Entries(), (Lines{"exit P1", "OnEnter P6", "enter P6"}));
    EXPECT_EQ(PageEvents(), (Lines{"ClosePageEvent 0", "OpenPageEvent 3", "ClosePageEvent 3", "OpenPageEvent 5"}));
    EXPECT_EQ(Book().RunningTaskCount(), 0u);
    EXPECT_EQ(log_.Count(host::LogLevel::Warning) + log_.Count(host::LogLevel::Error), 0u) << log_.Dump();
}

TEST_F(PageLoading, PagesArriveOneAFrameNearestFirstAndATurnToALoadedPageEntersAtOnce) {
    WriteBook(Chain(7));
    StartRuntime();
    Record();
    Open();
    arrived_.clear();
    Journal().clear();
    Book().GoToPage("P5"); // P4 P5 P6 wanted; P5 itself first
    std::vector<Lines> frames;
    for (int i = 0; i < 4; ++i) {
        arrived_.clear();
        runtime_->Step();
        frames.push_back(arrived_);
    }
    EXPECT_EQ(frames, (std::vector<Lines>{{"P5"}, {"P4"}, {"P6"}, {}}));
    EXPECT_EQ(Entries(), (Lines{"exit P1", "OnEnter P5", "enter P5"})) << "entered with its neighbours";
    // A turn to a neighbour that is there is entered in the same call, while its own neighbour still loads.
    Journal().clear();
    Book().NextPage();
    EXPECT_EQ(Entries(), (Lines{"exit P5", "OnEnter P6", "enter P6"}));
    EXPECT_EQ(States(), "P1:NotLoaded P2:NotLoaded P3:NotLoaded P4:Unloading P5:Loaded P6:Loaded P7:Loading");
    Settle();
    EXPECT_EQ(LoadedPageScenes(), (Names{"P5", "P6", "P7"}));
}

TEST_F(PageLoading, APageReleasedWhileLoadingIsUnloadedOnArrivalAndOneWantedAgainKeepsItsOneLoad) {
    WriteBook(Chain(4));
    OpenWhileLoading();
    ASSERT_EQ(States(), "P1:Loading P2:Loading P3:NotLoaded P4:NotLoaded");
    Book().GoToPage("P4"); // P1 and P2 are released while their loads are in flight
    EXPECT_EQ(States(), "P1:Unloading P2:Unloading P3:Loading P4:Loading");
    Book().GoToPage("P3"); // P2 is wanted again: its load in flight serves the new request
    EXPECT_EQ(States(), "P1:Unloading P2:Loading P3:Loading P4:Loading");
    SettleShowingOnlyTheCurrentPage();
    EXPECT_EQ(States(), "P1:NotLoaded P2:Loaded P3:Loaded P4:Loaded");
    EXPECT_EQ(LoadedPageScenes(), (Names{"P2", "P3", "P4"}));
    EXPECT_EQ(Count(arrived_, "P1"), 1);
    EXPECT_EQ(Count(unloaded_, "P1"), 1);
    EXPECT_EQ(Count(arrived_, "P2"), 1); // no second copy was asked for
    EXPECT_EQ(Count(unloaded_, "P2"), 0);
    EXPECT_EQ(PagesShowingContent(), Names{"P3"});
    // Neither P1 (the start page, left before it loaded) nor P4 was entered.
    EXPECT_EQ(Entries(), (Lines{"OnEnter P3", "enter P3"}));
    EXPECT_TRUE(Book().AreReachablePagesReady());
    EXPECT_EQ(log_.Count(host::LogLevel::Warning) + log_.Count(host::LogLevel::Error), 0u) << log_.Dump();
}

TEST_F(PageLoading, APageWantedAgainWhileItsUnloadIsInFlightIsLoadedAgainAfterIt) {
    WriteBook(Chain(3));
    StartRuntime();
    Record();
    Open();
    Journal().clear();
    Book().GoToPage("P3"); // P1 starts unloading
    Book().GoToPage("P1"); // and is wanted again at once
    EXPECT_EQ(States(), "P1:Loading P2:Loaded P3:Unloading");
    Settle();
    EXPECT_EQ(States(), "P1:Loaded P2:Loaded P3:NotLoaded");
    EXPECT_EQ(CopiesLoaded("P1"), 1);
    EXPECT_EQ(Count(arrived_, "P1"), 2);
    EXPECT_EQ(Count(unloaded_, "P1"), 1);
    EXPECT_EQ(PagesShowingContent(), Names{"P1"});
    EXPECT_EQ(Entries(), (Lines{"exit P1", "OnEnter P1", "enter P1"}));
}

TEST_F(PageLoading, APageSceneUnloadedBySomeoneElseIsLostAndLoadedAgainWhenNeeded) {
    WriteBook(Chain(3));
    Open();
    host::SceneManager::UnloadSceneAsync("P2");
    Settle();
    EXPECT_EQ(States(), "P1:Loaded P2:NotLoaded P3:NotLoaded");
    EXPECT_FALSE(Book().AreReachablePagesReady());
    Book().NextPage(); // P2 is needed again
    EXPECT_EQ(States(), "P1:Loaded P2:Loading P3:Loading");
    Settle();
    EXPECT_EQ(States(), "P1:Loaded P2:Loaded P3:Loaded");
    EXPECT_EQ(PagesShowingContent(), Names{"P2"});
    EXPECT_EQ(Entries(), (Lines{"OnEnter P1", "enter P1", "exit P1", "OnEnter P2", "enter P2"}));
}

// Moves the book on to `page` from a page's entry steps, once.
class GoToOnEnter : public host::Component, public Wendle::Engine::IEnteredPageListener {
public:
    std::string page;
    void OnEnteredPage() override {
        if (done_)
            return;
        done_ = true;
        Journal().push_back("go to " + page);
        MultipageManager::Instance()->GoToPage(page);
    }

private:
    bool done_ = false;
};

// P1 <-> P2 <-> P3, and P4 reached by name only, with a hint scheduler, the zoom reset and timeline rewind.
class PageReentry : public BookFixture {
protected:
    void SetUp() override {
        MultipageManager::AddBookEndPageOnLoad = false;
        WriteBook({{"P1", {"P2"}, true}, {"P2", {"P1", "P3"}}, {"P3", {"P2"}}, {"P4", {"P3"}}},
                  /*hintScheduler*/ true);
        StartRuntime();
        PageHooks::resetZoom = [] { Journal().push_back("reset zoom"); };
        PageHooks::rewindTimelines = [](Wendle::Engine::Page& page) { Journal().push_back("rewind " + page.Name()); };
        Open();
    }
    // A go-to listener on the page's content root, so that it runs before the page's own listener probe.
    void GoFrom(const std::string& pageName, const std::string& target) {
        auto* root = Book().FindPage(pageName)->PageComponent->GetObject().Find("Root");
        ASSERT_NE(root, nullptr);
        root->AddComponent<GoToOnEnter>().page = target;
    }
    void ExpectOnlyP1Current() {
        EXPECT_EQ(CurrentPageName(), "P1");
        EXPECT_EQ(PagesShowingContent(), Names{"P1"});
        EXPECT_EQ(LoadedPageScenes(), (Names{"P1", "P2"}));
        EXPECT_EQ(Book().RunningTaskCount(), 0u);
    }
};

TEST_F(PageReentry, AGoToFromTheEntryStepsOfAPageTurnedToLeavesItWithoutFinishingItsEntry) {
    GoFrom("P2", "P1");
    Journal().clear();
    Book().NextPage();
    // P2's own listener and its hinting do not run after the book has left it.
    EXPECT_EQ(Journal(),
              (Lines{"reset zoom", "ClosePageEvent 0", "exit P1", "rewind P1", "hints off", "OpenPageEvent 1",
                     "OnEnter P2", "go to P1", "reset zoom", "ClosePageEvent 1", "exit P2", "rewind P2", "hints off",
                     "OnEnter P1", "enter P1", "hints on P1", "OpenPageEvent 0"}));
    Settle();
    ExpectOnlyP1Current();
}

TEST_F(PageReentry, AGoToFromTheEntryStepsOfAPageGoneToByNameReportsThatPageBeforeClosingIt) {
    GoFrom("P2", "P1");
    Journal().clear();
    Book().GoToPage("P2");
    EXPECT_EQ(Journal(), (Lines{"reset zoom", "ClosePageEvent 0", "exit P1", "rewind P1", "hints off", "OnEnter P2",
                                "go to P1", "OpenPageEvent 1", "reset zoom", "ClosePageEvent 1", "exit P2", "rewind P2",
                                "hints off", "OnEnter P1", "enter P1", "hints on P1", "OpenPageEvent 0"}));
    Settle();
    ExpectOnlyP1Current();
}

TEST_F(PageReentry, AGoToFromTheEntryOfAPageThatHasJustLoadedEntersTheNewPageOnly) {
    bool moved = false;
    Wendle::Engine::Page::OnEnter.Subscribe([&] {
        if (!moved && CurrentPageName() == "P4") {
            moved = true;
            Book().GoToPage("P3");
        }
    });
    Book().GoToPage("P4"); // not loaded: entered by the page-load wait
    Journal().clear();
    Settle();
    EXPECT_EQ(Journal(), (Lines{"OnEnter P4", "reset zoom", "ClosePageEvent 3", "exit P4", "rewind P4", "hints off",
                                "OnEnter P3", "enter P3", "hints on P3", "OpenPageEvent 2"}));
    EXPECT_EQ(CurrentPageName(), "P3");
    EXPECT_EQ(PagesShowingContent(), Names{"P3"});
    EXPECT_EQ(LoadedPageScenes(), (Names{"P2", "P3"}));
    EXPECT_EQ(Book().RunningTaskCount(), 0u);
}

} // namespace
} // namespace PagesTest
