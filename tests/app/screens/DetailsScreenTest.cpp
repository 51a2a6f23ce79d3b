// The details screen: its main button over the bundle's states, the version gate, playing and the ways back
// after a title closed, continue and replay, the favourite toggle and right-to-left texts.
#include "DetailsFixture.hpp"

#include "app/screens/ScrollIndexCallback3.hpp"
#include "app/ui/scrolling/RondelScrollRect.hpp"
#include "app/ui/widgets/ProgressBar.hpp"
#include "app/ui/widgets/SpriteStateToggle.hpp"
#include "files/Files.hpp"
#include "platform/web/ScriptedServer.hpp"
#include "textures/Texture2D.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/Toggle.hpp"

namespace detailstest {
namespace {

using Orlind::App::Caching::FirebaseAssetBundleCache;
using Orlind::App::Screens::DetailsButtonDisplay;
using Orlind::App::Screens::DetailsButtonState;
using State = DetailsButtonState;

// A missing label yields a marker text instead of a null dereference, so a comparison fails with a
// readable message.
std::string Text(const host::Ref<host::RichTextLabel>& label) {
    return label ? label->text : std::string("(no label)");
}

// The inputs rank in the order cached, downloading, online. A cached bundle gives Play even during
// a download without regard to the network, and a running download hides a lost network. Only when
// neither holds does the network choose between Download and NoInternet.
TEST(DetailsButton, TheLookFollowsTheBundleTheDownloadAndTheNetwork) {
    struct Case {
        bool cached, downloading, online;
        State state;
    } cases[] = {
        {true, false, false, State::Play},        {true, true, true, State::Play},
        {false, true, false, State::Downloading}, {false, true, true, State::Downloading},
        {false, false, true, State::Download},    {false, false, false, State::NoInternet},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetailsScreen::ChooseButtonState(c.cached, c.downloading, c.online), c.state)
            << c.cached << c.downloading << c.online;

    // An invalid version changes nothing but the label: the second row has the same flags as the
    // first and stays interactable, because the tap has to open the version gate.
    struct Look {
        State state;
        bool versionValid;
        DetailsButtonDisplay display;
    } looks[] = {
        {State::Download, true, {"app/download", false, true, true, false, true, false, true}},
        {State::Download, false, {"app/update-app", false, true, true, false, true, false, true}},
        {State::Downloading, true, {"app/downloading", false, true, false, true, false, false, false}},
        {State::Play, true, {"app/ready-go", true, false, true, false, true, false, true}},
        {State::NoInternet, true, {"app/error-no-internet-short", false, false, true, false, false, true, false}},
    };
    for (const auto& l : looks) {
        const auto d = DetailsScreen::DisplayOf(l.state, l.versionValid);
        SCOPED_TRACE(host::EnumToString(l.state));
        EXPECT_EQ(d.label, l.display.label);
        // The seven flags are compared as one vector, in the same order on both sides, so a
        // mismatch prints the whole look and not just the first flag that differs.
        EXPECT_EQ(
            std::vector<bool>(
                {d.playIcon, d.downloadIcon, d.fullRing, d.brokenRing, d.animator, d.errorButton, d.interactable}),
            std::vector<bool>({l.display.playIcon, l.display.downloadIcon, l.display.fullRing, l.display.brokenRing,
                               l.display.animator, l.display.errorButton, l.display.interactable}));
    }
}

class DetailsScreenTest : public DetailsTest {
protected:
    // Serves the title's bundle slowly: a quarter per release.
    void Slow(const std::string& id) {
        // This is a reference into the title, so the path has to be read before the last line of
        // the helper overwrites it. The part from "orlind-samples/" on names the file under the
        // fake cloud's storage folder; a path without that part makes substr throw.
        const std::string& stored = Title(id)->RuntimeContentMetaData->path;
        const auto bytes = host::files::ReadAll(cloud.File("storage/" + stored.substr(stored.find("orlind-samples/"))));
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with the title's path unchanged.
        ASSERT_TRUE(bytes) << stored;
        // Adding 1 after the division rounds the part up, so four releases cover any size. With
        // 1000 bytes a part is 251: three releases send 753 and the fourth sends the remaining
        // 247.
        slow.Serve("/" + id, {200, *bytes, bytes->size() / 4 + 1});
        // The title points at the slow server from here on, so this has to happen before the
        // download starts. Both tests call it before they show the screen.
        Title(id)->RuntimeContentMetaData->path = slow.Url("/" + id);
    }
    webtest::ScriptedServer slow;
};

TEST_F(DetailsScreenTest, ADownloadStartedHereShowsItsProgressAndRegistersItsEndOnce) {
    Slow("lantern-walk");
    auto& details = Show("lantern-walk");
    // The same handler is read again in the loop below, which compares the bars with its progress
    // instead of with a fixed fraction.
    auto handler = FirebaseAssetBundleCache::GetAssetBundleHandler(*Title("lantern-walk"));
    EXPECT_EQ(details.ButtonState(), State::Download);
    EXPECT_EQ(Text(details.progressLabel), "Download");
    EXPECT_TRUE(details.progressBarButton->Interactable());

    details.DownloadOrReadSelectedBook();
    details.DownloadOrReadSelectedBook(); // a second tap while it runs starts nothing
    EXPECT_EQ(events->Count("DownloadStartedEvent"), 1u);
    EXPECT_EQ(details.ButtonState(), State::Downloading);
    EXPECT_FALSE(details.progressBarButton->Interactable());
    EXPECT_TRUE(details.downloadButtonBrokenRing->ActiveSelf());
    // Each round waits until the progress exceeds the value of the round before. The bars are
    // therefore never checked against a release whose bytes have not arrived yet.
    float last = 0;
    for (int step = 1; step <= 3; ++step) {
        slow.Release();
        ASSERT_TRUE(Pump([&] { return handler->DownloadProgress() > last; })) << step;
        last = handler->DownloadProgress();
        // The handler moves while the test pumps, but the label and bars are compared only after
        // one more frame, in which the screen can take over the new value.
        runtime->Step();
        EXPECT_EQ(details.ButtonState(), State::Downloading) << step;
        EXPECT_EQ(Text(details.maskedProgressLabel), "Downloading…");
        // Both bars are filled as far as the download got.
        for (auto* bar : {details.progressBar.Get(), details.maskProgressBar.Get()})
            EXPECT_FLOAT_EQ(bar->GetObject().GetComponent<host::RectTransform>()->AnchorMax().x,
                            handler->DownloadProgress())
                << step;
    }
    // Three parts have gone out in the loop, so one release completes the file and the second is
    // spare.
    slow.Release(2);
    ASSERT_TRUE(Pump([&] { return details.ButtonState() == State::Play; }));
    EXPECT_EQ(Text(details.progressLabel), "Read");
    EXPECT_TRUE(details.playButton->ActiveSelf());
    // Extra frames after the end give a repeated registration the chance to show: an event raised
    // on every frame in the Play state would push the count above 1.
    runtime->StepFrames(5);
    EXPECT_EQ(events->Count("DownloadFinishedEvent"), 1u);
    // A single request proves that the second tap did not reach the server either, which the event
    // count alone would not show.
    EXPECT_EQ(slow.RequestCount(), 1u);
    // A download that ends on this screen leads to the main button, not to the continue pair.
    EXPECT_FALSE(details.ShowContinueButton());
}

TEST_F(DetailsScreenTest, ADownloadOfAnEarlierVisitEndsWithoutAnEventOnTheNextOne) {
    Slow("lantern-walk");
    Show("lantern-walk").DownloadOrReadSelectedBook();
    Details().OnBackClicked();
    // The visit has to be over before the next one begins. Showing the title again too early would
    // test one long visit, in which the finished event is due.
    ASSERT_TRUE(Pump([&] { return Shown(Orlind::App::Screens::CollectionScreen::Instance()); }, 200));
    auto& details = Show("lantern-walk");
    EXPECT_EQ(details.ButtonState(), State::Downloading);
    // Five releases are more than the four parts, so the download runs to its end without further
    // steps.
    slow.Release(5);
    ASSERT_TRUE(Pump([&] { return details.ButtonState() == State::Play; }));
    runtime->StepFrames(3);
    EXPECT_EQ(events->Count("DownloadStartedEvent"), 1u);
    // The button still reaches Play, so the screen notices the finished bundle. Only the event is
    // withheld, since the download was started in the visit before.
    EXPECT_EQ(events->Count("DownloadFinishedEvent"), 0u);
}

TEST_F(DetailsScreenTest, WithoutANetworkTheButtonSaysSoAndComesBackWithIt) {
    // This title is neither cached nor downloading here, which leaves the network as the only
    // input that decides the button's state.
    auto& details = Show("moon-garden");
    Orlind::App::NetworkListener::SetStateTo(Orlind::App::NetworkState::None);
    Orlind::App::NetworkListener::SetStateTo(Orlind::App::NetworkState::None);
    EXPECT_EQ(details.ButtonState(), State::NoInternet);
    EXPECT_EQ(Text(details.progressLabel), "No internet");
    EXPECT_TRUE(details.downloadErrorButton->ActiveSelf());
    EXPECT_FALSE(details.progressBarButton->Interactable());
    Orlind::App::NetworkListener::SetStateTo(Orlind::App::NetworkState::Ok);
    Orlind::App::NetworkListener::SetStateTo(Orlind::App::NetworkState::Ok);
    EXPECT_EQ(details.ButtonState(), State::Download);
}

TEST_F(DetailsScreenTest, ATitleForANewerEngineOpensTheVersionGateCachedOrNot) {
    // The uncached pass has to come first. The second pass downloads the bundle, and it would
    // still be there for an uncached pass that followed.
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "not cached");
        if (cached)
            Download("red-boots-in-the-rain");
        // The version is raised after the download and before the screen is shown, so the bundle
        // can be cached although the title is too new for the engine.
        Title("red-boots-in-the-rain")->EngineVersion = "99.0";
        auto& details = Show("red-boots-in-the-rain");
        EXPECT_FALSE(details.IsSelectedTitleVersionValid());
        EXPECT_FALSE(details.continueOrReplayGroup->ActiveSelf());
        auto* picture = details.progressBarButton->GetObject().GetComponent<host::Graphic>();
        EXPECT_EQ(picture->GetColor(), details.updateColor);
        // The text is tied to the Download state, whose label becomes "app/update-app" for an
        // invalid version. The cached pass checks only the colour and the gate.
        if (!cached)
            EXPECT_EQ(Text(details.progressLabel), "Update the app");
        details.DownloadOrReadSelectedBook();
        runtime->StepFrames(2);
        auto* gate = Orlind::App::Popups::VersionGateOverlay::Instance();
        ASSERT_NE(gate, nullptr);
        EXPECT_TRUE(gate->GetObject().ActiveSelf());
        // The gate has to come instead of the usual action: uncached, no download may start, and
        // cached, the title may not open.
        EXPECT_EQ(events->Count("DownloadStartedEvent"), 0u);
        EXPECT_FALSE(BookLoader::IsTitleOpen());
        gate->Close();
        // The gate gets a second to go away before the next pass shows the screen and looks for it
        // again.
        runtime->StepSeconds(1);
        // The title data outlives the pass, so the version is put back; otherwise the download of
        // the second pass would begin with a title marked as too new.
        Title("red-boots-in-the-rain")->EngineVersion = "1.30";
    }
    // A valid title afterwards gets the bar's own colour back.
    auto& details = Show("moon-garden");
    // The same button object was tinted in the loop above, so this fails if the screen sets the
    // update colour but does not take it back.
    EXPECT_NE(details.progressBarButton->GetObject().GetComponent<host::Graphic>()->GetColor(), details.updateColor);
}

TEST_F(DetailsScreenTest, EveryExitReasonLeadsOnAndTheReadersOrientationComesBack) {
    Download("lantern-walk");
    struct Case {
        Reason reason;
        std::string screen;
    } cases[] = {{Reason::OverlayBackClicked, "DetailsScreen"},
                 {Reason::None, "DetailsScreen"},
                 {Reason::OverlayCollectionClicked, "CollectionScreen"},
                 {Reason::Restarting, "DetailsScreen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(host::EnumToString(c.reason));
        // The search text is set again in each round because opening the title clears it, which is
        // checked below. Without it the check for an empty text would hold from the second round
        // on by itself.
        Session::SetCachedSearchInput("lantern");
        auto& details = Show("lantern-walk");
        // The count of page entries is taken before the action that opens a page. Taken
        // afterwards, it could already include the awaited entry, and the wait would have nothing
        // left to see.
        int before = pageEntries;
        details.StartSelectedBookOver();
        ASSERT_TRUE(Opened(before));
        EXPECT_EQ(Session::CachedSearchInput(), "");
        EXPECT_EQ(host::Device::CurrentScreenOrientation(), host::ScreenOrientation::LandscapeLeft);
        // The count is taken anew because closing with Restarting opens the title a second time,
        // and that entry must be told apart from the first one.
        before = pageEntries;
        Close(c.reason);
        // Restarting is the one reason that leaves a title open. The second reading needs its own
        // close, or the checks for the details screen, portrait and no open title would run in the
        // middle of it.
        if (c.reason == Reason::Restarting) {
            // Played again from its beginning, with the maker's intro.
            ASSERT_TRUE(Opened(before));
            EXPECT_EQ(CurrentPage(), "Cover");
            Close(Reason::OverlayBackClicked);
        }
        SettleScreens();
        EXPECT_EQ(ActiveScreenName(), c.screen);
        EXPECT_EQ(host::Device::CurrentScreenOrientation(), host::ScreenOrientation::Portrait);
        EXPECT_FALSE(BookLoader::IsTitleOpen());
    }
}

TEST_F(DetailsScreenTest, ContinueResumesWithoutTheIntroAndReplayDeletesTheSavedReading) {
    Download("lantern-walk");
    auto& details = Show("lantern-walk");
    EXPECT_TRUE(details.downloadOrPlayGroup->ActiveSelf());
    EXPECT_FALSE(details.continueOrReplayGroup->ActiveSelf());
    int before = pageEntries;
    details.DownloadOrReadSelectedBook(); // cached, no saved reading: plays with the intro
    ASSERT_TRUE(Opened(before));
    before = pageEntries;
    // Leaving from a page other than the first makes the two buttons distinguishable: continue has
    // to come back to Meadow, replay has to begin at Cover.
    Wendle::Engine::MultipageManager::Instance()->GoToPage("Meadow");
    ASSERT_TRUE(Opened(before));
    Close(Reason::OverlayBackClicked);
    SettleScreens();

    ASSERT_TRUE(BookLoader::HasSavedStateForTitle(*Title("lantern-walk")));
    EXPECT_TRUE(details.ShowContinueButton());
    EXPECT_TRUE(details.continueOrReplayGroup->ActiveSelf());
    EXPECT_FALSE(details.downloadOrPlayGroup->ActiveSelf());
    before = pageEntries;
    // The tap goes through the button's path in the scene instead of a method of the screen, so
    // the group has to be visible and the button wired.
    Tap(std::string(Info) + "ContinueOrReplay/ContinueButton");
    ASSERT_TRUE(Opened(before));
    EXPECT_EQ(CurrentPage(), "Meadow");
    Close(Reason::OverlayBackClicked);
    SettleScreens();

    before = pageEntries;
    Tap(std::string(Info) + "ContinueOrReplay/ReplayButton");
    // The saved reading is looked for right after the tap, before the title has opened. Later the
    // new reading could have saved a state of its own and hidden whether the old one was deleted.
    EXPECT_FALSE(BookLoader::HasSavedStateForTitle(*Title("lantern-walk")));
    ASSERT_TRUE(Opened(before));
    EXPECT_EQ(CurrentPage(), "Cover");
    Close(Reason::OverlayBackClicked);
}

TEST_F(DetailsScreenTest, ASavedReadingFoundAfterADownloadHereIsOfferedNotDeleted) {
    Download("lantern-walk");
    auto& details = Show("lantern-walk");
    // The state is written straight into the preferences after the screen has been shown, so the
    // screen has already chosen the download-or-play group. The call below has to look again and
    // switch groups instead of playing from the start.
    host::Prefs::SetString(std::string(BookLoader::SavedStateKeyPrefix) + "lantern-walk", "{\"pageIndex\": 1}");
    details.DownloadOrReadSelectedBook();
    EXPECT_FALSE(BookLoader::IsTitleOpen());
    EXPECT_TRUE(BookLoader::HasSavedStateForTitle(*Title("lantern-walk")));
    EXPECT_TRUE(details.continueOrReplayGroup->ActiveSelf());
    EXPECT_FALSE(details.downloadOrPlayGroup->ActiveSelf());
}

TEST_F(DetailsScreenTest, BackLeadsToTheSearchWhileItHasTextAndResumesTheEndPagesTitle) {
    // Going back into this title further down plays it, so its bundle has to be cached beforehand.
    Download("lantern-walk");
    Session::SetCachedSearchInput("moon");
    Show("moon-garden").OnBackClicked();
    SettleScreens();
    EXPECT_EQ(ActiveScreenName(), "SearchScreen");

    Session::SetCachedSearchInput("");
    Show("moon-garden").OnBackClicked();
    SettleScreens();
    EXPECT_EQ(ActiveScreenName(), "CollectionScreen");

    // A suggestion opened from lantern-walk's end page: back returns into lantern-walk.
    auto& details = Show("moon-garden");
    // The title to return to is set while the details screen is already showing. The search text
    // is empty at this point, so it offers no other way back.
    Orlind::App::TitleReturn::SetTitleToReturnToOnBackPressed(Title("lantern-walk"));
    const int before = pageEntries;
    details.OnBackClicked();
    ASSERT_TRUE(Opened(before));
    EXPECT_EQ(BookLoader::CurrentTitle(), Title("lantern-walk"));
    // The entry is used up by going back. If it stayed, the next press of back would open the same
    // title again.
    EXPECT_EQ(Orlind::App::TitleReturn::TitleToReturnToOnBackPressed(), nullptr);
    Close(Reason::OverlayBackClicked);
    SettleScreens();
    EXPECT_EQ(ActiveScreenName(), "DetailsScreen");

    // Left another way, the details screen forgets the title to return to.
    Orlind::App::TitleReturn::SetTitleToReturnToOnBackPressed(Title("moon-garden"));
    // This goes to the collection directly and not through OnBackClicked, which would use the
    // title to return to instead of forgetting it.
    Orlind::App::Screens::CollectionScreen::Instance()->GoTo();
    SettleScreens();
    EXPECT_EQ(Orlind::App::TitleReturn::TitleToReturnToOnBackPressed(), nullptr);
}

TEST_F(DetailsScreenTest, TheFavouriteToggleShowsForReleasedTitlesOnlineAndFollowsChangesElsewhere) {
    auto& details = Show("moon-garden");
    auto* toggle = details.favouriteToggle.Get();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->GetObject().ActiveSelf());
    toggle->toggle->SetIsOn(true); // the reader's tap
    EXPECT_TRUE(Orlind::App::Favourites::IsFavourite(Title("moon-garden")));
    EXPECT_EQ(events->Count("TitleFavouredEvent"), 1u);
    // A change made elsewhere moves the toggle without counting as a tap here.
    Orlind::App::Favourites::SetFavouriteStatus(Title("moon-garden"), false);
    EXPECT_FALSE(toggle->toggle->IsOn());
    // The count goes from 1 to 2: the change made elsewhere raises its own event. A 3 would mean
    // that the toggle, when it was moved, answered as if the reader had tapped it.
    EXPECT_EQ(events->Count("TitleFavouredEvent"), 2u);

    // With this date the title counts as not yet released, so its toggle is hidden while the
    // network is still there. The two conditions are tested separately, the network last.
    Title("lantern-walk")->OrlindRelease = host::DateTime(2024, 7, 1, 0, 0, 0, host::DateTimeKind::Utc);
    EXPECT_FALSE(Show("lantern-walk").favouriteToggle->GetObject().ActiveSelf());
    // The device's reachability is changed first and the session asked to check afterwards, so
    // that the next Show meets a session that knows it is offline.
    host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
    Session::CheckInternet();
    EXPECT_FALSE(Show("moon-garden").favouriteToggle->GetObject().ActiveSelf());
}

TEST_F(DetailsScreenTest, TextsShowTheTitleAndArabicRunsRightToLeft) {
    auto& details = Show("the-little-lighthouse");
    EXPECT_EQ(Text(details.titleLabel), Title("the-little-lighthouse")->ActiveTranslation("en")->TitleNoBastard());
    EXPECT_EQ(details.descriptionLabel->alignment, host::TextAlignmentOptions::Left);
    // The second of its two countries with a flag is shown.
    ASSERT_TRUE(Pump([&] { return details.flagImage->Enabled(); }, 200));
    auto* flagText = host::World::Current().FindObject(std::string(Info) + "FlagText");
    ASSERT_NE(flagText, nullptr);
    // The text is polled because it may follow the flag picture later. On a timeout the message
    // prints what the label held instead.
    EXPECT_TRUE(Pump([&] { return flagText->GetComponent<host::RichTextLabel>()->text == "From Sweden"; }, 200))
        << flagText->GetComponent<host::RichTextLabel>()->text;

    // The language has no terms of its own. It is added only so that the code "ar" can be
    // selected, and what the test looks at is the direction of the text.
    host::Localization::AddTitleSource(host::Localization::ParseTermFile(
        "arabic.terms.json", R"({"languages": [{"name": "arabic", "code": "ar"}], "terms": {}})"));
    ASSERT_TRUE(host::Localization::SetCurrentLanguageCode("ar"));
    // The screen is left and entered again so that its texts are set anew under the new language.
    Orlind::App::Screens::CollectionScreen::Instance()->GoTo();
    SettleScreens();
    Show("the-little-lighthouse");
    runtime->StepFrames(2);
    for (auto* label : {details.descriptionLabel.Get(), details.aboutLabel.Get()}) {
        EXPECT_TRUE(label->isRightToLeftText) << label->GetObject().Name();
        EXPECT_EQ(label->alignment, host::TextAlignmentOptions::Right) << label->GetObject().Name();
    }
    EXPECT_TRUE(details.titleLabel->isRightToLeftText);
}

TEST_F(DetailsScreenTest, TheCarouselGrowsByOneCellPerScreenshotThatArrivedAndRepeatsThem) {
    using Orlind::App::Screens::ScrollIndexCallback3;
    // The index wraps in both directions and stays within 0 to 2. For 4 the result is 1, and for
    // -1 it is 2, where C++'s % alone would give -1.
    for (auto [idx, shown] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {-1, 2}, {-3, 0}})
        EXPECT_EQ(ScrollIndexCallback3::ScreenshotIndex(idx, 3), shown) << idx;

    auto& details = Show("lantern-walk");
    // This pins the sample data: with exactly two screenshots, a ScreenshotCount of 2 below means
    // that all of them have arrived.
    ASSERT_EQ(Title("lantern-walk")->Screenshots.size(), 2u);
    ASSERT_TRUE(Pump([&] { return details.ScreenshotCount() == 2; }, 200));
    runtime->StepFrames(3);
    auto* content = details.screenshotCarousel->content.Get();
    ASSERT_NE(content, nullptr);
    const auto cells = content->GetObject().Children();
    ASSERT_FALSE(cells.empty());
    for (auto* cell : cells) {
        auto* callback = cell->GetComponent<ScrollIndexCallback3>();
        ASSERT_NE(callback, nullptr);
        // A texture may reach its cell later than the cell itself exists, so each one is waited
        // for before its colour is read. White at full opacity shows the picture untinted.
        ASSERT_TRUE(Pump([&] { return callback->screenshotImage->GetTexture() != nullptr; }, 100)) << cell->Name();
        EXPECT_EQ(callback->screenshotImage->GetColor(), (host::Color{1, 1, 1, 1}));
    }

    // A title without screenshots: the carousel is emptied and gets no cells.
    Title("moon-garden")->Screenshots.clear();
    Show("moon-garden");
    runtime->StepFrames(3);
    // The reference from the first Show is still used here: both titles are shown by the same
    // screen object, so the count has to fall from 2 to 0.
    EXPECT_EQ(details.ScreenshotCount(), 0);
    // The carousel may drop its cells or keep them switched off, and either counts as empty.
    EXPECT_TRUE(details.screenshotCarousel->content->GetObject().Children().empty() ||
                !details.screenshotCarousel->content->GetObject().Children().front()->ActiveSelf());
}

TEST_F(DetailsScreenTest, AnEmptyDescriptionClearsTheOneOfTheTitleShownBefore) {
    // The first title must have a description, otherwise the empty label at the end would not
    // prove that anything was cleared.
    EXPECT_NE(Text(Show("moon-garden").descriptionLabel), "");
    // The translations are copied, changed and assigned back as a whole before the screen is
    // shown.
    auto translations = *Title("lantern-walk")->Translations;
    for (auto& [code, translation] : translations)
        translation.Description.clear();
    Title("lantern-walk")->Translations = translations;
    EXPECT_EQ(Text(Show("lantern-walk").descriptionLabel), "");
}

} // namespace
} // namespace detailstest
