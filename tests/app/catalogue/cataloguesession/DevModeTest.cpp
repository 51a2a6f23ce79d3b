// Developer mode needs a signed-in account whose own, loaded user document grants it, and the stored switch.
#include <gtest/gtest.h>

#include "SessionFixture.hpp"

namespace {

using namespace sessiontest;

using DevMode = SessionTest;

TEST_F(DevMode, OnlyTheLoadedDocumentOfTheSignedInAccountGrantsIt) {
    enum class Account { None, Developer, Plain };
    struct Case {
        const char* name;
        Account account;
        std::optional<bool> isDev; // none: no user document
        bool unreadable;
        bool available;
    } cases[] = {
        {"signed out", Account::None, std::nullopt, false, false},
        {"no user document", Account::Plain, std::nullopt, false, false},
        {"a document without rights", Account::Plain, false, false, false},
        {"an unreadable document", Account::Developer, true, true, false},
        {"a document that grants it", Account::Developer, true, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session::Reset();
        backend->SignOut();
        backend->ClearReadFaults();
        host::Prefs::SetInt(Session::DevModeKey, 1);
        if (c.account != Account::None)
            SignIn(c.account == Account::Developer, c.isDev);
        EXPECT_FALSE(Session::IsDevModeAvailable()) << "no document is read before the first load";
        if (c.unreadable)
            backend->FailReads("firebase-users");
        Load();
        EXPECT_EQ(Session::IsDevModeAvailable(), c.available);
        EXPECT_EQ(Session::IsDevModeEnabled(), c.available) << "the stored switch alone is not enough";
        EXPECT_EQ(Session::Env(), c.available ? "dev" : "prod");
    }
}

TEST_F(DevMode, AnotherAccountDoesNotInheritTheDocumentOfThePreviousOne) {
    SignIn(true, true);
    Load();
    ASSERT_TRUE(Session::IsDevModeAvailable());
    backend->SignOut();
    EXPECT_FALSE(Session::IsDevModeAvailable()) << "signing out ends it without touching the switch";
    SignIn(false, std::nullopt);
    EXPECT_FALSE(Session::IsDevModeAvailable());
}

TEST_F(DevMode, TheSwitchIsOneStoredIntegerThatTheCallerSaves) {
    EXPECT_FALSE(Session::HasIsDevModeEnabledKey());
    Session::SetIsDevModeEnabled(true);
    EXPECT_EQ(host::Prefs::GetInt(Session::DevModeKey, -1), 1);
    EXPECT_FALSE(Session::IsDevModeEnabled()) << "nobody is signed in";
    Session::SetIsDevModeEnabled(false);
    EXPECT_EQ(host::Prefs::GetInt(Session::DevModeKey, -1), 0);
    EXPECT_TRUE(Session::HasIsDevModeEnabledKey());
    EXPECT_EQ(Session::WantedEnv(), "prod");
}

// Switching to the development environment reads its document first; a load that fails after that leaves
// production's titles and rows, which must not pass for the development catalogue.
TEST_F(DevMode, AFailedSwitchOfEnvironmentLeavesTheCatalogueNotLoaded) {
    SignIn(true, true);
    Load();
    ASSERT_EQ(Session::Env(), "prod");
    auto prodTitles = Session::TitleMetaData();

    Session::SetIsDevModeEnabled(true);
    Session::SetReloadRequested(true);
    backend->FailReads("environments/prod/titles"); // the development environment reads production's titles
    Load();
    EXPECT_EQ(Session::Env(), "dev");
    EXPECT_EQ(Session::TitleMetaData(), prodTitles);
    EXPECT_FALSE(Session::FirebaseDataLoaded());

    backend->ClearReadFaults();
    Load();
    EXPECT_TRUE(Session::FirebaseDataLoaded());
    EXPECT_EQ(Session::TitleMetaData()->front()->RuntimeEnv, "dev");
    EXPECT_EQ(Ids(Session::Categories()), std::vector<std::string>{"in-review"});
}

// The configuration is read before the user document; when the document changes developer mode it is read
// again, so that the configuration and the environment always belong together.
TEST_F(DevMode, TheConfigurationFollowsTheUserDocumentInTheSameLoad) {
    folder.WriteRemoteConfig({{"IntroTitleId", "intro-prod"}, {"IntroTitleId_dev", "intro-dev"}});
    const std::string uid = SignIn(true, true);
    Session::SetIsDevModeEnabled(true);
    host::LogCapture log;
    Load();
    EXPECT_EQ(Session::Env(), "dev");
    EXPECT_EQ(Session::RemoteConfig()->IntroTitleId, "intro-dev") << "a developer's first load";
    EXPECT_TRUE(log.Contains("Developer mode is on for this user; reading the remote configuration again."));

    log.Clear();
    Session::SetReloadRequested(true);
    Load();
    EXPECT_EQ(Session::RemoteConfig()->IntroTitleId, "intro-dev");
    EXPECT_FALSE(log.Contains("reading the remote configuration again")) << "no change, one read";

    // Rights withdrawn on the server: the same load falls back to production's configuration.
    folder.WriteDocument("firebase-users/" + uid, {{"isDev", false}});
    Session::SetReloadRequested(true);
    Load();
    EXPECT_EQ(Session::Env(), "prod");
    EXPECT_EQ(Session::RemoteConfig()->IntroTitleId, "intro-prod");
    EXPECT_TRUE(log.Contains("Developer mode is off for this user; reading the remote configuration again."));
}

} // namespace
