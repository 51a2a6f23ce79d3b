/*
 * Lets a test drive the details screen as a reader would: show a title, download it, tap, play and
 * close. SetUp brings up the device, the cloud and the catalogue before the interface scene, and
 * the helpers then step frames through Pump until a condition holds, since the app moves on only
 * when frames are stepped. Two growing counters, pageEntries and the details screen's Closes, tell
 * that something happened: their value is read before the action and compared after it. TearDown
 * takes the subscription and the event sink away before the runtime goes.
 */
#pragma once
// The app's own interface scene with its packaged resources, on a phone held upright, over the sample cloud
// served over loopback with its catalogue loaded; a sink that keeps the analytics events' names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/flows/endpage/TitleReturn.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "app/flows/titleloading/BookLoaderDummyScreen.hpp"
#include "app/network/NetworkListener.hpp"
#include "app/popups/ErrorOverlay.hpp"
#include "app/popups/PopupInfoOverlay.hpp"
#include "app/popups/VersionGateOverlay.hpp"
#include "app/screens/CollectionScreen.hpp"
#include "app/screens/CollectionScreenOffline.hpp"
#include "app/screens/DetailsScreen.hpp"
#include "app/screens/SearchScreen.hpp"
#include "app/screens/SettingsScreen.hpp"
#include "app/ui/camera/AppCamera.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/pooling/Singleton.hpp"
#include "app/ui/screenframework/ScreenBase.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "app/ui/shaders/ShaderReferenceFixer.hpp"
#include "cloud/FolderBackend.hpp"
#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "input/Input.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "platform/HostTestComponents.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "prefs/Prefs.hpp"
#include "time/Clock.hpp"
#include "ui/RectTransform.hpp"
#include "ui/RectTransformUtility.hpp"
#include "web/Network.hpp"
#include "web/WebRequest.hpp"

namespace detailstest {

namespace fs = std::filesystem;
using Orlind::App::BookLoader;
using Orlind::App::Session;
using Orlind::App::Screens::DetailsScreen;
using Reason = BookLoader::BookExitReason;
using Wendle::Engine::Analytics::AnalyticsEngine;

class EventNames : public AnalyticsEngine {
public:
    // Constructing the object is enough to receive events; what was reported earlier is not in the
    // list.
    EventNames() { InstallAsInstance(); }
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent&, std::string_view name) override {
        // Copied into a string, because the view need not outlive the call.
        names.emplace_back(name);
    }
    // Counts exact matches since construction, so a test of a single action has to compare with
    // the count before it.
    size_t Count(const std::string& name) const { return std::count(names.begin(), names.end(), name); }
    std::vector<std::string> names;
};

class DetailsTest : public hosttest::HostTest {
protected:
    host::RuntimeOptions Options() override {
        host::RuntimeOptions o = HostTest::Options();
        const fs::path app = fs::path(ORLIND_SOURCE_DIR) / "app";
        // What the app stores goes into the fixture's own folder, while scenes and resources are
        // read from the source tree.
        o.appDataFolder = appData.Path();
        o.appSceneFolder = (app / "scenes").string();
        o.appResourcesFolder = (app / "resources").string();
        // A frame is 0.02 s of app time: the 30 frames in SetUp are 0.6 s and the 200 that Show
        // allows are 4 s.
        o.frameDelta = 1.0 / 50;
        return o;
    }
    void SetUp() override {
        HostTest::SetUp();
        host::Device::SetScreen(1080, 1920);
        host::Device::SetDpi(440);
        host::Device::SetOrientation(host::DeviceOrientation::Portrait);
        host::Device::SetScreenOrientation(host::ScreenOrientation::Portrait);
        // A fixed time keeps results independent of the day the tests run.
        host::Clock::SetNow(host::DateTime(2024, 6, 1, 12, 0, 0, host::DateTimeKind::Utc));
        cloud.CopySamples();
        backend = host::cloud::FolderBackend::Create(cloud.Path());
        host::cloud::CloudBackend::SetInstance(backend);
        ASSERT_TRUE(backend->StartHttpServer());
        // Created before the load, so that events raised while loading are kept too.
        events = std::make_unique<EventNames>();
        auto load = Session::LoadFirebaseData();
        ASSERT_TRUE(Pump([&] { return load.IsDone(); }));
        Load("Interface");
        runtime->StepFrames(30);
        // Subscribed last, so that the count starts at 0 after the setup. The handler captures
        // this fixture, hence the unsubscription in TearDown: OnEnter is static and outlives it.
        entered = Wendle::Engine::Page::OnEnter.Subscribe([this] { ++pageEntries; });
    }
    void TearDown() override {
        Wendle::Engine::Page::OnEnter.Unsubscribe(entered);
        events.reset();
        HostTest::TearDown();
        // Released only after the base class has torn the runtime down, which may use the backend
        // until then.
        backend.reset();
    }
    // Steps frames (letting loopback transfers arrive) until `done`.
    bool Pump(const std::function<bool()>& done, int maxFrames = 3000) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last. The limit counts frames, not real time: 3000 are 60 s of app
        // time. Running out gives false, which the caller has to check.
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            // Transfers take real time while frames pass as fast as they can be computed; without
            // the wait the frames could run out before the data arrives.
            host::WebRequest::WaitForActivity(2);
            runtime->Step();
        }
        return done();
    }
    BookLoader::TitlePtr Title(const std::string& id) {
        auto title = Session::GetById(Session::TitleMetaData(), id);
        // Throws instead of asserting, since the ASSERT macros need a function returning void;
        // GoogleTest reports the exception as a failure with the id in it.
        if (!title)
            throw std::runtime_error("no title " + id);
        return title;
    }
    DetailsScreen& Details() {
        auto* details = DetailsScreen::Instance();
        if (!details)
            throw std::runtime_error("no details screen");
        return *details;
    }
    bool Shown(Orlind::App::Screens::ScreenBase* screen) {
        // Being the active screen is not enough, as a screen becomes active behind the lowered
        // curtain. A scene without a curtain counts as uncovered, and a null screen is never
        // shown.
        auto* curtain = Orlind::App::Screens::Transition::Find();
        return screen && Orlind::App::Screens::ScreenBase::ActiveScreen() == screen &&
               screen->GetObject().ActiveInHierarchy() && (!curtain || curtain->Alpha() == 0.0f);
    }
    // The reader taps the title's cover: its details screen, once the curtain is up.
    DetailsScreen& Show(const std::string& id) {
        // Set before GoTo, which takes no title.
        Session::SetSelectedTitle(Title(id));
        Details().GoTo();
        // The title is compared as well because the details screen may already be up with another
        // one, and Shown alone would then hold at once.
        EXPECT_TRUE(Pump([&] { return Shown(&Details()) && Details().Metadata() == Title(id); }, 200)) << id;
        return Details();
    }
    // Downloads the title's bundle as the main button does.
    void Download(const std::string& id) {
        auto handler = Orlind::App::Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*Title(id));
        auto task = handler->DownloadAsync();
        ASSERT_TRUE(Pump([&] { return task.IsDone(); }));
        // Leaves the bundle on disk but not in memory, as the next line confirms, so a test starts
        // from a downloaded title that is not open.
        handler->UnloadLoadedAssetBundle();
        ASSERT_TRUE(handler->ExistsInCache());
    }
    // Steps until a title played from the details screen entered a page.
    bool Opened(int before) {
        // Here `before` is pageEntries as read before the title was started; with 2, this waits
        // for the third entry. Read later, it might already include the entry waited for.
        return Pump([&] { return pageEntries > before; });
    }
    // Closes the open title with `reason` and steps until the details screen has routed on.
    void Close(Reason reason) {
        // Read before the exit starts, because the screen may count the close before the exit task
        // is done; waiting for both covers either order.
        const int closes = Details().Closes();
        auto exit = BookLoader::ExitCurrentTitle(reason);
        ASSERT_TRUE(Pump([&] { return exit.IsDone() && Details().Closes() > closes; }));
        ASSERT_TRUE(exit.IsSucceeded()) << exit.ErrorMessage();
    }
    void SettleScreens() {
        Pump([] {
            auto* curtain = Orlind::App::Screens::Transition::Find();
            // Unlike in Shown, a missing curtain does not count as settled here.
            return curtain && curtain->Alpha() == 0.0f;
        });
    }
    std::string ActiveScreenName() {
        auto* screen = Orlind::App::Screens::ScreenBase::ActiveScreen();
        return screen ? screen->ClassName() : std::string("(none)");
    }
    std::string CurrentPage() {
        auto* book = Wendle::Engine::MultipageManager::Instance();
        auto* page = book ? book->CurrentPage() : nullptr;
        // Empty when no book is open or it has no current page, so a test can compare without a
        // null check.
        return page ? page->name : std::string();
    }
    // A tap at the centre of an interface object: press, and release a frame later.
    void Tap(const std::string& path) {
        host::SceneObject* object = host::World::Current().FindObject(path);
        ASSERT_NE(object, nullptr) << "no active object " << path;
        auto corners = object->GetComponent<host::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        host::Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0};
        host::Vector2 point = host::RectTransformUtility::WorldToScreenPoint(nullptr, centre);
        host::Input::FingerDown(0, point);
        runtime->Step();
        host::Input::FingerUp(0, point);
        // Lets the app handle the release before the caller looks at the result.
        runtime->Step();
    }

    // Ends in a slash so that an object's name can be appended for Tap; one side must be a
    // std::string for that. The portrait phone layout fits SetUp's screen: 1080 by 1920 at 440 dpi
    // is about 5 inches across the diagonal.
    static constexpr const char* Info = "Canvas/DetailsScreen/SafeArea/PhonePortraitLayout/InfoFrame/InfoColumn/";

    host::LogCapture log;
    // Both folders are declared before the backend, so they are destroyed after it.
    cloudtest::CloudTestFolder appData;
    cloudtest::CloudTestFolder cloud;
    std::shared_ptr<host::cloud::FolderBackend> backend;
    std::unique_ptr<EventNames> events;
    host::EventToken entered;
    int pageEntries = 0;
};

} // namespace detailstest
