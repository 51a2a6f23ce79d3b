// What goes wrong while opening or closing a title leaves the app usable: the curtain lifted, input on,
// the book runtime stopped, nothing of the title loaded, and the failure logged.
#include "TitleLoadingFixture.hpp"

#include "audio/AudioClip.hpp"
#include "bundles/BundlePacker.hpp"
#include "engine/analytics/IAnalyticsEvent.hpp"
#include "files/Files.hpp"

namespace titleloadingtest {
namespace {

// Opens and closes sample titles while something is broken: the bundle, a scene, the analytics
// sink or the saved state. Each test damages one thing, pumps frames until the returned tasks
// finish, then checks the log and that a title can still be used. The handlers added in SetUp
// write to one shared list, so a balanced "started", "stopped" pair shows that the runtime was
// stopped once, and in the right order. A successful opening leaves its play task pending until
// the title is closed, whereas a failed one ends it with an error.
class FailuresTest : public TitleLoadingTest {
protected:
    void SetUp() override {
        TitleLoadingTest::SetUp();
        BookLoader::OnStartedBookRuntime.Subscribe([this] { runtimeEvents.push_back("started"); });
        BookLoader::OnStoppedBookRuntime.Subscribe([this] { runtimeEvents.push_back("stopped"); });
    }
    // Path inside the test cloud; the cases delete, overwrite or repack this one file.
    const std::string bundleFile = "storage/orlind-samples/titles/lantern-walk/assets/android/1";
    std::vector<std::string> runtimeEvents;
};

TEST_F(FailuresTest, AnOpeningThatFailsAfterTheRuntimeStartedUndoesItselfAndFails) {
    struct Case {
        const char* name;
        // Run inside the loop just before its own opening, not while the table is built, so each
        // case meets only its own damage.
        std::function<void()> damage;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"missing bundle", [this] { std::filesystem::remove(cloud.File(bundleFile)); },
         "The asset bundle of lantern-walk could not be loaded."},
        {"damaged bundle", [this] { cloud.Write(bundleFile, "PK not a zip archive"); },
         "The asset bundle of lantern-walk could not be loaded."},
        // The title's first page is named like the app's first scene: it would be taken for that scene.
        {"a page named like a scene of the app",
         [this] {
             // The title is copied to a work folder first, so the sample in the source tree stays
             // untouched.
             cloudtest::CloudTestFolder work;
             const auto title = std::filesystem::path(work.File("lantern-walk"));
             std::filesystem::copy(std::filesystem::path(ORLIND_SOURCE_DIR) / "samples/titles/lantern-walk", title,
                                   std::filesystem::copy_options::recursive);
             std::string cover = *host::files::ReadAll((title / "Cover.scene.json").string());
             // The 7 characters are the five letters of Cover plus both quotes. Only the first
             // occurrence changes, and it must exist: otherwise find gives npos and replace
             // throws.
             cover.replace(cover.find("\"Cover\""), 7, "\"Preload\"");
             work.Write("lantern-walk/Preload.scene.json", cover);
             // The old file has to go, or the bundle would hold the page under both names.
             std::filesystem::remove(title / "Cover.scene.json");
             host::BundlePacker::Pack(title.string(), cloud.File(bundleFile));
         },
         "Opening lantern-walk failed: The title lantern-walk names a scene \"Preload\" after a scene of the app; it "
         "is not opened."},
        // The book main scene loads, then the app's overlay scene does not: the main scene goes again.
        {"overlay scene unreadable", [this] { scenes->scenes["Book overlay"] = "{\"name\": "; },
         "Opening lantern-walk failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        // The healthy opening at the end of the previous round added its own "started" and
        // "stopped", which would spoil the exact comparison below.
        runtimeEvents.clear();
        // An earlier title's reading state must not survive into what follows.
        BookSession::LoadBookSession(R"({"ints": {"keys": ["Wendle.Engine.MultipageManager.FirstPageIndex"],
                                          "values": [2]}})");
        auto play = BookLoader::PlayTitle(Title("lantern-walk"), true, true, true);
        ASSERT_TRUE(Pump([&] { return play.IsDone(); }));
        EXPECT_TRUE(play.IsFaulted());
        EXPECT_NE(play.ErrorMessage(), "");
        EXPECT_TRUE(log.Contains(host::LogLevel::Error, c.logged)) << log.Dump();
        // Comparing the whole list also catches a runtime that was stopped twice or never.
        EXPECT_EQ(runtimeEvents, (std::vector<std::string>{"started", "stopped"}));
        EXPECT_FALSE(BookSession::bookSessionSaveData.has_value());
        // Unloading scenes can outlast the failed task, so up to 100 more frames are allowed
        // before the app is examined.
        EXPECT_TRUE(Pump([] { return host::SceneManager::PendingCount() == 0; }, 100));
        ExpectUsable();
        EXPECT_EQ(host::SceneManager::GetSceneByName("Cover"), nullptr);
        // The next title opens as if nothing had happened.
        RestoreCloud();
        // A different title is opened, which shows that the failure left nothing behind that ties
        // the loader to the first one.
        auto next = Open("moon-garden");
        EXPECT_EQ(CurrentPage(), FirstPageName());
        Close(next, Reason::OverlayBackClicked);
        // After a normal close the next screen lifts the curtain, so ExpectUsable would be too
        // early without this change of screen.
        HomeScreen::Instance()->GoTo();
        ExpectUsable();
    }
}

TEST_F(FailuresTest, ASecondExitDuringAnExitJoinsItAndTheCloseRunsOnce) {
    auto play = Open("lantern-walk");
    // Analytics and log are emptied after the opening, so the counts below cover the exit alone.
    backend->ClearAnalytics();
    log.Clear();
    auto first = BookLoader::ExitCurrentTitle(Reason::OverlayBackClicked);
    // A different reason on purpose: the play task must report the first one, which shows that the
    // second request joined the close without changing it.
    auto second = BookLoader::ExitCurrentTitle(Reason::OverlayCollectionClicked);
    EXPECT_TRUE(BookLoader::IsExiting());
    runtime->Step();
    // The book's exit node fires during the fade.
    BookSession::RequestExitBook();
    // All three tasks have to finish; a joined exit that was never completed would run into the
    // pump's limit.
    ASSERT_TRUE(Pump([&] { return play.IsDone() && first.IsDone() && second.IsDone(); }));
    EXPECT_TRUE(first.IsSucceeded());
    EXPECT_TRUE(second.IsSucceeded());
    EXPECT_EQ(play.Result(), Reason::OverlayBackClicked);
    EXPECT_EQ(runtimeEvents, (std::vector<std::string>{"started", "stopped"}));
    const auto events = EventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "TitleExitedEvent"), 1);
    size_t exits = 0;
    // The whole text is compared, so longer messages that merely contain these words are not
    // counted.
    for (auto& e : log.Entries())
        exits += e.text == "Exiting title";
    EXPECT_EQ(exits, 1u);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "requested while it is closing; joining that close"));
    HomeScreen::Instance()->GoTo();
    ExpectUsable();
}

// An analytics sink that fails on the exit's event: a hook of the close that throws.
class ThrowingSink : public Wendle::Engine::Analytics::AnalyticsEngine {
public:
    // Takes over as the global instance on construction, so tests create it after the opening,
    // whose events then still go to the usual sink.
    ThrowingSink() { InstallAsInstance(); }

protected:
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent&, std::string_view eventName) override {
        if (eventName == "TitleExitedEvent")
            throw std::runtime_error("the sink broke");
    }
};

TEST_F(FailuresTest, AThrowingHookDuringAnExitStillCompletesTheCloseWithItsReason) {
    auto play = Open("lantern-walk");
    ThrowingSink sink;
    auto exit = BookLoader::ExitCurrentTitle(Reason::Restarting);
    ASSERT_TRUE(Pump([&] { return play.IsDone() && exit.IsDone(); }));
    // The two tasks end differently: the exit carries the hook's error, while the play task still
    // gives the reason for closing.
    EXPECT_EQ(exit.ErrorMessage(), "the sink broke");
    EXPECT_EQ(play.Result(), Reason::Restarting);
    EXPECT_EQ(runtimeEvents, (std::vector<std::string>{"started", "stopped"}));
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Exiting lantern-walk failed: the sink broke"));
    // Without a caller to change the screen, the close itself lifts the curtain.
    EXPECT_TRUE(Pump([] { return Orlind::App::Screens::Transition::Find()->Alpha() == 0.0f; }, 100));
    for (auto* system : host::FindObjectsByType<host::EventSystem>())
        EXPECT_TRUE(system->Enabled());
    EXPECT_FALSE(BookLoader::IsTitleOpen());
    EXPECT_TRUE(Orlind::App::AppCamera::Instance()->Enabled());
    EXPECT_EQ(host::Device::SleepTimeout(), host::SleepTimeout::SystemSetting);
    // The throwing sink must be gone before the title is opened again, or the last close would
    // send it another exit event.
    Wendle::Engine::Analytics::AnalyticsEngine::Reset();
    // The app goes on: the title opens again.
    play = Open("lantern-walk");
    EXPECT_FALSE(play.IsDone());
    Close(play, Reason::OverlayBackClicked);
}

TEST_F(FailuresTest, AnUnreadableSavedStateIsDeletedAndTheTitleStartsFromTheBeginning) {
    // Broken JSON under the key the loader uses for this title: a fixed prefix followed by the
    // title's id.
    host::Prefs::SetString("WendleEngine.SavedState.lantern-walk", "{\"ints\": [[[[");
    auto play = Open("lantern-walk");
    EXPECT_FALSE(play.IsDone());
    EXPECT_EQ(CurrentPage(), "Cover");
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                             "The saved state of lantern-walk is deleted and the title starts from the beginning."));
    // The first page entry saved a readable state again.
    EXPECT_NO_THROW(BookSession::LoadBookSession(host::Prefs::GetString("WendleEngine.SavedState.lantern-walk")));
    Close(play, Reason::OverlayBackClicked);
}

TEST_F(FailuresTest, ClosingStopsEverySoundNotOnlyTheGlobalOnes) {
    auto play = Open("lantern-walk");
    AddScene("Sounds", R"([{"id": 1, "name": "Audio Manager", "components": [
        {"id": 2, "type": "Wendle.Engine.AudioManager"}]}, {"id": 3, "name": "Frog"}])");
    Load("Sounds");
    auto clip = host::AudioClip::FromSamples("croak", 100, 1, std::vector<float>(1000, 0.5f));
    host::Object* frog = &Obj("Frog");
    // One sound is tied to an object, the next one has no object and sets the global flag. A close
    // that stopped only the global ones would leave this one playing.
    Wendle::Engine::AudioManager::Play(clip, true, 1, 1, 0, frog, nullptr, {}, false, false, nullptr);
    Wendle::Engine::AudioManager::Play(clip, true, 1, 1, 0, nullptr, nullptr, {}, true, false, nullptr);
    runtime->Step();
    // Checked before the close, since the later "not playing" would also hold for a sound that
    // never started.
    ASSERT_TRUE(Wendle::Engine::AudioManager::IsPlaying(frog, false));
    Close(play, Reason::OverlayBackClicked);
    EXPECT_FALSE(Wendle::Engine::AudioManager::IsPlaying(frog, false));
    EXPECT_FALSE(Wendle::Engine::AudioManager::IsPlaying(nullptr, true));
}

} // namespace
} // namespace titleloadingtest
