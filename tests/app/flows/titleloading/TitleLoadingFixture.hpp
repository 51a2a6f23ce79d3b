/*
 * Builds a small running app for each test, so that opening, paging and closing a title can be
 * driven and checked frame by frame. Setup goes from the data outwards: sample files, then the
 * backend and its server, then the interface scene, then the catalogue, which needs all of these.
 * Waiting helpers share one pump that steps the runtime while loopback transfers arrive. Page
 * entries are counted by a subscription to the engine's page event, and the opening and paging
 * helpers compare that count with a value saved before they act. A test opens a title, keeps the
 * returned task, and hands the same task back when closing.
 */
#pragma once
// The app around the title loader: an interface scene with a home screen, the dummy screen, the curtain,
// the app camera, the shader fixer and the orientation component; the sample cloud served over loopback
// with its catalogue loaded; the app's own scenes ("Book overlay", "Book End Page").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/analytics/OrlindFirebaseAnalyticsEngine.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "app/flows/titleloading/BookLoaderDummyScreen.hpp"
#include "app/ui/camera/AppCamera.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/screenframework/Screen.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "app/ui/shaders/ShaderReferenceFixer.hpp"
#include "cloud/FolderBackend.hpp"
#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "platform/HostTestComponents.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "prefs/Prefs.hpp"
#include "time/Clock.hpp"
#include "ui/events/EventSystem.hpp"
#include "web/Network.hpp"
#include "web/WebRequest.hpp"

namespace titleloadingtest {

using Orlind::App::BookLoader;
using Reason = Orlind::App::BookLoader::BookExitReason;
using Wendle::Engine::BookSession;
using Wendle::Engine::MultipageManager;

// Both hooks are empty, so arriving at or leaving home has no effect beyond what the screen
// framework does itself. The scene text names it as "Test.HomeScreen", and the ScreenController
// with id 14 owns it.
class HomeScreen : public Orlind::App::Screens::Screen<HomeScreen> {
public:
    void OnScreenEnabled() override {}
    void OnScreenDisabled() override {}
};

class TitleLoadingTest : public hosttest::HostTest {
protected:
    host::RuntimeOptions Options() override {
        // Starts from the base options and changes only the two folders. The scene folder comes
        // from ORLIND_SOURCE_DIR, which the build must define, so the app's real scene files are
        // used and not copies.
        host::RuntimeOptions o = HostTest::Options();
        o.appDataFolder = appData.Path();
        o.appSceneFolder = (std::filesystem::path(ORLIND_SOURCE_DIR) / "app" / "scenes").string();
        return o;
    }
    void SetUp() override {
        HostTest::SetUp();
        // Pinned before the catalogue loads, so whatever reads this clock sees the same moment in
        // each run.
        host::Clock::SetNow(host::DateTime(2024, 6, 1, 12, 0, 0, host::DateTimeKind::Utc));
        // The order matters: the samples are in the folder before a backend is created on it, and
        // the backend is installed and serving before the session asks for data. A failed ASSERT
        // here skips the test body, but TearDown still runs.
        cloud.CopySamples();
        backend = host::cloud::FolderBackend::Create(cloud.Path());
        host::cloud::CloudBackend::SetInstance(backend);
        ASSERT_TRUE(backend->StartHttpServer());
        AddScene("Interface", InterfaceObjects());
        Load("Interface");
        HomeScreen::Instance()->GoTo();
        // A fixed number of frames for the move to the home screen; its end is not checked here.
        runtime->StepFrames(60);
        auto load = Orlind::App::Session::LoadFirebaseData();
        ASSERT_TRUE(Pump([&] { return load.IsDone(); }));
        // The remote config is dereferenced, so this has to come after the catalogue load has
        // finished.
        Orlind::App::OrlindFirebaseAnalyticsEngine::Install(*Orlind::App::Session::RemoteConfig(), false);
        // Subscribed last, so nothing during setup is counted and a test starts with pageEntries
        // at 0.
        entered = Wendle::Engine::Page::OnEnter.Subscribe([this] { ++pageEntries; });
    }
    void TearDown() override {
        // OnEnter is static and outlives the fixture, while the handler captures `this`; left
        // subscribed, it would write into a destroyed object. The fixture's reference to the
        // backend is dropped only after the base has torn down.
        Wendle::Engine::Page::OnEnter.Unsubscribe(entered);
        HostTest::TearDown();
        backend.reset();
    }

    static std::string InterfaceObjects() {
        // Ids tie the objects together: "parent" gives the hierarchy and "ref" fills a field with
        // another component. For example, the orientation manager (61) points at the Transition
        // (33), which points at the curtain's image (32). That image starts disabled, so the
        // curtain is not shown at first. Changing an id means changing each "parent" and "ref"
        // that uses it.
        return R"([
          {"id": 1, "name": "Canvas", "components": [
            {"id": 2, "type": "Host.RectTransform"}, {"id": 3, "type": "Host.Canvas"},
            {"id": 4, "type": "Host.GraphicRaycaster"}, {"id": 5, "type": "Orlind.App.AssignCamera"}]},
          {"id": 6, "name": "EventSystem", "components": [{"id": 7, "type": "Host.EventSystem"}]},
          {"id": 10, "name": "Home", "parent": 1, "components": [
            {"id": 11, "type": "Host.RectTransform"}, {"id": 12, "type": "FirstScreen"},
            {"id": 13, "type": "Test.HomeScreen"},
            {"id": 14, "type": "ScreenController", "fields": {"ownedScreen": {"ref": 13}}}]},
          {"id": 20, "name": "Book Loader Dummy Screen", "parent": 1, "components": [
            {"id": 21, "type": "Host.RectTransform"}, {"id": 22, "type": "Orlind.App.BookLoaderDummyScreen"},
            {"id": 23, "type": "ScreenController", "fields": {"ownedScreen": {"ref": 22}}}]},
          {"id": 30, "name": "Curtain", "parent": 1, "components": [
            {"id": 31, "type": "Host.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
            {"id": 32, "type": "Host.Image", "enabled": false, "fields": {"color": [0, 0, 0, 1]}},
            {"id": 33, "type": "Transition", "fields": {"image": {"ref": 32}}}]},
          {"id": 40, "name": "App Camera", "components": [
            {"id": 41, "type": "Host.Camera"}, {"id": 42, "type": "Orlind.App.AppCamera"}]},
          {"id": 50, "name": "Shader Fixer", "components": [{"id": 51, "type": "Orlind.App.ShaderReferenceFixer"}]},
          {"id": 60, "name": "Orientation", "components": [
            {"id": 61, "type": "DeviceOrientationManager", "fields": {"transition": {"ref": 33}}}]}
        ])";
    }

    // Steps frames (letting loopback transfers arrive) until `done`.
    bool Pump(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            // Tested before stepping, so a condition that already holds costs no frame. The check
            // after the loop covers one that becomes true in the very last step.
            if (done())
                return true;
            // Transfers run in real time while frames are virtual; without this wait the frame
            // budget could be used up before an answer arrives.
            host::WebRequest::WaitForActivity(2);
            runtime->Step();
        }
        return done();
    }
    BookLoader::TitlePtr Title(const std::string& id) {
        auto title = Orlind::App::Session::GetById(Orlind::App::Session::TitleMetaData(), id);
        // Throws instead of returning null, so a mistyped id fails the test here and PlayTitle
        // does not receive an empty title.
        if (!title)
            throw std::runtime_error("no title " + id);
        return title;
    }
    // Opens the title as the details screen does and steps until its first page was entered.
    host::Task<Reason> Open(const std::string& id, bool hideIntro = true) {
        // Saved before PlayTitle, so a page entered during the call itself still counts.
        const int before = pageEntries;
        auto play = BookLoader::PlayTitle(Title(id), true, hideIntro, true);
        // A finished task also ends the wait: a title that fails to load enters no page, and the
        // caller can then read the reason from the task. Normally the task is still running on
        // return, because it lasts as long as the title is open.
        EXPECT_TRUE(Pump([&] { return pageEntries > before || play.IsDone(); })) << id << " opened no page";
        return play;
    }
    // Asks to close the open title and steps until PlayTitle gave its reason.
    Reason Close(host::Task<Reason>& play, Reason reason) {
        auto exit = BookLoader::ExitCurrentTitle(reason);
        // Two tasks have to end, the exit request and the original play. The value returned is the
        // one PlayTitle reported, not the argument, so a test can compare the two.
        EXPECT_TRUE(Pump([&] { return play.IsDone() && exit.IsDone(); }));
        EXPECT_TRUE(exit.IsSucceeded()) << exit.ErrorMessage();
        return play.Result();
    }
    std::string CurrentPage() {
        // Gives an empty string both when no book runs and when the book has no current page.
        auto* book = MultipageManager::Instance();
        auto* page = book ? book->CurrentPage() : nullptr;
        return page ? page->name : std::string();
    }
    std::string FirstPageName() {
        auto* book = MultipageManager::Instance();
        // The placeholder text keeps a missing book apart from a page whose name is empty.
        return book ? book->GetPageName(0) : std::string("(no book)");
    }
    void GoTo(const std::string& page) {
        const int before = pageEntries;
        // Needs an open book, since the instance is used without a null check. The wait ends at
        // the next page entry, whichever page that is; a test that cares about the target should
        // check CurrentPage() too.
        MultipageManager::Instance()->GoToPage(page);
        ASSERT_TRUE(Pump([&] { return pageEntries > before; })) << page;
    }
    // The app is usable: the curtain is lifted, input is on and no book runtime runs.
    void ExpectUsable() {
        auto* curtain = Orlind::App::Screens::Transition::Find();
        ASSERT_NE(curtain, nullptr);
        // The alpha is compared with exactly 0, so the fade must have ended, not just be nearly
        // done; it gets up to 100 frames for that.
        EXPECT_TRUE(Pump([&] { return curtain->Alpha() == 0.0f; }, 100)) << "the curtain stays";
        for (auto* system : host::FindObjectsByType<host::EventSystem>())
            EXPECT_TRUE(system->Enabled());
        EXPECT_FALSE(BookLoader::IsTitleOpen());
        EXPECT_FALSE(BookLoader::IsExiting());
        EXPECT_EQ(host::Device::SleepTimeout(), host::SleepTimeout::SystemSetting);
        ASSERT_NE(Orlind::App::AppCamera::Instance(), nullptr);
        EXPECT_TRUE(Orlind::App::AppCamera::Instance()->Enabled());
        // A null result means the scene is no longer loaded, so neither the book's scene nor its
        // overlay was left behind.
        EXPECT_EQ(host::SceneManager::GetSceneByName("Main"), nullptr);
        EXPECT_EQ(host::SceneManager::GetSceneByName("Book overlay"), nullptr);
    }
    // Puts the sample cloud and the app's scenes back over what a test changed.
    void RestoreCloud() {
        // Overwrites changed files and brings back deleted ones, but files a test added under new
        // names stay in the folder.
        std::filesystem::copy(std::filesystem::path(ORLIND_SOURCE_DIR) / "samples" / "cloud", cloud.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // Drops only the entry under this name; scenes a test added under other names remain.
        scenes->scenes.erase("Book overlay");
    }
    std::vector<std::string> EventNames() const {
        // Names keep the backend's order and repeats, so tests can check sequence as well as
        // presence.
        std::vector<std::string> names;
        for (auto& e : backend->LoggedEvents())
            names.push_back(e.name);
        return names;
    }

    host::LogCapture log;
    cloudtest::CloudTestFolder appData;
    cloudtest::CloudTestFolder cloud;
    std::shared_ptr<host::cloud::FolderBackend> backend;
    host::EventToken entered;
    // Only ever grows; the helpers compare it with an earlier value and do not reset it.
    int pageEntries = 0;
};

} // namespace titleloadingtest
