#include <gtest/gtest.h>

#include "app/services/session/Session.hpp"
#include "app/startup/AppStartup.hpp"
#include "cloud/FolderBackend.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "runtime/Runtime.hpp"
#include "web/WebRequest.hpp"

namespace {

using Orlind::App::AppStartup;
using Orlind::App::Session;
using Wendle::Engine::Analytics::AnalyticsEngine;

class AppStartupTest : public ::testing::Test {
protected:
    // Steps frames, letting loopback transfers arrive, until `done`.
    bool Pump(host::Runtime& runtime, const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            if (done())
                return true;
            host::WebRequest::WaitForActivity(2);
            runtime.Step();
        }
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
    host::Runtime runtime(options);
    host::LogCapture capture;
    AppStartup app({cloud.Path()});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        app.Start();
        ASSERT_TRUE(app.Backend());
        EXPECT_TRUE(host::cloud::CloudBackend::HasInstance());
        ASSERT_TRUE(Pump(runtime, [&] { return AnalyticsEngine::Instance() != nullptr; }));
        EXPECT_TRUE(Session::FirebaseDataLoaded());
        ASSERT_TRUE(Session::TitleMetaData());
        EXPECT_FALSE(Session::TitleMetaData()->empty());
        EXPECT_NE(AnalyticsEngine::Instance(), nullptr);

        app.Stop();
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
    runtime.StepFrames(3);
    EXPECT_TRUE(app.FirstSceneFailed());
    EXPECT_TRUE(runtime.QuitRequested());
    EXPECT_TRUE(capture.Contains("Starting from \"No Such Scene\"."));
}

} // namespace
