/*
 * Loads the remote configuration from a folder that plays the server and checks the record built
 * from it. A test writes the server's JSON, lets virtual time pass the client's cache expiry and
 * loads; LoadRemoteConfig fetches and converts, while ReadRemoteConfigState converts what the
 * client already holds. Keys are converted one by one, and a key that is absent or does not
 * convert leaves its built-in default in the record. The server folder, the runtime's clock and
 * the installed back end are shared by these steps, so a changed server file shows only after
 * enough time has been stepped. The probe component is tested in small scenes over the same back
 * end.
 */
#include <gtest/gtest.h>

#include "app/config/OrlindFirebaseRemoteConfig.hpp"
#include "app/config/ProCode.hpp"
#include "cloud/FolderBackend.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Clock.hpp"

using namespace Orlind::App::Backend;
using cloudtest::Await;
using Orlind::App::FirebaseIntegration::OrlindFirebaseRemoteConfig;
using Json = nlohmann::ordered_json;
using VT = Wendle::Engine::VariationTarget;

namespace {

class RemoteConfig : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed moment keeps the results independent of the day on which the tests run.
        host::Clock::SetNow(host::DateTime(2024, 6, 1, 12, 0, 0, host::DateTimeKind::Utc));
        // An empty object is still an answer from the server, so the fetch succeeds and simply
        // brings no values.
        folder.WriteRemoteConfig(Json::object());
        backend = host::cloud::FolderBackend::Create(folder.Path());
        host::cloud::CloudBackend::SetInstance(backend);
    }

    // For loads that are expected to succeed. A test of a failing load keeps the task and asks
    // FailureOf for its message.
    RemoteConfigValues Load(bool devMode = false) {
        return Await(rt, OrlindFirebaseRemoteConfig::LoadRemoteConfig(devMode));
    }
    RemoteConfigValues LoadWith(const Json& server, bool devMode = false) {
        folder.WriteRemoteConfig(server);
        // Users who are not signed in get cached values for 30 minutes. Without this step a second
        // call in the same test would return the values of the first.
        rt.Step(31 * 60); // one long frame, past the cache expiry
        return Load(devMode);
    }
    // Compares the whole record, so a default that changes in the app must be changed here as
    // well. A caller that sent another key along puts that field back to its default first.
    void ExpectDefaults(const RemoteConfigValues& v) {
        EXPECT_EQ(v.IntroTitleId, "content-app-introduction");
        EXPECT_EQ(v.ActiveTopBanners, std::vector<std::string>{"topbanner-default"});
        EXPECT_EQ(v.TopBannerAspectRatios, RemoteConfigValues::DefaultTopBannerAspectRatios());
        EXPECT_FALSE(v.IntroScreenPopup.Enabled);
        EXPECT_FALSE(v.ForceUpdate);
        EXPECT_FALSE(v.UpdateAvailable);
        EXPECT_TRUE(v.AnalyticsEnabled);
        EXPECT_TRUE(v.AndroidShaderFixerEnabled);
        EXPECT_EQ(v.IntroFadeTime, 12.0f);
        EXPECT_EQ(v.WebTimeoutSmallResources, 30);
        EXPECT_EQ(v.EnabledLanguages, (std::vector<std::string>{"en", "fr", "da", "es", "de", "it"}));
        // No list at all, which the field tells apart from an empty list.
        EXPECT_FALSE(v.TitleExclusionList);
        EXPECT_EQ(v.HideGerman, "german");
    }

    // Destroyed last, after the back end pointer and the runtime that use it.
    cloudtest::CloudTestFolder folder;
    host::Runtime rt;
    std::shared_ptr<host::cloud::FolderBackend> backend;
};

TEST_F(RemoteConfig, WithoutServerValuesTheRecordHoldsTheBuiltInDefaults) {
    host::LogCapture log;
    RemoteConfigValues values = Load();
    ExpectDefaults(values);
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Loading Remote Config"));
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Remote config loaded, last fetch status: Success"));
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u) << log.Dump();

    // The keys are the property names, in order, and each default is handed to the client.
    std::vector<std::string> keys;
    for (auto& p : OrlindFirebaseRemoteConfig::GetConfigProperties())
        keys.push_back(p.Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"IntroTitleId", "ActiveTopBanners", "TopBannerAspectRatios",
                                              "IntroScreenPopup", "ForceUpdate", "UpdateAvailable", "AnalyticsEnabled",
                                              "AndroidShaderFixerEnabled", "IntroFadeTime", "WebTimeoutSmallResources",
                                              "EnabledLanguages", "TitleExclusionList", "HideGerman"}));
    auto defaults = OrlindFirebaseRemoteConfig::GetDefaultsConfigValueDict();
    EXPECT_EQ(defaults["EnabledLanguages"], Json({"en", "fr", "da", "es", "de", "it"}));
    // The float nearest to 14/9 is about 1.55555558 when widened to double and would not equal
    // this literal. The default therefore has to be handed over in its short decimal form.
    EXPECT_EQ(defaults["TopBannerAspectRatios"]["Default_14_9"], 1.5555556);
    EXPECT_TRUE(defaults["TitleExclusionList"].is_null());
    EXPECT_EQ(backend->GetValue("ActiveTopBanners").Source(), host::cloud::ValueSource::DefaultValue);
    // A null default gives the client nothing to store, so it answers with its static value
    // instead of a default.
    EXPECT_EQ(backend->GetValue("TitleExclusionList").Source(), host::cloud::ValueSource::StaticValue);
}

// A value may arrive as JSON of its own type or as text holding it: the booleans, numbers and
// lists below mix both forms. The target field decides how the text is read.
TEST_F(RemoteConfig, ServerValuesReplaceTheDefaultsByType) {
    RemoteConfigValues v = LoadWith({
        {"IntroTitleId", "intro-2"},
        {"ActiveTopBanners", {"b1", "b2"}},
        {"TopBannerAspectRatios", "{\"Default_14_9\": 2.0}"},
        {"IntroScreenPopup", {{"enabled", true}, {"HEADERLOCKEY", "popup/head"}, {"BodyLocKey", "popup/body"}}},
        {"ForceUpdate", "true"},
        {"AnalyticsEnabled", false},
        {"IntroFadeTime", "2.5"},
        {"WebTimeoutSmallResources", 10},
        {"EnabledLanguages", "[\"en\",\"de\"]"},
        {"TitleExclusionList", {"hidden-1"}},
        {"HideGerman", "none"},
    });
    EXPECT_EQ(v.IntroTitleId, "intro-2");
    EXPECT_EQ(v.ActiveTopBanners, (std::vector<std::string>{"b1", "b2"}));
    // A server map replaces the whole map.
    EXPECT_EQ(v.TopBannerAspectRatios, (std::map<VT, float>{{VT::Default_14_9, 2.0f}}));
    // The field names inside the map are matched without regard to case: "enabled" and
    // "HEADERLOCKEY" both find their fields. OkButtonLocKey was not sent and stays empty.
    EXPECT_TRUE(v.IntroScreenPopup.Enabled);
    EXPECT_EQ(v.IntroScreenPopup.HeaderLocKey, "popup/head");
    EXPECT_EQ(v.IntroScreenPopup.BodyLocKey, "popup/body");
    EXPECT_EQ(v.IntroScreenPopup.OkButtonLocKey, "");
    EXPECT_TRUE(v.ForceUpdate);
    EXPECT_FALSE(v.AnalyticsEnabled);
    EXPECT_EQ(v.IntroFadeTime, 2.5f);
    EXPECT_EQ(v.WebTimeoutSmallResources, 10);
    EXPECT_EQ(v.EnabledLanguages, (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(v.TitleExclusionList, std::vector<std::string>{"hidden-1"});
    EXPECT_EQ(v.HideGerman, "none");
    EXPECT_FALSE(v.UpdateAvailable);

    // This second load also shows that the list "hidden-1" does not linger once the server sends
    // something else for the key.
    EXPECT_FALSE(LoadWith({{"TitleExclusionList", "null"}}).TitleExclusionList) << "a JSON null gives no list";
}

TEST_F(RemoteConfig, AValueThatDoesNotConvertKeepsItsDefault) {
    struct Case {
        const char* key;
        Json value;
    };
    // In order: text that is not JSON, a list with one element of the wrong type, an unknown ratio
    // name, a word that is no boolean, a fraction for a whole number, a word for a number, and a
    // list where a map belongs. One bad element refuses the whole value, so no half-filled list
    // comes out.
    for (const Case& c :
         {Case{"EnabledLanguages", "en,de"}, Case{"EnabledLanguages", "[\"en\", 3]"},
          Case{"TopBannerAspectRatios", "{\"Huge_21_9\": 2.3}"}, Case{"ForceUpdate", "maybe"},
          Case{"WebTimeoutSmallResources", "12.5"}, Case{"IntroFadeTime", "soon"}, Case{"IntroScreenPopup", "[]"}}) {
        SCOPED_TRACE(c.key);
        host::LogCapture log;
        // A good key travels along to show that the failure of one value does not throw away the
        // others.
        RemoteConfigValues v = LoadWith({{c.key, c.value}, {"IntroTitleId", "still-read"}});
        EXPECT_TRUE(log.Contains(host::LogLevel::Error, std::string(c.key) + " threw exception")) << log.Dump();
        EXPECT_EQ(v.IntroTitleId, "still-read");
        // Puts back the one field that was meant to differ, so the comparison can cover the whole
        // record.
        v.IntroTitleId = "content-app-introduction";
        ExpectDefaults(v);
    }
}

TEST_F(RemoteConfig, InDeveloperModeTheDevVariantOfAKeyWins) {
    // Both forms carry different values, so each expectation shows which key was read. The suffix
    // is looked at only in developer mode; otherwise the plain key is used although the other one
    // is present.
    Json both = {{"ForceUpdate", true},
                 {"ForceUpdate_dev", false},
                 {"IntroTitleId", "intro"},
                 {"IntroTitleId_dev", "intro-dev"}};
    EXPECT_FALSE(LoadWith(both, true).ForceUpdate);
    EXPECT_EQ(LoadWith(both, true).IntroTitleId, "intro-dev");
    EXPECT_TRUE(LoadWith(both, false).ForceUpdate);
    EXPECT_EQ(LoadWith(both, false).IntroTitleId, "intro");
    EXPECT_TRUE(LoadWith({{"ForceUpdate", true}}, true).ForceUpdate) << "only the plain key: the plain key";
}

TEST_F(RemoteConfig, OnlyServerValuesReplaceTheDefaultsWhateverTheClientsDefaultsHold) {
    // Activates an empty configuration, so no server value can hide what happens to the defaults
    // below.
    Load();
    // Another user of the client (the diagnostic probe) replaces the client's defaults.
    Await(rt, backend->SetDefaultsAsync({{"RCP01", false}}));
    // Reads without fetching. The client's defaults now hold only RCP01, so a reader that took its
    // defaults from the client would lose all its own here.
    RemoteConfigValues v = OrlindFirebaseRemoteConfig::ReadRemoteConfigState(false);
    ExpectDefaults(v);
}

TEST_F(RemoteConfig, AFailedOrTimedOutFetchFailsTheLoadAndActivatesNothing) {
    folder.WriteRemoteConfig({{"IntroTitleId", "from-the-server"}, {"ForceUpdate", true}});
    backend->SetFetchFault(host::cloud::FetchFault::Fail);
    // The task is kept instead of awaited because it is expected to end in failure; FailureOf
    // drives it and returns the message.
    auto failed = OrlindFirebaseRemoteConfig::LoadRemoteConfig(false);
    EXPECT_EQ(cloudtest::FailureOf(rt, failed), "The remote configuration fetch failed.");

    backend->SetFetchFault(host::cloud::FetchFault::Stall);
    auto stalled = OrlindFirebaseRemoteConfig::LoadRemoteConfig(false);
    // 59 seconds are not enough and 61 are, which puts the time-out at about a minute of virtual
    // time.
    rt.StepSeconds(59);
    EXPECT_FALSE(stalled.IsDone()) << "a time-out of 0 is the client's default, not an instant failure";
    rt.StepSeconds(2);
    EXPECT_EQ(stalled.ErrorMessage(), "The remote configuration fetch timed out.");

    // The stall is taken away first, so that being offline is the only reason left for the next
    // failure.
    backend->SetFetchFault(host::cloud::FetchFault::None);
    backend->SetOnline(false);
    EXPECT_EQ(cloudtest::FailureOf(rt, OrlindFirebaseRemoteConfig::LoadRemoteConfig(false)), "The client is offline.");
    // Nothing reached the client: its configuration still reads as the built-in defaults.
    ExpectDefaults(OrlindFirebaseRemoteConfig::ReadRemoteConfigState(false));
}

TEST_F(RemoteConfig, ASignedInUserSeesServerChangesAfterFiveSecondsOthersAfterThirtyMinutes) {
    folder.WriteRemoteConfig({{"IntroTitleId", "first"}});
    EXPECT_EQ(Load().IntroTitleId, "first");
    folder.WriteRemoteConfig({{"IntroTitleId", "second"}});
    // Ten minutes in, the cached answer is used. Another 21 make 31 since the fetch, so the change
    // shows; had the load in between restarted the count, 21 would not be enough.
    rt.Step(10 * 60);
    EXPECT_EQ(Load().IntroTitleId, "first");
    rt.Step(21 * 60);
    EXPECT_EQ(Load().IntroTitleId, "second");

    auto added = backend->Users().AddUser("dev@example.org", "a long password");
    ASSERT_TRUE(added) << added.error;
    // Signing in shortens the expiry for the loads that follow. Counted from the fetch of
    // "second", 3 seconds still give the old value and 6 give the new one.
    Await(rt, backend->SignInWithEmailAndPasswordAsync("dev@example.org", "a long password"));
    folder.WriteRemoteConfig({{"IntroTitleId", "third"}});
    rt.StepSeconds(3);
    EXPECT_EQ(Load().IntroTitleId, "second");
    rt.StepSeconds(3);
    EXPECT_EQ(Load().IntroTitleId, "third");
}

TEST_F(RemoteConfig, TheProbeShowsItsTextWhenItsKeyReadsTrue) {
    using Orlind::App::FirebaseIntegration::ProCode;
    for (auto [value, shown] : {std::pair{"true", true}, std::pair{"false", false}}) {
        SCOPED_TRACE(value);
        // The second round changes the value without waiting out the 30 minutes, and the probe
        // must still see it.
        folder.WriteRemoteConfig({{"RCP01", value}});
        host::LogCapture log;
        // The name differs for each value, so the two rounds build separate scenes.
        host::SceneBuilder builder(std::string("Probe-") + value);
        auto& text = builder.Object("Text");
        auto& probe = builder.Object("Probe");
        builder.Add<ProCode>(probe, {{"text", host::RefTo(&text)}});
        builder.Build();
        rt.StepFrames(2);
        EXPECT_FALSE(text.ActiveSelf()) << "hidden while it probes";
        // Waits for the log line instead of a fixed number of frames; the bound makes a probe that
        // gets stuck fail the test.
        ASSERT_TRUE(rt.StepUntil([&] { return log.Contains("Remote data loaded and ready"); }, 20)) << log.Dump();
        EXPECT_EQ(text.ActiveSelf(), shown);
    }

    // With the dependencies unavailable the probe has to report this, and it is given no text
    // object here.
    backend->SetDependencyStatus(host::cloud::DependencyStatus::UnavailableMissing);
    host::LogCapture log;
    host::SceneBuilder builder("Probe-missing");
    builder.Add<ProCode>(builder.Object("Probe"));
    builder.Build();
    rt.StepFrames(5);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
}

} // namespace

namespace {
// One rule with the cloud records: a number beyond a field's range is refused and the default stays, never
// narrowed to infinity; a JSON value beyond its limits is refused the same way.
TEST_F(RemoteConfig, HostileValuesAreRefusedAndKeepTheirDefaults) {
    // The value is a std::string because some of these texts are put together at run time.
    struct Case {
        const char* key;
        std::string value;
    };
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38; 1e999 is too large
    // even for a double. The bracket texts are well-formed lists nested 100000 and 50000 deep, so
    // only a depth limit can refuse them before a recursive reader exhausts its stack.
    for (const Case& c : {Case{"IntroFadeTime", "1e39"}, Case{"IntroFadeTime", "-1e39"}, Case{"IntroFadeTime", "1e999"},
                          Case{"TopBannerAspectRatios", "{\"Small_UltraWide\": 1e39}"},
                          Case{"TopBannerAspectRatios", "{\"Small_UltraWide\": 1e999}"},
                          Case{"EnabledLanguages", std::string(100000, '[') + std::string(100000, ']')},
                          Case{"IntroScreenPopup", std::string(50000, '[') + std::string(50000, ']')}}) {
        // Only the first 40 characters are shown, since some values are up to 200000 characters
        // long.
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.substr(0, 40));
        host::LogCapture log;
        RemoteConfigValues v = LoadWith({{c.key, c.value}, {"IntroTitleId", "still-read"}});
        EXPECT_TRUE(log.Contains(host::LogLevel::Error, std::string(c.key) + " threw exception"))
            << log.Dump().substr(0, 2000);
        EXPECT_EQ(v.IntroTitleId, "still-read");
        v.IntroTitleId = "content-app-introduction";
        ExpectDefaults(v);
    }
}
} // namespace
