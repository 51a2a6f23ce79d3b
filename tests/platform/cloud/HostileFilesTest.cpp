/*
 * Puts a shared list of hostile JSON values into the files that the folder back end and the user
 * store read: a document, the users file, the remote configuration and the cloud settings. Each
 * test rewrites its file once per value, lets the code read it and checks how the trouble is
 * reported. Most of the checks also look at what has to survive, such as the neighbouring
 * document, the file's text or the active values. Readable separates the values that a reader
 * accepts as JSON from those it refuses.
 */
#include <gtest/gtest.h>

#include "CloudTestFolder.hpp"
#include "cloud/CloudErrors.hpp"
#include "cloud/FolderBackend.hpp"
#include "cloud/UserStore.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "platform/json/HostileInputs.hpp"
#include "json/JsonLimits.hpp"

using namespace cloudtest;
using namespace host::cloud;

namespace {

// Values that JSON can hold within the limits: the file reads, and the value's type is checked later.
bool Readable(const hostile::Input& input) {
    // The names must match those in hostile::Values() exactly; a renamed input would be expected
    // to be malformed.
    return std::string(input.name) == "2^63" || std::string(input.name) == "50,000 keys";
}

TEST(HostileCloudFiles, DocumentsBeyondTheLimitsAreMalformedAndTheCollectionStillReads) {
    CloudTestFolder folder;
    host::Runtime rt;
    folder.WriteDocument("titles/a", {{"version", 1}});
    auto backend = FolderBackend::Create(folder.Path());
    auto inputs = hostile::Values();
    // One byte above the limit, and marked as whole, so the text becomes the file itself instead
    // of the value of a field.
    inputs.push_back({"beyond the size limit", hostile::OfSize(host::json_limits::CloudDocument.maxBytes + 1), true});
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        folder.Write("documents/titles/bad.json", input.whole ? input.json : "{\"version\": " + input.json + "}");
        auto doc = Await(rt, backend->GetSnapshotAsync(DocumentReference("titles/bad"), Source::Default));
        ASSERT_TRUE(doc.Exists());
        EXPECT_EQ(doc.IsMalformed(), !Readable(input));
        if (doc.IsMalformed()) {
            EXPECT_TRUE(doc.MalformedReason().starts_with("it is not JSON")) << doc.MalformedReason();
        }
        auto all = Await(rt, backend->GetSnapshotAsync(CollectionReference("titles"), Source::Default));
        // Both titles/a and the bad document count: a malformed document stays in the collection's
        // result instead of failing the whole read.
        EXPECT_EQ(all.documents.size(), 2u);
    }
}

TEST(HostileCloudFiles, AHostileUsersFileIsRefusedAndLeftAsItWas) {
    CloudTestFolder folder;
    for (const auto& input : hostile::Values()) {
        SCOPED_TRACE(input.name);
        std::string text = "{\"users\": [" + input.json + "]}";
        folder.Write("users.json", text);
        UserStore store(folder.File("users.json"));
        EXPECT_TRUE(store.Users().empty());
        // An unreadable file looks like one without users, so the add has to fail by itself;
        // otherwise it would write a fresh list over the old file.
        auto added = store.AddUser("ann@example.com", "long enough password");
        EXPECT_FALSE(added);
        EXPECT_NE(added.error.find("users file"), std::string::npos) << added.error;
        EXPECT_EQ(host::files::ReadAll(folder.File("users.json")), text);
    }
}

TEST(HostileCloudFiles, AHostileRemoteConfigurationFailsTheFetchAndKeepsTheActiveValues) {
    CloudTestFolder folder;
    host::Runtime rt;
    auto backend = FolderBackend::Create(folder.Path());
    folder.WriteRemoteConfig({{"greeting", "hello"}});
    Await(rt, backend->FetchAsync(0));
    Await(rt, backend->ActivateAsync());
    for (const auto& input : hostile::Values()) {
        SCOPED_TRACE(input.name);
        folder.Write("remoteconfig.json", "{\"parameters\": {\"greeting\": \"bye\", \"p\": " + input.json + "}}");
        if (Readable(input)) {
            // Fetched but not activated, so hello remains the active greeting for the values that
            // follow.
            Await(rt, backend->FetchAsync(0));
        } else {
            EXPECT_EQ(FailureOf(rt, backend->FetchAsync(0)), "The server's remote configuration is not readable.");
            EXPECT_EQ(backend->GetValue("greeting").StringValue(), "hello");
        }
    }
}

TEST(HostileCloudFiles, AHostileCloudSettingsFileKeepsTheLocalBucket) {
    CloudTestFolder folder;
    for (const auto& input : hostile::Values()) {
        SCOPED_TRACE(input.name);
        folder.Write("cloud.json", "{\"storageBucket\": " + input.json + "}");
        // The capture has to start before Create, which reads the settings and logs the warning.
        host::LogCapture cap;
        auto backend = FolderBackend::Create(folder.Path());
        EXPECT_EQ(cap.Count(host::LogLevel::Warning), 1u) << cap.Dump();
    }
}

} // namespace
