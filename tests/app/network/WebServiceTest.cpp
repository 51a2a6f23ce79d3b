// The legacy web service's requests against loopback servers: the probe with its time-out, the list and
// developer checks with their form fields, file sizes, and the addresses.
#include <gtest/gtest.h>

#include "app/catalogue/cataloguesession/SessionFixture.hpp"
#include "app/device/DeviceIdentifierUtility.hpp"
#include "app/network/ManifestDownloader.hpp"
#include "app/network/ManifestUpdater.hpp"
#include "app/network/NetworkListener.hpp"
#include "app/network/WebService.hpp"
#include "device/Device.hpp"
#include "http/LoopbackServer.hpp"
#include "objects/World.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "platform/web/ScriptedServer.hpp"
#include "platform/web/WebTestSupport.hpp"
#include "prefs/Prefs.hpp"
#include "time/Clock.hpp"
#include "web/Network.hpp"

namespace {

using namespace Orlind::App;
using Orlind::App::Session;

// An empty component that gives the service an object in the world to run its tasks on.
struct Runner : host::Component {};

// Two servers with different jobs: one serves files from a folder and can be stalled or made to
// fail, the other gives fixed answers and records requests so their fields can be inspected. A
// test chooses between them with PointAt.
class LegacyWebService : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("sizes/1234.bin", std::string(1234, 'x'));
        ASSERT_TRUE(server.Start(folder.Path()));
    }
    // Adds the closing slash itself, so pass a base address without one.
    void PointAt(const std::string& base) { host::Prefs::SetString(WebService::HostKey, base + "/"); }
    // Steps the runtime until the callback has filled the optional; false means that the wait was
    // given up.
    template <class T> bool Answered(const std::optional<T>& answer) {
        return webtest::PumpUntil(rt, [&] { return answer.has_value(); });
    }

    host::LogCapture log;
    cloudtest::CloudTestFolder folder;
    host::http::LoopbackServer server;
    webtest::ScriptedServer scripted;
    // After the servers, so that it goes first and closes its connections, which the servers wait on.
    host::Runtime rt;
    // Has to be declared after the runtime, because its initialiser already creates an object in
    // the current world.
    Runner& runner = host::World::Current().CreateObject("Runner").AddComponent<Runner>();
};

TEST_F(LegacyWebService, TheProbeCountsAnyAnswerAndNothingElse) {
    std::optional<bool> answer;
    auto probe = [&] {
        // Cleared first, or the previous answer would end the wait at once. The lambda gives false
        // both for a negative answer and for none.
        answer.reset();
        WebService::IsAvailable(runner, [&](bool ok) { answer = ok; });
        return Answered(answer) && *answer;
    };
    EXPECT_FALSE(probe()) << "no service address: no network";
    PointAt(server.BaseUrl());
    EXPECT_TRUE(probe()) << "a 404 answer is an answer";
    // Even a server error shows that the network works, so the status does not matter to the
    // probe.
    server.SetStatusOverride("/", 503);
    EXPECT_TRUE(probe());
    host::Network::SetReachable(false);
    EXPECT_FALSE(probe()) << "the device reports no network";
    // Without this reset the last check would be false because of the reachability flag and would
    // prove nothing about the closed port.
    host::Network::Reset();
    // Started and stopped at once to obtain a well-formed loopback address on which nothing
    // listens any more.
    host::http::LoopbackServer gone;
    ASSERT_TRUE(gone.Start(folder.Path()));
    gone.Stop();
    PointAt(gone.BaseUrl());
    EXPECT_FALSE(probe()) << "nobody listens";
}

TEST_F(LegacyWebService, AProbeWithoutAnswerIsAbortedAfterTwelveSecondsOfUnscaledTime) {
    PointAt(server.BaseUrl());
    server.SetStalled("/", true);
    // At half speed, a time-out counted in scaled time would need 24 unscaled seconds. The loop
    // gives up after 13, so such a time-out would leave the answer empty and fail the test.
    host::Clock::SetTimeScale(0.5);
    std::optional<bool> answer;
    const double start = host::Clock::UnscaledTime();
    WebService::IsAvailable(runner, [&](bool ok) { answer = ok; });
    while (!answer && host::Clock::UnscaledTime() - start < 13)
        rt.Step();
    // Restored before the assertions, because a failing ASSERT leaves the test immediately.
    host::Clock::SetTimeScale(1);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    EXPECT_GT(host::Clock::UnscaledTime() - start, 12.0);
    EXPECT_LT(host::Clock::UnscaledTime() - start, 12.1);
    // The stalled request is released before the fixture's server is shut down.
    server.SetStalled("/", false);
}

TEST_F(LegacyWebService, TheListRequestSendsOnlyThePlatformOutsideDeveloperMode) {
    PointAt(scripted.Url(""));
    scripted.Serve("/api/list", {200, "the list"});
    for (const char* platform : {"android", "ios", "windows"}) {
        host::Device::SetPlatformName(platform);
        // The outer optional tells whether the callback ran, the inner one whether it brought a
        // list. A failed request therefore still counts as answered.
        std::optional<std::optional<std::string>> received;
        auto request =
            ManifestDownloader::GetManifest(runner, [&](std::optional<std::string> text) { received = text; });
        ASSERT_TRUE(request);
        ASSERT_TRUE(Answered(received));
        EXPECT_EQ(*received, "the list");
        auto recorded = scripted.Requests().back();
        EXPECT_EQ(recorded.method, "POST");
        EXPECT_EQ(recorded.path, "/api/list");
        // The complete field map is compared, so an extra field such as the device identifier
        // would fail. Platforms other than android are sent as "ios": "windows" gives {"platform",
        // "ios"}.
        std::multimap<std::string, std::string> fields = {
            {"platform", std::string(platform) == "android" ? "android" : "ios"}};
        EXPECT_EQ(recorded.fields, fields) << platform;
    }

    // A received list is kept; an error answer gives none and keeps it.
    std::optional<std::optional<std::string>> received;
    ManifestUpdater::DownloadManifestImmediate(runner, [&](std::optional<std::string> text) { received = text; });
    ASSERT_TRUE(Answered(received));
    EXPECT_EQ(ManifestUpdater::loadedManifest, "the list");
    scripted.Serve("/api/list", {500, "broken"});
    // The outer optional still holds the first list; without the reset the wait would end before
    // the error answer arrived.
    received.reset();
    ManifestUpdater::DownloadManifestImmediate(runner, [&](std::optional<std::string> text) { received = text; });
    ASSERT_TRUE(Answered(received));
    EXPECT_EQ(*received, std::nullopt);
    EXPECT_EQ(ManifestUpdater::loadedManifest, "the list");
}

TEST_F(LegacyWebService, TheDeveloperCheckIsTrueOnlyForA200) {
    PointAt(scripted.Url(""));
    host::Device::SetUniqueIdentifier("device-1");
    // 204 is also a success status, so this case shows that the check wants exactly 200 and not
    // the whole 2xx range.
    for (auto [status, dev] : {std::pair{200, true}, std::pair{204, false}, std::pair{404, false}}) {
        scripted.Serve("/api/isdev", {status, ""});
        std::optional<bool> answer;
        WebService::IsDev(runner, [&](bool d) { answer = d; });
        ASSERT_TRUE(Answered(answer));
        EXPECT_EQ(*answer, dev) << status;
        auto recorded = scripted.Requests().back();
        // Compared with the utility's identifier and not with "device-1", so the test does not
        // depend on how one is derived from the other.
        EXPECT_EQ(recorded.fields, (std::multimap<std::string, std::string>{
                                       {"id", Utility::DeviceIdentifierUtility::GetDeviceIdentifier()}}));
    }
}

TEST_F(LegacyWebService, FileSizesAndMalformedLengths) {
    auto size = [&](const std::string& url) {
        std::optional<int64_t> answer;
        // Unlike the calls that take the runner, this one returns a task that has to be started.
        // The lambda's own -2 means that no answer came, which keeps it apart from the service's
        // -1 for a failed request.
        runner.StartTask(WebService::GetFileSize(url, [&](int64_t n) { answer = n; }));
        return Answered(answer) ? *answer : -2;
    };
    EXPECT_EQ(size(server.BaseUrl() + "/sizes/1234.bin"), 1234);
    EXPECT_EQ(size(server.BaseUrl() + "/sizes/missing.bin"), -1);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Error While Getting Length: ")) << log.Dump();
    // Only plain digits within the int64_t range are accepted. The largest value,
    // 9223372036854775807, passes and one more gives -1 instead of wrapping round; empty text, a
    // sign, a trailing space and letters give -1 as well.
    for (auto [text, value] : std::vector<std::pair<std::string, int64_t>>{{"0", 0},
                                                                           {"123", 123},
                                                                           {"9223372036854775807", INT64_MAX},
                                                                           {"9223372036854775808", -1},
                                                                           {"", -1},
                                                                           {"-5", -1},
                                                                           {"+5", -1},
                                                                           {"12 ", -1},
                                                                           {"abc", -1}})
        EXPECT_EQ(WebService::ParseContentLength(text), value) << text;
}

TEST_F(LegacyWebService, AddressesKeepEachArgumentInOneSegment) {
    PointAt("http://legacy.example");
    EXPECT_EQ(WebService::GetListEndPoint(), "http://legacy.example/api/list");
    EXPECT_EQ(WebService::GetImageEndPoint("prod", "moon-garden", "cover.png"),
              "http://legacy.example/resources/images/prod/moon-garden/cover.png");
    // An unescaped ".." would be resolved as a step up the path, and "/" or "?" would start a new
    // segment or a query. Encoded as %2E%2E, %2F and %3F they stay inside their segment, while the
    // single dot in "cover.png" above is left alone.
    EXPECT_EQ(WebService::GetAssetBundleEndPoint("prod", "..", "android", "a/b?c"),
              "http://legacy.example/resources/assets/prod/%2E%2E/android/a%2Fb%3Fc");
}

} // namespace

namespace {

// In developer mode the list request also carries the device identifier.
class ListRequestInDeveloperMode : public sessiontest::SessionTest {};

TEST_F(ListRequestInDeveloperMode, CarriesTheDeviceIdentifier) {
    SignIn(true, true);
    // Developer mode is requested before the catalogue loads and checked again afterwards, so the
    // field test below runs only if the mode survived the load.
    Session::SetIsDevModeEnabled(true);
    Load();
    ASSERT_TRUE(Session::IsDevModeEnabled());
    // Reads the form fields directly, without sending a request; compared with normal mode, "id"
    // is the one addition.
    EXPECT_EQ(ManifestDownloader::ListFormFields(),
              (host::WebRequest::FormFields{{"platform", "android"},
                                            {"id", Utility::DeviceIdentifierUtility::GetDeviceIdentifier()}}));
}

} // namespace
