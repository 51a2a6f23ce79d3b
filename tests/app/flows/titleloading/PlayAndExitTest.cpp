// Opening a sample title from the loopback cloud and closing it: the steps in order with their events,
// the exit reason, saving on every page entry, resuming, replaying and two titles in a row.
#include "TitleLoadingFixture.hpp"

#include "app/flows/intitle/BookOverlay.hpp"
#include "files/Files.hpp"
#include "platform/web/ScriptedServer.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "resources/Resources.hpp"

// Plays whole titles against a local cloud and follows each from PlayTitle to the exit. The play
// task stays pending while the title is open and yields the exit reason, so tests wait for a page
// entry to know that the book is open, and for the task to know that it is closed. Page entries
// are counted across titles, which is why later openings compare with a count taken before. Saved
// states live in the preferences under a key per title and carry over from one opening to the next
// within a test.
HOST_REGISTER_COMPONENT(titleloadingtest::HomeScreen, "Test.HomeScreen");

namespace titleloadingtest {
namespace {

// The position of each text in the log, in the order given; fails the test when one is missing or out of order.
void ExpectInOrder(const host::LogCapture& log, const std::vector<std::string>& texts) {
    // Kept across the texts, so each search goes on where the last one ended.
    size_t at = 0;
    for (const auto& text : texts) {
        bool found = false;
        // The step also runs after a match, so two texts cannot share one entry: a match at 3
        // makes the next search start at 4. A missing text runs to the end, and all texts after it
        // fail too.
        for (; at < log.Entries().size() && !found; ++at)
            found = log.Entries()[at].text.find(text) != std::string::npos;
        EXPECT_TRUE(found) << "'" << text << "' missing or out of order in:\n" << log.Dump();
    }
}

TEST_F(TitleLoadingTest, PlayAndExitRunTheirStepsInOrderAndGiveTheReason) {
    std::vector<std::string> trace;
    BookLoader::OnStartedBookRuntime.Subscribe([&] { trace.push_back("started"); });
    BookLoader::OnStoppedBookRuntime.Subscribe([&] { trace.push_back("stopped"); });
    // The intro is not hidden here, so its timed release of the artwork can be checked further
    // down.
    auto play = BookLoader::PlayTitle(Title("lantern-walk"), true, false, true);
    EXPECT_FALSE(BookLoader::IsExiting());
    // Waits for the first page rather than for the task, which would not finish before an exit.
    ASSERT_TRUE(Pump([&] { return pageEntries > 0; }));

    // Opened: behind the dummy screen, the app camera off, the screen awake, landscape for a rotating title.
    EXPECT_EQ(trace, std::vector<std::string>{"started"});
    EXPECT_EQ(BookLoader::CurrentTitle()->Id, "lantern-walk");
    EXPECT_EQ(BookSession::activeBookId, "lantern-walk");
    EXPECT_EQ(Orlind::App::Screens::ScreenBase::ActiveScreen()->GetObject().Name(), "Book Loader Dummy Screen");
    EXPECT_FALSE(Orlind::App::AppCamera::Instance()->Enabled());
    EXPECT_EQ(host::Device::SleepTimeout(), host::SleepTimeout::NeverSleep);
    EXPECT_EQ(host::Device::CurrentScreenOrientation(), host::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(host::Resources::UnloadUnusedAssetsCount(), 2u);
    EXPECT_NE(host::SceneManager::GetSceneByName("Book overlay"), nullptr);
    EXPECT_EQ(CurrentPage(), "Cover");
    EXPECT_TRUE(MultipageManager::AddBookEndPageOnLoad);
    // The end page is known to the book from the start but is not loaded until the reader gets
    // there.
    EXPECT_NE(MultipageManager::Instance()->FindPage("Book End Page"), nullptr);
    // Without hideIntro, touch on the artwork is allowed only after the intro's 4 seconds.
    BookSession::interactionIsDisabled = true;
    // Just over the intro's 4 seconds.
    runtime->StepSeconds(4.1);
    EXPECT_FALSE(BookSession::interactionIsDisabled);
    EXPECT_FALSE(play.IsDone());

    EXPECT_EQ(Close(play, Reason::OverlayCollectionClicked), Reason::OverlayCollectionClicked);
    EXPECT_EQ(trace, (std::vector<std::string>{"started", "stopped"}));
    ExpectInOrder(log,
                  {"Exiting title", "Saving current book session", "Current book session saved", "Unloading: Cover",
                   "Done unloading scenes", "Unloading main scene", "Main scene unloaded", "Unloading asset bundle"});
    EXPECT_TRUE(log.Contains("Unloading: Book End Page") == false) << "the end page was never loaded";
    auto events = EventNames();
    auto started = std::find(events.begin(), events.end(), "TitleStartedEvent");
    auto exited = std::find(events.begin(), events.end(), "TitleExitedEvent");
    // Both are checked against the end first: with a missing exit event, the order comparison
    // alone would still hold.
    EXPECT_TRUE(started != events.end() && exited != events.end() && started < exited);
    // The close blocks the artwork again, although the intro had released it.
    EXPECT_TRUE(BookSession::interactionIsDisabled);
    EXPECT_FALSE(BookSession::bookSessionSaveData.has_value());
    EXPECT_EQ(BookLoader::CurrentTitle()->Id, "lantern-walk") << "kept after the close";
    EXPECT_TRUE(host::AssetBundle::GetAllLoadedAssetBundles().empty());
    // The caller's next screen lifts the curtain.
    HomeScreen::Instance()->GoTo();
    ExpectUsable();

    // A second exit finds no book and changes nothing.
    auto again = BookLoader::ExitCurrentTitle(Reason::None);
    // The needless exit is logged as an error, yet its task succeeds, so a caller waiting for it
    // is not held up or thrown at.
    EXPECT_TRUE(again.IsSucceeded());
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Attempted exit, but no book is loaded. lantern-walk"));
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(TitleLoadingTest, TheReadingStateIsSavedOnEveryPageEntryAndResumedReplayedAndKeptPerTitle) {
    const std::string key = "WendleEngine.SavedState.lantern-walk";
    auto play = Open("lantern-walk");
    EXPECT_TRUE(host::Prefs::HasKey(key)) << "saved on entering the first page";
    GoTo("Meadow");
    // Pages are counted from zero: Cover is 0 and Meadow is 1, so the saved text has to contain
    // [1].
    EXPECT_NE(host::Prefs::GetString(key).find("[1]"), std::string::npos) << host::Prefs::GetString(key);
    // Kept as a snapshot, to show at the end that reading another title did not change this state.
    const std::string atMeadow = host::Prefs::GetString(key);
    EXPECT_EQ(Close(play, Reason::OverlayBackClicked), Reason::OverlayBackClicked);
    EXPECT_TRUE(BookLoader::HasSavedStateForTitle(*Title("lantern-walk")));

    // Reopened, it resumes at the saved page and says it does not start from the beginning.
    backend->ClearAnalytics();
    play = Open("lantern-walk", false);
    EXPECT_EQ(CurrentPage(), "Meadow");
    ASSERT_FALSE(backend->LoggedEvents().empty());
    // Starts as true, so the check also fails when the event or its parameter is missing.
    bool fromBeginning = true;
    for (auto& e : backend->LoggedEvents())
        if (e.name == "TitleStartedEvent")
            for (auto& p : e.parameters)
                if (p.name == "from_beginning")
                    fromBeginning = std::get<int64_t>(p.value) != 0;
    EXPECT_FALSE(fromBeginning);

    // A replay drops the saved state: the next opening starts from the beginning.
    EXPECT_EQ(Close(play, Reason::Restarting), Reason::Restarting);
    // Closing with this reason removes the state that page entries had saved; closing with the
    // back button kept it.
    EXPECT_FALSE(host::Prefs::HasKey(key));
    play = Open("lantern-walk");
    EXPECT_EQ(CurrentPage(), "Cover");
    GoTo("Meadow");
    Close(play, Reason::OverlayBackClicked);

    // Another title without a saved state starts at its own first page, and A's state stays A's.
    play = Open("moon-garden");
    EXPECT_EQ(CurrentPage(), FirstPageName());
    EXPECT_EQ(BookSession::activeBookId, "moon-garden");
    // Past its last page the book enters the app's end page, which the close unloads with the pages.
    auto* book = MultipageManager::Instance();
    // The last index, count - 1, belongs to the app's end page, so the book's own last page is
    // count - 2. With 5 pages in all that is index 3, and NextPage leads to 4.
    GoTo(book->GetPageName(book->PageCount() - 2));
    // Earlier pages have already raised the counter, so waiting for it to exceed 0 would end at
    // once.
    const int before = pageEntries;
    book->NextPage();
    ASSERT_TRUE(Pump([&] { return pageEntries > before; }));
    EXPECT_EQ(CurrentPage(), "Book End Page");
    Close(play, Reason::OverlayBackClicked);
    EXPECT_TRUE(log.Contains("Unloading: Book End Page"));
    EXPECT_EQ(host::SceneManager::GetSceneByName("Book End Page"), nullptr);
    EXPECT_EQ(host::Prefs::GetString(key), atMeadow);
    EXPECT_NE(host::Prefs::GetString("WendleEngine.SavedState.moon-garden"), atMeadow);
}

TEST_F(TitleLoadingTest, AnExitDuringTheIntroEndsTheOpeningAtOnceAndKeepsTheArtworkBlocked) {
    auto play = Open("lantern-walk", false);
    auto exit = BookLoader::ExitCurrentTitle(Reason::OverlayBackClicked);
    // The limit of 60 frames is what proves the point: an opening that waits for the intro to
    // finish would need far longer.
    ASSERT_TRUE(Pump([&] { return play.IsDone(); }, 60)) << "the opening waited out the intro";
    EXPECT_EQ(play.Result(), Reason::OverlayBackClicked);
    // Runs past the intro's 4 seconds, so a timer left over from the cancelled opening would show
    // itself by unblocking the artwork.
    runtime->StepSeconds(4.5);
    EXPECT_TRUE(BookSession::interactionIsDisabled);
}

TEST_F(TitleLoadingTest, OpeningCancelsAnotherTitlesDownloadAndLoadsItsOwn) {
    webtest::ScriptedServer slow;
    // The test does not call Release on this server and expects the download to be still running
    // when the other title opens.
    slow.Serve("/moon-garden", {200, std::string(4096, 'x'), 1024});
    auto other = Title("moon-garden");
    // The path is redirected before the handler is fetched, so the download goes to the slow
    // server and not to the test cloud.
    other->RuntimeContentMetaData->path = slow.Url("/moon-garden");
    auto handler = Orlind::App::Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*other);
    auto download = handler->LoadOrDownloadAsync(false);
    // Without a running download the later check that it was stopped would pass for nothing.
    ASSERT_TRUE(handler->DownloadIsInProgress());

    auto play = Open("lantern-walk");
    EXPECT_EQ(CurrentPage(), "Cover");
    EXPECT_FALSE(handler->DownloadIsInProgress());
    ASSERT_TRUE(Pump([&] { return download.IsDone(); }, 100));
    // A cancelled download still completes, with null instead of a bundle, and leaves nothing in
    // the cache that a later opening could take for a finished file.
    EXPECT_EQ(download.Result(), nullptr);
    EXPECT_FALSE(handler->ExistsInCache());
    Close(play, Reason::OverlayBackClicked);
}

TEST_F(TitleLoadingTest, ABundleLoadedElsewhereDuringTheDownloadMakesTheOpeningClearAndLoadAgain) {
    // The real bundle's bytes are served, because the opening has to succeed in the end.
    const std::string bytes =
        *host::files::ReadAll(cloud.File("storage/orlind-samples/titles/lantern-walk/assets/android/1"));
    webtest::ScriptedServer slow;
    // Twice the last value covers the whole bundle, odd sizes included: 101 bytes give 51, and 2 x
    // 51 is 102. The rest of the download is let go further down by Release(2).
    slow.Serve("/lantern-walk", {200, bytes, bytes.size() / 2 + 1});
    Title("lantern-walk")->RuntimeContentMetaData->path = slow.Url("/lantern-walk");
    auto handler = Orlind::App::Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*Title("lantern-walk"));
    auto play = BookLoader::PlayTitle(Title("lantern-walk"), true, true, true);
    ASSERT_TRUE(Pump([&] { return handler->DownloadIsInProgress(); }, 100));
    // Loaded while the download is still pending, so the opening finds a second bundle only when
    // its own arrives.
    auto other =
        host::AssetBundle::LoadFromFile(cloud.File("storage/orlind-samples/titles/moon-garden/assets/android/1"));
    slow.Release(2);
    // Also stops when the task ends early, so a failed opening is reported with its message
    // instead of as a timeout.
    ASSERT_TRUE(Pump([&] { return pageEntries > 0 || play.IsDone(); }));
    EXPECT_FALSE(play.IsDone()) << play.ErrorMessage();
    EXPECT_TRUE(log.Contains("Multiple title asset bundles loaded, clearing"));
    // One more than the 2 of a plain opening: the extra round comes from clearing the bundles.
    EXPECT_EQ(host::Resources::UnloadUnusedAssetsCount(), 3u);
    EXPECT_EQ(CurrentPage(), "Cover");
    EXPECT_EQ(slow.Requests().size(), 1u) << "loaded again from the cache";
    Close(play, Reason::OverlayBackClicked);
    other->Unload(true);
}

TEST_F(TitleLoadingTest, HiddenIntroShowsTheBookAtOnceAndTheOrientationFollowsTheTitle) {
    struct Case {
        host::ScreenOrientation title;
        host::ScreenOrientation shown;
    };
    // Only the two values without a fixed direction fall back to landscape; a title that names its
    // orientation keeps it.
    for (auto c : std::vector<Case>{{host::ScreenOrientation::AutoRotation, host::ScreenOrientation::Landscape},
                                    {host::ScreenOrientation::Unknown, host::ScreenOrientation::Landscape},
                                    {host::ScreenOrientation::Portrait, host::ScreenOrientation::Portrait},
                                    {host::ScreenOrientation::LandscapeRight, host::ScreenOrientation::LandscapeRight}})
        EXPECT_EQ(BookLoader::OrientationForTitle(c.title), c.shown) << static_cast<int>(c.title);

    int hides = 0;
    BookSession::HideTitleIntroRequested.Subscribe([&] { ++hides; });
    // Portrait is no fallback value, so seeing it on the device proves that the title's own
    // setting was used.
    Title("moon-garden")->SetOrientation(host::ScreenOrientation::Portrait);
    auto play = Open("moon-garden", true);
    // At least one request is needed; the number of repeats is left open.
    EXPECT_GE(hides, 1);
    EXPECT_EQ(host::Device::CurrentScreenOrientation(), host::ScreenOrientation::Portrait);
    Close(play, Reason::OverlayBackClicked);
}

// The overlay the loader brought in shows or hides its menu content as the caller asked, and keeps the choice.
TEST_F(TitleLoadingTest, TheOverlaysMenuContentFollowsTheCallersChoice) {
    // Hidden first, then shown, so the second round also has to overwrite the choice stored by the
    // first.
    for (bool enabled : {false, true}) {
        const int before = pageEntries;
        auto play = BookLoader::PlayTitle(Title("lantern-walk"), true, true, enabled);
        ASSERT_TRUE(Pump([&] { return pageEntries > before || play.IsDone(); }));
        EXPECT_TRUE(log.Contains(std::string("Setting MenuUI enabled state to ") + (enabled ? "True" : "False")))
            << log.Dump();
        // The default of -1 tells a preference that was never written from a stored 0.
        EXPECT_EQ(host::Prefs::GetInt(Orlind::App::BookOverlay::MenuUIPlayerPrefKey, -1), enabled ? 1 : 0);
        // Looked up anew in each round, since every opening brings its own overlay and the close
        // removes it.
        auto* overlay = host::FindFirstObjectByType<Orlind::App::BookOverlay>();
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->MenuUI.Get(), nullptr);
        EXPECT_EQ(overlay->MenuUI.Get()->ActiveSelf(), enabled);
        Close(play, Reason::OverlayBackClicked);
    }
}

} // namespace
} // namespace titleloadingtest
