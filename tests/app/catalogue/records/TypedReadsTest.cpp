// Typed reads through the back end: the sample catalogue, refused documents, keys, hashes and redirection.
#include <gtest/gtest.h>

#include "app/catalogue/records/CollectionPageCategory.hpp"
#include "app/catalogue/records/EnvironmentMetadataRoot.hpp"
#include "app/catalogue/records/FirebaseUser.hpp"
#include "app/catalogue/records/FlagData.hpp"
#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/catalogue/records/OrlindFirebaseExtensions.hpp"
#include "app/catalogue/records/TitleContentMetaData.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/catalogue/records/TopBannerMetadata.hpp"
#include "cloud/FolderBackend.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"

using namespace Orlind::App::Backend;
using cloudtest::Await;
using host::cloud::CollectionReference;
using host::cloud::DocumentReference;
using Orlind::App::FirebaseIntegration::OrlindFirebase;
using Orlind::App::FirebaseIntegration::OrlindFirebaseExtensions;
using Json = nlohmann::ordered_json;

namespace {

// The tests share one arrangement: a private copy of the sample files, a runtime that carries out
// the asynchronous reads, and a folder back end installed as the process-wide instance. References
// are built from a path alone, so the reads reach this back end only through that instance.
class TypedReads : public ::testing::Test {
protected:
    void SetUp() override {
        folder.CopySamples();
        Start();
    }
    // A fresh runtime and back end over the same folder, as after a restart of the app.
    void Start() {
        // Resetting first means the old runtime is gone before the new one is built. A plain
        // assignment of make_unique would construct the second runtime while the first still
        // exists.
        backend.reset();
        rt.reset();
        rt = std::make_unique<host::Runtime>();
        backend = host::cloud::FolderBackend::Create(folder.Path());
        host::cloud::CloudBackend::SetInstance(backend);
    }
    // Await drives the runtime until the task has ended and hands back its result, so the tests
    // read like blocking code. A refused document is left out of the vector, and a failed read
    // gives an empty one.
    template <class T> std::vector<std::shared_ptr<T>> ReadAll(const CollectionReference& c) {
        return Await(*rt, OrlindFirebaseExtensions::GetTypedAsync<T>(c));
    }
    template <class T> std::shared_ptr<T> Read(const DocumentReference& d) {
        return Await(*rt, OrlindFirebaseExtensions::GetTypedAsync<T>(d));
    }
    // Null when the read fails, is cancelled or finds no back end, so a test that goes on to use
    // the record asserts on it first.
    std::shared_ptr<EnvironmentMetadataRoot> Environment(const char* id) {
        return Read<EnvironmentMetadataRoot>(OrlindFirebase::Environment(id));
    }

    // Members are destroyed in reverse order: the back end pointer goes first, then the runtime,
    // and the folder that both work on goes last.
    cloudtest::CloudTestFolder folder;
    std::unique_ptr<host::Runtime> rt;
    std::shared_ptr<host::cloud::FolderBackend> backend;
};

// The totals are those of the sample files. Adding or removing a sample document means changing
// the numbers here and in the other tests that count titles or bundles.
TEST_F(TypedReads, TheSampleCatalogueReadsWhole) {
    host::LogCapture log;
    auto prod = Environment("prod");
    ASSERT_TRUE(prod);
    EXPECT_EQ(prod->Id, "prod");
    auto titles = ReadAll<TitleData>(prod->TitlesCollection());
    auto categories = ReadAll<CollectionPageCategory>(prod->CategoriesCollection());
    auto bundles = ReadAll<TitleContentMetaData>(prod->AssetBundlesCollection());
    auto banners = ReadAll<TopBannerMetadata>(prod->TopBannersCollection());
    auto flags = ReadAll<FlagData>(prod->FlagsCollection());
    EXPECT_EQ(titles.size(), 5u);
    EXPECT_EQ(categories.size(), 3u);
    EXPECT_EQ(bundles.size(), 5u);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->Id, "topbanner-default");
    EXPECT_EQ(flags.size(), 4u);
    // A refused document only shrinks its list and logs an error. The zero count therefore shows
    // that the samples were accepted as a whole, which the sizes alone do not tell.
    EXPECT_EQ(log.Count(host::LogLevel::Error) + log.Count(host::LogLevel::Exception), 0u) << log.Dump();

    // Every title has a playable bundle for this platform, covers whose files exist, and a valid version.
    for (auto& title : titles) {
        SCOPED_TRACE(title->Id);
        EXPECT_TRUE(title->IsVersionValid());
        // The next line dereferences the translation, so this has to be an assertion that leaves
        // the test.
        ASSERT_NE(title->ActiveTranslation("en"), nullptr);
        const ContentDataReference& cover = *title->ActiveTranslation("en")->CoverAsset;
        auto url = Await(*rt, backend->GetDownloadUrlAsync(backend->GetReferenceFromUrl(cover.path)));
        EXPECT_EQ(url.rfind("file://", 0), 0u);
    }
    for (auto& bundle : bundles)
        EXPECT_TRUE(bundle->Platform->count(OrlindFirebase::PlatformKey())) << bundle->Id;
}

// The dev sample document names prod as the source of four collections and says nothing of
// categories. The redirection is decided for each collection by itself, on the record that was
// read, not on the environment's id.
TEST_F(TypedReads, TheDevelopmentEnvironmentIsRedirectedToProductionCollections) {
    auto dev = Environment("dev");
    ASSERT_TRUE(dev);
    EXPECT_EQ(dev->TitlesCollection().Path(), "environments/prod/titles");
    EXPECT_EQ(dev->AssetBundlesCollection().Path(), "environments/prod/assetbundles");
    EXPECT_EQ(dev->TopBannersCollection().Path(), "environments/prod/topbanners");
    EXPECT_EQ(dev->FlagsCollection().Path(), "environments/prod/flags");
    EXPECT_EQ(dev->CategoriesCollection().Path(), "environments/dev/categories") << "no override: its own";
    EXPECT_EQ(ReadAll<TitleData>(dev->TitlesCollection()).size(), 5u);
    // One row here against three in prod shows that the read itself, not just the path, went to
    // dev's own collection.
    auto rows = ReadAll<CollectionPageCategory>(dev->CategoriesCollection());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Id, "in-review");
}

// Three kinds of bad input are mixed with good samples: a field of the wrong type, text that is
// not complete JSON, and a record without a required field. One bad document must not cost the
// caller the rest of the collection.
TEST_F(TypedReads, RefusedDocumentsAreDroppedAndLoggedAndTheRestIsKept) {
    CollectionReference titles("environments/prod/titles");
    folder.WriteDocument("environments/prod/titles/broken", {{"version", "seven"}});
    // The raw Write is needed because half a JSON text cannot be expressed as a Json value. It
    // takes the path of the file itself, with the documents folder and the .json ending that
    // WriteDocument leaves out.
    folder.Write("documents/environments/prod/titles/cut.json", "{\"titleType\": ");
    folder.WriteDocument("environments/prod/assetbundles/no-platform", {{"type", "assetbundleSingle"}});
    host::LogCapture log;
    // The collection now holds seven files, the five samples and the two bad ones, and five
    // records come back.
    EXPECT_EQ(ReadAll<TitleData>(titles).size(), 5u);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Conversion failed environments/prod/titles/broken"));
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Conversion failed environments/prod/titles/cut"));
    EXPECT_EQ(ReadAll<TitleContentMetaData>(CollectionReference("environments/prod/assetbundles")).size(), 5u);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Conversion failed environments/prod/assetbundles/no-platform"));

    // The same rule for one document; a missing one is none without an error.
    log.Clear();
    // The collection read above has already logged this same text, so the check below means
    // something only because the log was emptied in between.
    EXPECT_FALSE(Read<TitleData>(titles.Document("broken")));
    EXPECT_TRUE(log.Contains("Conversion failed environments/prod/titles/broken"));
    log.Clear();
    EXPECT_FALSE(Read<FirebaseUser>(OrlindFirebase::FirebaseUserReference("nobody")));
    EXPECT_EQ(log.Count(host::LogLevel::Error) + log.Count(host::LogLevel::Exception), 0u) << log.Dump();
}

// Rights need a readable document whose isDev is the boolean true. Every other outcome tried here,
// from an absent field to a failed read, ends in no rights.
TEST_F(TypedReads, OnlyAUserDocumentThatSaysSoGrantsDeveloperRights) {
    folder.WriteDocument("firebase-users/dev", {{"isDev", true}});
    folder.WriteDocument("firebase-users/plain", Json::object());
    folder.WriteDocument("firebase-users/denied", {{"isDev", false}});
    // Text in a boolean field is not interpreted, so "yes" does not count as true.
    folder.WriteDocument("firebase-users/garbled", {{"isDev", "yes"}});
    // The record may be null, and the raw pointer is passed on as it is: a null user is a valid
    // argument and gets no rights, as the "missing" case shows.
    auto rights = [&](const char* uid) {
        auto user = Read<FirebaseUser>(OrlindFirebase::FirebaseUserReference(uid));
        return FirebaseUser::GrantsDeveloperRights(user.get());
    };
    host::LogCapture log;
    EXPECT_TRUE(rights("dev"));
    EXPECT_FALSE(rights("plain"));
    EXPECT_FALSE(rights("denied"));
    EXPECT_FALSE(rights("garbled"));
    EXPECT_FALSE(rights("missing"));
    // The same document granted rights a few lines earlier. A false answer now can come only from
    // the failed read, and it shows that the earlier success is not remembered.
    backend->FailReads("firebase-users");
    EXPECT_FALSE(rights("dev")) << "an unreadable document grants nothing";
}

// The faults are applied one after another and cleared in between, so each logged reason belongs
// to a single cause. Callers see the same empty result in all of them, and only the log tells them
// apart.
TEST_F(TypedReads, FailedAndCancelledReadsGiveNothingAndAreLogged) {
    host::LogCapture log;
    backend->FailReads("environments/prod/titles", "the server is busy");
    EXPECT_TRUE(ReadAll<TitleData>(CollectionReference("environments/prod/titles")).empty());
    EXPECT_TRUE(log.Contains(host::LogLevel::Exception, "the server is busy")) << log.Dump();
    backend->ClearReadFaults();
    // The fault is given for "environments" and strikes the document environments/prod, so a path
    // covers what lies below it.
    backend->CancelReads("environments");
    EXPECT_FALSE(Environment("prod"));
    EXPECT_TRUE(log.Contains("A task was canceled."));
    backend->ClearReadFaults();
    backend->SetOnline(false);
    EXPECT_FALSE(Environment("prod"));
    EXPECT_TRUE(ReadAll<FlagData>(CollectionReference("environments/prod/flags")).empty());
    EXPECT_TRUE(log.Contains("The client is offline."));

    // Only the process-wide instance is taken away; the fixture still holds its own pointer. SetUp
    // installs a new instance, so the next test does not inherit this state.
    host::cloud::CloudBackend::SetInstance(nullptr);
    EXPECT_FALSE(Environment("prod")) << "no back end is a failed read too";
}

// A bundle's key becomes a folder path below the cache, as the bundle handler tests show. Keys
// therefore must not climb out of that folder, and two references in one title must not share one.
TEST_F(TypedReads, EveryNestedReferenceGetsAUsableKeyOfItsOwn) {
    Json keyless = {{"path", "gs://orlind-samples/titles/t1/images/a.png"}, {"sizeBytes", 5}};
    Json unsafe = keyless;
    unsafe["key"] = "../../Favorites.json";
    // Identical references are repeated on purpose, so that any difference between their keys
    // comes from their place in the document. The language named ".." puts a forbidden segment
    // into the place itself.
    folder.WriteDocument(
        "environments/prod/titles/t1",
        {{"screenshotReferences", {keyless, keyless, unsafe}},
         {"translations", {{"en", {{"title", "T"}, {"cover", keyless}}}, {"..", {{"cover", keyless}}}}}});
    folder.WriteDocument("environments/prod/assetbundles/t1", {{"platform", {{"android", keyless}, {"ios", unsafe}}}});
    folder.WriteDocument("environments/prod/topbanners/b1", {{"platform", {{"android", keyless}}}});
    folder.WriteDocument("environments/prod/flags/xx", {{"ImageTexture", {{"key", "/etc/passwd"}}}});
    host::LogCapture log;

    auto title = Read<TitleData>(DocumentReference("environments/prod/titles/t1"));
    ASSERT_TRUE(title);
    std::vector<std::string> keys = {title->Screenshots[0].Key, title->Screenshots[1].Key, title->Screenshots[2].Key,
                                     title->Translations->at("en").CoverAsset->Key,
                                     title->Translations->at("..").CoverAsset->Key};
    // The replacement key is the document's path, the field name and the index. Entries 0 and 1
    // are equal in content and would collide without the index.
    EXPECT_EQ(keys[0], "environments/prod/titles/t1/screenshotReferences/0");
    EXPECT_EQ(keys[1], "environments/prod/titles/t1/screenshotReferences/1");
    // An unusable key is replaced just like an absent one; no part of the stored text is kept.
    EXPECT_EQ(keys[2], "environments/prod/titles/t1/screenshotReferences/2");
    EXPECT_EQ(keys[3], "environments/prod/titles/t1/translations/en/cover");
    // Built from its place, this key would contain "/translations/../cover" and be refused by the
    // same rule, so another one below "content/" is used.
    EXPECT_EQ(keys[4].rfind("content/", 0), 0u) << keys[4];
    // A set drops duplicates, so equal sizes mean that the five keys differ.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_TRUE(
        log.Contains(host::LogLevel::Error,
                     "ContentDataReference environments/prod/titles/t1 has empty key, using path as backup key"));
    EXPECT_TRUE(
        log.Contains(host::LogLevel::Error, "ContentDataReference environments/prod/titles/t1 has an unusable key"));

    // A bundle or banner entry without a usable key is kept, with its document's path as key.
    log.Clear();
    auto bundle = Read<TitleContentMetaData>(DocumentReference("environments/prod/assetbundles/t1"));
    ASSERT_TRUE(bundle);
    // Both platform entries end up with one key, unlike the references of a title, which are told
    // apart by field and index.
    EXPECT_EQ(bundle->Platform->at("android").Key, "environments/prod/assetbundles/t1");
    EXPECT_EQ(bundle->Platform->at("ios").Key, "environments/prod/assetbundles/t1");
    EXPECT_TRUE(
        log.Contains(host::LogLevel::Error,
                     "ContentDataReference environments/prod/assetbundles/t1 has empty key, using path as backup key"));
    // One error for the absent key and one for the unusable key, and no more.
    EXPECT_EQ(log.Count(host::LogLevel::Error), 2u) << log.Dump();
    auto banner = Read<TopBannerMetadata>(DocumentReference("environments/prod/topbanners/b1"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->PerPlatformRefs->at("android").Key, "environments/prod/topbanners/b1");
    EXPECT_TRUE(
        log.Contains(host::LogLevel::Error,
                     "ContentDataReference environments/prod/topbanners/b1 has empty key, using path as backup key"));
    auto flag = Read<FlagData>(DocumentReference("environments/prod/flags/xx"));
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->DataReference->Key, "environments/prod/flags/xx/ImageTexture");
    // The replacements are put through the same check as stored keys, so a fallback cannot bring
    // in what the check keeps out.
    for (auto& key : keys)
        EXPECT_TRUE(ContentDataReference::IsSafeKey(key)) << key;
    // Refused are the empty key, a leading or trailing slash, an empty segment, the segments "."
    // and ".." wherever they stand, and a backslash.
    for (const char* bad : {"", "/abs", "a/../b", "..", "a//b", "a/", "./a", "a\\b"})
        EXPECT_FALSE(ContentDataReference::IsSafeKey(bad)) << bad;
}

TEST_F(TypedReads, AReferenceWithoutTimestampHasTheSameHashOnEveryReadAndAfterARestart) {
    folder.WriteDocument("environments/prod/flags/xx",
                         {{"ImageTexture", {{"key", "flag-xx"}, {"path", "gs://orlind-samples/flags/xx.png"}}}});
    DocumentReference doc("environments/prod/flags/xx");
    host::Hash128 first = Read<FlagData>(doc)->DataReference->Hash();
    // If the current time stood in for the absent timestamp, three seconds would be enough to
    // change the hash, and with it the version under which content is cached.
    rt->StepSeconds(3);
    EXPECT_EQ(Read<FlagData>(doc)->DataReference->Hash(), first);
    Start();
    EXPECT_EQ(Read<FlagData>(doc)->DataReference->Hash(), first);
    // The hashed text is the path, the size and the time, joined without separators. With neither
    // stored, the size is "0" and the time is the start of 1970, hence "xx.png" + "0" +
    // "1970-01-01 00:00:00". The key takes no part.
    EXPECT_EQ(first, host::Hash128::Of("gs://orlind-samples/flags/xx.png01970-01-01 00:00:00"));

    // A stored timestamp is read without a zone, the same on every read.
    auto cover = Read<TitleData>(DocumentReference("environments/prod/titles/moon-garden"))->Screenshots[0];
    // The cover above is a copy, so it outlives both its title and this restart.
    Start();
    EXPECT_EQ(Read<TitleData>(DocumentReference("environments/prod/titles/moon-garden"))->Screenshots[0].Hash(),
              cover.Hash());
}

// These paths must match where the documents and files are stored, so a change here goes together
// with moving the data. Building a path reads nothing.
TEST_F(TypedReads, TheLayoutOfDocumentsAndFiles) {
    EXPECT_EQ(OrlindFirebase::Environment("prod").Path(), "environments/prod");
    EXPECT_EQ(OrlindFirebase::TitlesCollectionRef("dev").Path(), "environments/dev/titles");
    EXPECT_EQ(OrlindFirebase::CategoriesCollection("prod").Path(), "environments/prod/categories");
    EXPECT_EQ(OrlindFirebase::AssetBundlesCollection("prod").Path(), "environments/prod/assetbundles");
    EXPECT_EQ(OrlindFirebase::TopBannersCollection("prod").Path(), "environments/prod/topbanners");
    EXPECT_EQ(OrlindFirebase::FirebaseUserReference("u1").Path(), "firebase-users/u1");
    EXPECT_EQ(OrlindFirebase::TitleAssetBundleStorageRef("t1", "android", 3).ToGsUrl(),
              "gs://orlind-samples/titles/t1/assets/android/3");
    EXPECT_EQ(OrlindFirebase::TitleImageAssetStorageRef("t1", "cover.png").ToGsUrl(),
              "gs://orlind-samples/titles/t1/images/cover.png");
    EXPECT_EQ(OrlindFirebase::TitlesRootStorageRef().ToGsUrl(), "gs://orlind-samples/titles");

    EXPECT_EQ(OrlindFirebase::PlatformKey(), "android");
    host::Device::SetPlatformName("ios");
    EXPECT_EQ(OrlindFirebase::PlatformKey(), "ios");
    host::Device::SetPlatformName("linux");
    // A platform name that is neither of the two still gives one of them: "linux" is looked up as
    // "ios".
    EXPECT_EQ(OrlindFirebase::PlatformKey(), "ios");

    EXPECT_FALSE(OrlindFirebase::IsSignedIn());
    EXPECT_FALSE(OrlindFirebase::CurrentFirebaseUserReference());
    // The account is made directly in the back end, while the sign-in goes through the app's
    // auth(), so both must reach the same instance for the uid to match.
    auto user = backend->Users().AddUser("dev@example.org", "a long password");
    ASSERT_TRUE(user) << user.error;
    Await(*rt, OrlindFirebase::auth().SignInWithEmailAndPasswordAsync("dev@example.org", "a long password"));
    EXPECT_TRUE(OrlindFirebase::IsSignedIn());
    EXPECT_EQ(OrlindFirebase::CurrentFirebaseUserReference()->Path(), "firebase-users/" + user->uid);
}

} // namespace
