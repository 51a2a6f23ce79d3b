// The collection screen in the app's interface scene over a copy of the sample cloud: when its curtain lifts,
// what an activation builds, and the developer-mode reload on a change in the cloud.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "../../platform/HostTestComponents.hpp"
#include "../catalogue/cataloguesession/SessionFixture.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/FirebaseFileCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/flows/intro/IntroInformation.hpp"
#include "app/flows/titleloading/BookLoaderDummyScreen.hpp"
#include "app/popups/ErrorOverlay.hpp"
#include "app/popups/ParentGateOverlay.hpp"
#include "app/popups/PopupInfoOverlay.hpp"
#include "app/popups/RequestRatingOverlay.hpp"
#include "app/popups/VersionGateOverlay.hpp"
#include "app/screens/CategoryView.hpp"
#include "app/screens/CollectionScreen.hpp"
#include "app/screens/CollectionScreenOffline.hpp"
#include "app/screens/DetailsScreen.hpp"
#include "app/screens/IntroScreen.hpp"
#include "app/screens/ScreenNavigation.hpp"
#include "app/screens/SearchScreen.hpp"
#include "app/screens/SettingsScreen.hpp"
#include "app/ui/camera/AppCamera.hpp"
#include "app/ui/carousels/TopBanner.hpp"
#include "app/ui/covers/CoverButton.hpp"
#include "app/ui/covers/TitleCollectionView.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/screenframework/ScreenBase.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "app/ui/shaders/ShaderReferenceFixer.hpp"
#include "bundles/AssetBundle.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/variations/Variations.hpp"
#include "scenes/SceneManager.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Orlind::App;
using Screens::CollectionScreen;
using Screens::ScreenBase;
using Screens::Transition;

class CollectionScreenTest : public hosttest::HostTest {
protected:
    static constexpr double kFrame = 1.0 / 64;

    host::RuntimeOptions Options() override {
        host::RuntimeOptions o = HostTest::Options();
        const fs::path app = fs::path(ORLIND_SOURCE_DIR) / "app";
        o.appSceneFolder = (app / "scenes").string();
        o.appResourcesFolder = (app / "resources").string();
        o.appDataFolder = appData.Path();
        o.frameDelta = kFrame;
        return o;
    }
    void SetUp() override {
        cloud.CopySamples();
        fs::copy_file(sessiontest::Accounts::Get().folder.File("users.json"), cloud.File("users.json"));
        host::Device::SetScreen(1080, 1920);
        host::Device::SetDpi(440);
        HostTest::SetUp();
        backend = host::cloud::FolderBackend::Create(cloud.Path());
        host::cloud::CloudBackend::SetInstance(backend);
    }

    float Alpha() { return Transition::Find() ? Transition::Find()->Alpha() : -1; }
    bool Shown(ScreenBase* screen) {
        return screen && ScreenBase::ActiveScreen() == screen && screen->GetObject().ActiveInHierarchy() &&
               Alpha() == 0;
    }
    // The app's start, the intro seen on an earlier one: after the intro's five seconds the library follows.
    CollectionScreen& Start() {
        IntroInformation::SetIntroHasBeenShown(true);
        host::SceneManager::LoadSceneAsync("Preload");
        EXPECT_TRUE(runtime->StepUntil([] { return CollectionScreen::Instance() != nullptr; }, 200));
        EXPECT_TRUE(runtime->StepUntil(
            [] {
                auto* active = ScreenBase::ActiveScreen();
                return active && active != Screens::IntroScreen::Instance();
            },
            600));
        return *CollectionScreen::Instance();
    }
    Carousels::TopBannerContentManager& Banners(CollectionScreen& screen) {
        return *screen.GetObject().GetComponentInChildren<Carousels::TopBannerContentManager>(true);
    }
    // Every row built and each of its covers showing its picture.
    static bool Filled(CollectionScreen& screen) {
        if (screen.activeCategoryViews.empty())
            return false;
        for (auto& view : screen.activeCategoryViews)
            if (!view || view->CoverButtons().empty())
                return false;
        return true;
    }
    void GoTo(ScreenBase& screen) {
        screen.GoTo();
        ASSERT_TRUE(runtime->StepUntil([&] { return ScreenBase::ActiveScreen() == &screen; }, 200));
    }
    // From the frame the banner is placed: the frames until the curtain starts to lift, with one frame of
    // `slowDelta` as the second frame after it (none: 0).
    int FramesFromBannerToFade(CollectionScreen& screen, double slowDelta) {
        // The switch: the curtain falls, then the screen opens behind it.
        EXPECT_TRUE(runtime->StepUntil(
            [&] { return ScreenBase::ActiveScreen() == &screen && screen.GetObject().ActiveInHierarchy(); }, 200));
        EXPECT_EQ(Alpha(), 1);
        auto& banners = Banners(screen);
        int placedAt = -1;
        for (int frame = 0; frame < 400; ++frame) {
            const bool slow = slowDelta > 0 && placedAt >= 0 && frame == placedAt + 2;
            runtime->Step(slow ? slowDelta : kFrame);
            if (placedAt < 0 && banners.pageIndex >= 0) {
                EXPECT_EQ(Alpha(), 1) << "the curtain waits for the banners";
                placedAt = frame;
            }
            if (Alpha() < 1)
                return placedAt < 0 ? -1000 : frame - placedAt;
        }
        return -2000;
    }

    cloudtest::CloudTestFolder cloud;
    cloudtest::CloudTestFolder appData;
    std::shared_ptr<host::cloud::FolderBackend> backend;
};

TEST_F(CollectionScreenTest, TheCurtainLiftsAtOnceUnlessTheFirstScreenfulIsCached) {
    CollectionScreen& screen = Start();
    ASSERT_TRUE(runtime->StepUntil([&] { return screen.GetObject().ActiveInHierarchy(); }, 200));
    // Nothing is cached: the curtain starts to lift one frame after enabling (the catalogue loaded during the
    // intro; the screenful's pictures are not there yet).
    EXPECT_EQ(Alpha(), 1);
    runtime->StepFrames(2);
    EXPECT_LT(Alpha(), 1);
    ASSERT_TRUE(runtime->StepUntil([&] { return Filled(screen) && screen.VisibleAssetsReady(); }, 2000));

    // Everything is cached now: the curtain waits for the banners, then for 7 frames of at most 0.15 s.
    auto* settings = Screens::SettingsScreen::Instance();
    ASSERT_NE(settings, nullptr);
    GoTo(*settings);
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(settings); }, 200));
    screen.GoTo();
    // The frame the banner is placed in is the first of the seven; the curtain starts down in the seventh.
    const int fast = FramesFromBannerToFade(screen, 0);
    EXPECT_EQ(fast, 6);

    GoTo(*settings);
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(settings); }, 200));
    screen.GoTo();
    EXPECT_EQ(FramesFromBannerToFade(screen, 0.2), fast + 1) << "a slow frame does not count";
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(&screen); }, 200));

    // An activation left before its banner is placed adds no slide and lifts nothing: the next one decides.
    GoTo(*settings);
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(settings); }, 200));
    screen.GoTo();
    ASSERT_TRUE(runtime->StepUntil([&] { return ScreenBase::ActiveScreen() == &screen; }, 200));
    ASSERT_EQ(Banners(screen).pageIndex, -1);
    GoTo(*settings);
    EXPECT_EQ(Banners(screen).pageIndex, -1);
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(settings); }, 200));
    runtime->StepFrames(20);
    EXPECT_EQ(Banners(screen).pageIndex, -1) << "no slide for the activation that ended";
    screen.GoTo();
    EXPECT_EQ(FramesFromBannerToFade(screen, 0), fast);
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(&screen); }, 200));

    // Each activation shows every row once.
    EXPECT_EQ(screen.activeCategoryViews.size(), 3u);
    runtime->Step(); // the earlier rows are destroyed at the end of a frame
    size_t rows = 0;
    for (auto* child : screen.bookGrid->Children())
        rows += child->GetComponent<Screens::CategoryView>() ? 1 : 0;
    EXPECT_EQ(rows, 3u);
}

TEST_F(CollectionScreenTest, InDeveloperModeAChangeInTheCloudReloadsTheCatalogueOnce) {
    const auto& accounts = sessiontest::Accounts::Get();
    cloud.WriteDocument("firebase-users/" + accounts.devUid, {{"isDev", true}});
    auto signIn =
        backend->SignInWithEmailAndPasswordAsync(sessiontest::Accounts::DevEmail, sessiontest::Accounts::Password);
    ASSERT_TRUE(runtime->StepUntil([&] { return signIn.IsDone(); }, 200));
    ASSERT_TRUE(signIn.IsSucceeded());
    Session::SetIsDevModeEnabled(true);
    host::LogCapture log;
    CollectionScreen& screen = Start();
    ASSERT_TRUE(runtime->StepUntil([&] { return Filled(screen); }, 2000));
    ASSERT_TRUE(Session::IsDevModeEnabled());
    ASSERT_EQ(screen.activeCategoryViews.front()->categoryID(), "dev");
    // The listeners' first snapshots describe the collections as they are: nothing reloads.
    runtime->StepFrames(60);
    EXPECT_FALSE(log.Contains("Firebase listener detected reload"));
    const std::string titles = Session::Environment()->TitlesCollection().Path();
    const int reads = backend->ReadCount(titles);

    ASSERT_TRUE(backend->SetDocument(Session::Environment()->CategoriesCollection().Document("spring"),
                                     {{"sortIndex", 5}, {"titlesById", {"moon-garden"}}}));
    ASSERT_TRUE(runtime->StepUntil([&] { return log.Contains("Firebase listener detected reload"); }, 200));
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(&screen) && Filled(screen); }, 2000));
    runtime->StepFrames(60);
    EXPECT_EQ(backend->ReadCount(titles), reads + 1) << "the catalogue was loaded once more";
    size_t reloads = 0;
    for (auto& entry : log.Entries())
        reloads += entry.text == "Firebase listener detected reload" ? 1 : 0;
    EXPECT_EQ(reloads, 1u);
    bool spring = false;
    for (auto& view : screen.activeCategoryViews)
        spring = spring || (view && view->categoryID() == "spring");
    EXPECT_TRUE(spring) << "the reopened screen shows the new row";

    // Leaving the screen stops the listeners without a reload.
    GoTo(*Screens::SettingsScreen::Instance());
    runtime->StepFrames(10);
    EXPECT_TRUE(log.Contains("Firebase listener closing without reload"));
}

// A reload that fails (the environment cannot be read) while the first screenful is cached still lifts the
// curtain: the home screen is never left blocked.
TEST_F(CollectionScreenTest, AFailedReloadStillLiftsTheCurtain) {
    CollectionScreen& screen = Start();
    ASSERT_TRUE(runtime->StepUntil([&] { return Filled(screen) && screen.VisibleAssetsReady(); }, 2000));
    auto* settings = Screens::SettingsScreen::Instance();
    GoTo(*settings);
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(settings); }, 200));
    backend->FailReads("environments");
    Session::SetReloadRequested(true);
    host::LogCapture log;
    screen.GoTo();
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(&screen); }, 400)) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Firebase not loaded (correctly)"));
}

// Offline after a full online load: the offline screen shows the favourites without cutting the catalogue,
// so that the collection screen shows every row again once the network is back.
TEST_F(CollectionScreenTest, TheOfflineScreenShowsTheFavouritesAndKeepsTheCatalogue) {
    CollectionScreen& screen = Start();
    ASSERT_TRUE(runtime->StepUntil([&] { return Filled(screen); }, 2000));
    Favourites::SetFavouriteStatus(Session::GetById(Session::TitleMetaData(), "moon-garden"), true);
    const size_t titles = Session::TitleMetaData()->size();

    host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
    Screens::ScreenNavigation::GoToCollection();
    auto* offline = Screens::CollectionScreenOffline::Instance();
    ASSERT_NE(offline, nullptr);
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(offline); }, 400));
    ASSERT_TRUE(runtime->StepUntil([&] { return offline->collectionView->Titles().size() == 1; }, 400));
    EXPECT_EQ(offline->collectionView->Titles().front()->Id, "moon-garden");
    EXPECT_EQ(Session::TitleMetaData()->size(), titles) << "the catalogue is not cut down to the favourites";
    // Going online while still offline: the button hides for 2 s and comes back.
    auto* goOnline = offline->goOnlineButton.Get();
    goOnline->onClick.Raise();
    EXPECT_FALSE(goOnline->GetObject().ActiveSelf());
    runtime->StepSeconds(2.2);
    EXPECT_TRUE(goOnline->GetObject().ActiveSelf());
    EXPECT_EQ(ScreenBase::ActiveScreen(), offline);

    host::Device::SetInternetReachability(host::NetworkReachability::ReachableViaLocalAreaNetwork);
    goOnline->onClick.Raise();
    runtime->StepSeconds(2.2);
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(&screen) && Filled(screen); }, 2000));
    EXPECT_EQ(screen.activeCategoryViews.size(), 4u) << "the three rows and the favourites row";
}

// The banner's ratio: the entry of the device's target, else of the nearest lower one; a map without such an
// entry falls back to the built-in ratio of the target instead of dividing by zero.
TEST_F(CollectionScreenTest, TheBannerTakesTheRatioOfTheNearestTargetAtOrBelowTheDevices) {
    using Target = Wendle::Engine::VariationTarget;
    CollectionScreen& screen = Start();
    auto* frame = screen.GetObject().GetComponentInChildren<Carousels::TopBannerElementScaler>(true);
    ASSERT_NE(frame, nullptr);
    struct Case {
        std::map<Target, float> ratios;
        Target device;
        float height; // of the 400-unit-wide frame
    } cases[] = {
        {{{Target::Default_Big_43, 2.0f}, {Target::Default_14_9, 1.0f}}, Target::Small_UltraWide, 200},
        {{{Target::Default_Big_43, 2.0f}, {Target::Default_14_9, 1.0f}}, Target::Tresk_3_2, 400},
        {{{Target::Tresk_3_2, 4.0f}}, Target::Small_UltraWide, 300},
        {{{Target::Small_UltraWide, 0.0f}}, Target::Small_UltraWide, 300},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        auto config = std::make_shared<Backend::RemoteConfigValues>();
        config->TopBannerAspectRatios = c.ratios;
        Session::SetRemoteConfig(config);
        Variations::EditorTargetOverride = c.device;
        screen.AdjustTopBannerSize();
        EXPECT_NEAR(frame->GetObject().GetComponent<host::RectTransform>()->SizeDelta().y, c.height, 0.01);
    }
}

// Each activation restyles the background shapes, no two alike; with too few colours the rest keep their look.
TEST_F(CollectionScreenTest, TheBackgroundShapesTakeDistinctColoursUntilThereAreNoMore) {
    CollectionScreen& screen = Start();
    ASSERT_EQ(screen.backgroundElements.size(), 4u);
    const host::Color unstyled{0.5f, 0.5f, 0.5f, 1};
    for (auto& element : screen.backgroundElements)
        element->SetColor(unstyled);
    screen.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    host::LogCapture log;
    screen.UpdateBackgroundElementsColor();
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Not enough shapes or colors to update background elements"));
    std::vector<host::Color> seen;
    for (size_t i = 0; i < 3; ++i) {
        const host::Color c = screen.backgroundElements[i]->GetColor();
        EXPECT_FALSE(c == unstyled);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << "no two shapes share a colour";
        seen.push_back(c);
        EXPECT_NE(screen.backgroundElements[i]->GetSprite(), nullptr);
    }
    EXPECT_TRUE(screen.backgroundElements[3]->GetColor() == unstyled);
}

// A tap on a cover or on the banner selects its title and goes to the details screen.
TEST_F(CollectionScreenTest, CoversAndTheBannerOpenTheirTitlesDetails) {
    CollectionScreen& screen = Start();
    ASSERT_TRUE(runtime->StepUntil([&] { return Filled(screen) && Banners(screen).pageIndex == 0; }, 2000));
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(&screen); }, 400));
    auto* details = Screens::DetailsScreen::Instance();
    ASSERT_NE(details, nullptr);

    auto& row = *screen.activeCategoryViews.front();
    auto& cover = *row.CoverButtons().front();
    cover.ButtonOverlay->onClick.Raise();
    ASSERT_TRUE(Session::SelectedTitle());
    EXPECT_EQ(Session::SelectedTitle()->Id, cover.titleData()->Id);
    ASSERT_TRUE(runtime->StepUntil([&] { return ScreenBase::ActiveScreen() == details; }, 400));

    screen.GoTo();
    ASSERT_TRUE(runtime->StepUntil([&] { return Shown(&screen) && Banners(screen).pageIndex == 0; }, 2000));
    // The slide from the bundle (each place's frame carries a banner component of its own, without a button).
    Carousels::TopBanner* banner = nullptr;
    for (auto* b : Banners(screen).GetObject().GetComponentsInChildren<Carousels::TopBanner>())
        if (b->buttonThatGoesToTitle)
            banner = b;
    ASSERT_NE(banner, nullptr);
    banner->buttonThatGoesToTitle->onClick.Raise();
    ASSERT_TRUE(Session::SelectedTitle());
    EXPECT_EQ(Session::SelectedTitle()->Id, "red-boots-in-the-rain");
    ASSERT_TRUE(runtime->StepUntil([&] { return ScreenBase::ActiveScreen() == details; }, 400));
}

} // namespace
