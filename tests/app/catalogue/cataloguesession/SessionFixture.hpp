#pragma once
// A session over a copy of the sample cloud (or a small fixture written by the test), with accounts for
// sign-in made once per test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/catalogue/records/OrlindFirebase.hpp"
#include "cloud/FolderBackend.hpp"
#include "device/Device.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "prefs/Prefs.hpp"
#include "time/Clock.hpp"

namespace sessiontest {

using Orlind::App::Session;
using Json = nlohmann::ordered_json;

// The accounts file, made once (hashing passwords is slow): a developer and a plain user.
struct Accounts {
    static constexpr const char* Password = "session test password";
    static constexpr const char* DevEmail = "dev@example.org";
    static constexpr const char* PlainEmail = "plain@example.org";
    cloudtest::CloudTestFolder folder;
    std::string devUid;
    std::string plainUid;

    static const Accounts& Get() {
        static Accounts accounts;
        return accounts;
    }

private:
    Accounts() {
        host::cloud::UserStore store(folder.File("users.json"));
        devUid = store.AddUser(DevEmail, Password).value().uid;
        plainUid = store.AddUser(PlainEmail, Password).value().uid;
    }
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cloud's dates (remote-configuration cache times) run on the virtual clock.
        host::Clock::SetNow(host::DateTime(2024, 6, 1, 12, 0, 0, host::DateTimeKind::Utc));
        if (UseSamples())
            folder.CopySamples();
        std::filesystem::copy_file(Accounts::Get().folder.File("users.json"), folder.File("users.json"));
        backend = host::cloud::FolderBackend::Create(folder.Path());
        host::cloud::CloudBackend::SetInstance(backend);
    }
    virtual bool UseSamples() const { return true; }
    // Puts the sample documents back over what a test changed (files it added stay).
    void RestoreSamples() {
        std::filesystem::copy(std::filesystem::path(ORLIND_SOURCE_DIR) / "samples" / "cloud", folder.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // Runs LoadFirebaseData to its end.
    void Load() {
        auto load = Session::LoadFirebaseData();
        ASSERT_TRUE(cloudtest::Finish(rt, load, 200)) << "the load did not finish";
        EXPECT_TRUE(load.IsSucceeded()) << "the load never fails";
    }
    // Signs in as the developer or the plain user, whose user document says `isDev` (none: no document).
    std::string SignIn(bool developer, std::optional<bool> isDev) {
        const Accounts& accounts = Accounts::Get();
        const std::string uid = developer ? accounts.devUid : accounts.plainUid;
        if (isDev)
            folder.WriteDocument("firebase-users/" + uid, {{"isDev", *isDev}});
        cloudtest::Await(rt, backend->SignInWithEmailAndPasswordAsync(
                                 developer ? Accounts::DevEmail : Accounts::PlainEmail, Accounts::Password));
        return uid;
    }
    static std::vector<std::string> Ids(const auto& list) {
        std::vector<std::string> ids;
        if (list)
            for (auto& item : *list)
                ids.push_back(item->Id);
        return ids;
    }
    static std::vector<std::string> Ids(const std::vector<std::shared_ptr<Orlind::App::Backend::TitleData>>& list) {
        std::vector<std::string> ids;
        for (auto& item : list)
            ids.push_back(item->Id);
        return ids;
    }
    std::shared_ptr<Orlind::App::Backend::CollectionPageCategory> Category(const std::string& id) {
        return Session::GetById(Session::Categories(), id);
    }
    int TitlesReads() const { return backend->ReadCount("environments/prod/titles"); }

    cloudtest::CloudTestFolder folder;
    host::Runtime rt;
    std::shared_ptr<host::cloud::FolderBackend> backend;
};

} // namespace sessiontest
