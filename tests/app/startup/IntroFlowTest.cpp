/*
 * Runs the intro flow against sample clouds on which the intro title cannot be played, and checks
 * that the start is never held up by it. Each case breaks its own cloud copy, starts the app,
 * loads the catalogue, optionally cuts the network, and then steps frames until the flow calls
 * back. The cases fail at different points, which shows in the logged line and in whether the
 * intro counts as shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/flows/intro/IntroInformation.hpp"
#include "app/startup/AppStartup.hpp"
#include "engine/session/BookSession.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/Runtime.hpp"
#include "web/Network.hpp"
#include "web/WebRequest.hpp"

namespace {

using Orlind::App::AppStartup;
using Orlind::App::IntroInformation;
using Orlind::App::Session;
using Wendle::Engine::BookSession;

// The intro title cannot play: the flow warns or logs why, calls back with None and leaves hinting on, and
// the start goes on. Each case on a copy of the sample cloud broken its own way.
TEST(IntroFlow, ATitleThatCannotPlayCallsBackWithNoneAndLeavesHintingOn) {
    struct Case {
        const char* name;
        std::function<void(cloudtest::CloudTestFolder&)> breakCloud;
        bool offlineAfterLoad;
        const char* logged;
        bool markedShown;
    } cases[] = {
        {"no intro title in the catalogue",
         [](cloudtest::CloudTestFolder& cloud) {
             // Only the id is changed, so the rest of the catalogue still loads and the lookup of
             // the intro title is the one thing that fails.
             auto config = nlohmann::ordered_json::parse(*host::files::ReadAll(cloud.File("remoteconfig.json")));
             config["parameters"]["IntroTitleId"] = "no-such-title";
             cloud.WriteJson("remoteconfig.json", config);
         },
         false, "Skipping the intro title: the catalogue has no intro title \"no-such-title\".", false},
        {"not downloaded, and the network gone", [](cloudtest::CloudTestFolder&) {}, true,
         "Skipping to collection page because intro screen is not downloaded yet", false},
        {"its bundle missing from the storage",
         [](cloudtest::CloudTestFolder& cloud) {
             // The catalogue still lists the title, so the flow gets past the lookup and fails
             // only at the bundle. By then the intro is already marked as shown, hence the true
             // below.
             std::filesystem::remove(
                 cloud.File("storage/orlind-samples/titles/content-app-introduction/assets/android/3"));
         },
         false, "The intro title could not be played:", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cloudtest::CloudTestFolder cloud;
        cloud.CopySamples();
        c.breakCloud(cloud);
        host::Runtime runtime;
        host::LogCapture capture;
        AppStartup app({cloud.Path(), ""});
        app.Start();
        auto pump = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 3000 && !done(); ++i) {
                host::WebRequest::WaitForActivity(2);
                runtime.Step();
            }
            // Asked again for the result, since the loop ends both on success and after 3000
            // frames.
            return done();
        };
        auto load = Session::LoadFirebaseData();
        ASSERT_TRUE(pump([&] { return load.IsDone(); }));
        // The network goes only now, because the catalogue has to be in first: the case is about a
        // title not downloaded, not about a missing catalogue.
        if (c.offlineAfterLoad)
            host::Network::SetReachable(false);
        // Set for each case, so that the check after the flow does not depend on a value left by
        // an earlier one.
        BookSession::HintingDisabled = false;

        // Empty until the callback runs, which keeps "not called yet" apart from a call with None.
        std::optional<IntroInformation::Reason> reason;
        auto flow = IntroInformation::DoIntroFlow([&](IntroInformation::Reason r) { reason = r; });
        ASSERT_TRUE(pump([&] { return reason.has_value(); }));
        EXPECT_EQ(*reason, IntroInformation::Reason::None);
        // No frame is stepped after the callback is seen, so the flow must already be finished by
        // then.
        EXPECT_TRUE(flow.IsDone());
        EXPECT_FALSE(BookSession::HintingDisabled);
        EXPECT_EQ(IntroInformation::IntroHasBeenShown(), c.markedShown);
        EXPECT_TRUE(capture.Contains(c.logged));

        app.Stop();
    }
}

} // namespace
