/*
 * Starts and stops the app, and whole runtimes, against a local copy of the sample cloud, and
 * checks what is left in the static state that app and host share: session, favourites, prefs,
 * device, clock and audio. Loading needs frames, so the tests step the runtime themselves, through
 * Pump where a transfer has to arrive and by a fixed count elsewhere. State ends in two ways here:
 * by AppStartup's Stop while the runtime lives on, or by the end of the runtime itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "app/startup/AppStartup.hpp"
#include "audio/AudioAssets.hpp"
#include "cloud/FolderBackend.hpp"
#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/nodes/bookflow/AutoPlayEvent.hpp"
#include "engine/session/BookSession.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "prefs/Prefs.hpp"
#include "render/RenderTexture.hpp"
#include "render/Shader.hpp"
#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"
#include "web/WebRequest.hpp"

namespace {

using Orlind::App::AppStartup;
using Orlind::App::BookLoader;
using Orlind::App::Favourites;
using Orlind::App::Session;
using Wendle::Engine::BookSession;
using Wendle::Engine::Analytics::AnalyticsEngine;

class AppStartupTest : public ::testing::Test {
protected:
    // Steps frames, letting loopback transfers arrive, until `done`.
    bool Pump(host::Runtime& runtime, const std::function<bool()>& done) {
        // Bounded, so that a transfer that never arrives fails the test instead of hanging it. The
        // condition is asked before each step, so one that already holds costs no frame.
        for (int i = 0; i < 3000; ++i) {
            if (done())
                return true;
            host::WebRequest::WaitForActivity(2);
            runtime.Step();
        }
        // The last step may have been the one that fulfilled the condition, so it is asked once
        // more.
        return done();
    }
    cloudtest::CloudTestFolder cloud;
};

// Start brings up the back end and, from "Preload", the catalogue and then the analytics sink; Stop takes
// them down again, so that a second start on the same runtime loads afresh.
TEST_F(AppStartupTest, StartAndStopAreAPair) {
    cloud.CopySamples();
    host::RuntimeOptions options;
    options.appSceneFolder = std::string(ORLIND_SOURCE_DIR) + "/app/scenes";
    options.appResourcesFolder = std::string(ORLIND_SOURCE_DIR) + "/app/resources";
    // Declared before the capture and the app, so it is destroyed after them and the app never
    // outlives its runtime.
    host::Runtime runtime(options);
    host::LogCapture capture;
    AppStartup app({cloud.Path()});
    // The second round is what proves Stop: a catalogue or sink left over from round 0 would fail
    // the checks after Stop or let the wait below end too early.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        app.Start();
        ASSERT_TRUE(app.Backend());
        EXPECT_TRUE(host::cloud::CloudBackend::HasInstance());
        // The sink comes up after the catalogue, so waiting for it covers both, and the session
        // can be checked without further frames.
        ASSERT_TRUE(Pump(runtime, [&] { return AnalyticsEngine::Instance() != nullptr; }));
        EXPECT_TRUE(Session::FirebaseDataLoaded());
        ASSERT_TRUE(Session::TitleMetaData());
        EXPECT_FALSE(Session::TitleMetaData()->empty());
        EXPECT_NE(AnalyticsEngine::Instance(), nullptr);

        app.Stop();
        // No frame is stepped after Stop, so everything has to be down by the time it returns.
        EXPECT_FALSE(app.Backend());
        EXPECT_FALSE(host::cloud::CloudBackend::HasInstance());
        EXPECT_FALSE(Session::FirebaseDataLoaded());
        EXPECT_EQ(AnalyticsEngine::Instance(), nullptr);
    }
}

// The app starts from its first scene and says so; a first scene that does not exist stops the runtime.
TEST_F(AppStartupTest, AFirstSceneThatFailsToLoadStopsTheRuntime) {
    cloud.CopySamples();
    host::Runtime runtime;
    host::LogCapture capture;
    AppStartup app({cloud.Path(), "No Such Scene"});
    app.Start();
    // The failure is looked for after a few frames, not straight after Start.
    runtime.StepFrames(3);
    EXPECT_TRUE(app.FirstSceneFailed());
    EXPECT_TRUE(runtime.QuitRequested());
    EXPECT_TRUE(capture.Contains("Starting from \"No Such Scene\"."));
}

// The first runtime ends with a catalogue, a selected title, a favourite, a reading session and prefs, and
// nothing stops or resets them; the next runtime, on another app data folder, sees none of it.
TEST_F(AppStartupTest, ASecondRuntimeSeesNoneOfTheFirstsState) {
    cloud.CopySamples();
    cloudtest::CloudTestFolder firstData, secondData;
    // The title and the texture are declared outside the block so that these handles outlive the
    // first runtime and can be put to the second one.
    BookLoader::TitlePtr title;
    host::RenderTexture texture;
    {
        host::RuntimeOptions options;
        options.appDataFolder = firstData.Path();
        host::Runtime runtime(options);
        host::LogCapture capture;
        // The back end is installed by hand, without an AppStartup, so no Stop clears it: only the
        // end of the runtime can.
        host::cloud::CloudBackend::SetInstance(host::cloud::FolderBackend::Create(cloud.Path()));
        auto load = Session::LoadFirebaseData();
        ASSERT_TRUE(Pump(runtime, [&] { return load.IsDone(); }));
        title = Session::GetById(Session::TitleMetaData(), "lantern-walk");
        ASSERT_TRUE(title);
        Session::SetSelectedTitle(title);
        Favourites::SetFavouriteStatus(title, true);
        ASSERT_TRUE(Favourites::IsFavourite(title));
        BookSession::activeBookId = title->Id;
        // From here on each value differs from what the second runtime must show: "ios" against
        // "android", a width of 800 against 1920, a time scale of 0.5 against 1. A value carried
        // over cannot pass for a default.
        BookSession::isZoomed = true;
        host::Prefs::SetString("Test.FirstRuntime", "set");
        host::Device::SetPlatformName("ios");
        host::Device::SetScreen(800, 600);
        ASSERT_TRUE(host::Shader::Find("Test/FirstRuntime"));
        // Answers every name with the same mixer, so the load below succeeds. In the second
        // runtime the same name has to throw, which shows that the source went too.
        host::AudioAssets::AddSource("first", [](const std::string&) -> std::optional<std::string> {
            return R"({"groups": ["Master"], "snapshots": [{"name": "Normal"}]})";
        });
        ASSERT_TRUE(host::AudioAssets::LoadMixer("First.mixer.json"));
        Wendle::Engine::AutoPlayEvent::OnAutoPlayEventTriggered.Subscribe([](const std::string&) {});
        texture = host::RenderTexture::Create(64, 64);
        host::Clock::SetTimeScale(0.5);
        host::Clock::SetNow(host::DateTime(2001, 2, 3, 4, 5, 6, host::DateTimeKind::Utc));
        runtime.StepFrames(3);
        // More than the 3 frames just stepped, since those of Pump count as well; the 0 expected
        // later is therefore a real reset.
        ASSERT_GT(host::Clock::FrameCount(), 3);
    }
    // The first runtime was destroyed at the closing brace above, so the two never live at the
    // same time.
    host::RuntimeOptions options;
    options.appDataFolder = secondData.Path();
    host::Runtime runtime(options);
    EXPECT_FALSE(host::cloud::CloudBackend::HasInstance());
    EXPECT_FALSE(Session::FirebaseDataLoaded());
    EXPECT_FALSE(Session::TitleMetaData());
    EXPECT_FALSE(Session::SelectedTitle());
    EXPECT_FALSE(Favourites::IsFavourite(title));
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the path begins with the second folder.
    EXPECT_EQ(Favourites::FavoritesPath().rfind(secondData.Path(), 0), 0u) << Favourites::FavoritesPath();
    EXPECT_TRUE(BookSession::activeBookId->empty());
    EXPECT_FALSE(BookSession::isZoomed);
    EXPECT_FALSE(host::Prefs::HasKey("Test.FirstRuntime"));
    EXPECT_FALSE(BookLoader::CurrentTitle());
    EXPECT_EQ(host::Device::PlatformName(), "android");
    EXPECT_EQ(host::Device::ScreenWidth(), 1920);
    EXPECT_TRUE(host::Shader::LoadedShaders().empty());
    EXPECT_THROW(host::AudioAssets::LoadMixer("First.mixer.json"), std::runtime_error);
    EXPECT_FALSE(Wendle::Engine::AutoPlayEvent::OnAutoPlayEventTriggered.HasSubscribers());
    EXPECT_FALSE(texture.IsAlive()) << "a texture of the first runtime is no texture of the second";
    EXPECT_EQ(host::RenderTexture::LiveCount(), 0);
    EXPECT_EQ(host::Clock::FrameCount(), 0);
    EXPECT_EQ(host::Clock::Time(), 0);
    EXPECT_EQ(host::Clock::TimeScale(), 1);
    EXPECT_GT(host::Clock::UtcNow().Year(), 2001) << "the date runs on the system clock again";
}

} // namespace
