#include <gtest/gtest.h>

#include <httplib.h>

#include "CloudTestFolder.hpp"
#include "cloud/CloudErrors.hpp"
#include "cloud/FolderBackend.hpp"
#include "log/Log.hpp"

using namespace cloudtest;
using namespace host::cloud;

namespace {

class Storage : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before Create, so that the back end starts with this bucket.
        folder.WriteJson("cloud.json", {{"storageBucket", "test-bucket"}});
        // The length is given because the bytes hold a NUL, at which a plain C string would end: 1
        // + 3 + 1 + 5 = 10. The space in the name brings percent-encoding into the tests.
        folder.Write("storage/test-bucket/titles/t1/images/cover one.png", std::string("\x89PNG\0bytes", 10));
        backend = FolderBackend::Create(folder.Path());
    }
    CloudTestFolder folder;
    host::Runtime rt;
    std::shared_ptr<FolderBackend> backend;
};

TEST_F(Storage, GsAddressesParseIntoReferencesOrAreRefused) {
    StorageReference ref = backend->GetReferenceFromUrl("gs://test-bucket/titles/t1/images/cover.png");
    EXPECT_EQ(ref.Bucket(), "test-bucket");
    EXPECT_EQ(ref.FullPath(), "titles/t1/images/cover.png");
    EXPECT_EQ(ref.Name(), "cover.png");
    // Child takes one segment or several at once and joins them to the path with slashes.
    EXPECT_EQ(backend->StorageRoot().Child("titles").Child("t1/assets/android/3").ToGsUrl(),
              "gs://test-bucket/titles/t1/assets/android/3");
    // Refused are a foreign or absent scheme, an absent bucket or object path, .. as a segment or
    // as the bucket, and a name that starts with a dot.
    for (const char* bad : {"https://host/a.png", "gs://", "gs://bucket", "gs://bucket/", "gs://bucket/a/../../etc",
                            "gs://../x", "gs://bucket/.hidden", "titles/t1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(backend->GetReferenceFromUrl(bad), CloudInvalidArgumentError);
    }
}

TEST_F(Storage, DownloadAddressesPointIntoTheStorageFolder) {
    StorageReference cover = backend->GetReferenceFromUrl("gs://test-bucket/titles/t1/images/cover one.png");
    std::string url = Await(rt, backend->GetDownloadUrlAsync(cover));
    // The address carries the resolved folder, so the expected text goes through canonical; the
    // two would differ if the test folder were reached through a link.
    EXPECT_EQ(url, "file://" + fs::canonical(folder.Path()).string() +
                       "/storage/test-bucket/titles/t1/images/cover%20one.png");

    auto missing = backend->GetDownloadUrlAsync(backend->StorageRoot().Child("titles/t2/cover.png"));
    EXPECT_TRUE(FailsWith<CloudNotFoundError>(rt, missing));
    EXPECT_EQ(missing.ErrorMessage(), "Object does not exist at location gs://test-bucket/titles/t2/cover.png.");

    backend->SetOnline(false);
    EXPECT_TRUE(FailsWith<CloudOfflineError>(rt, backend->GetDownloadUrlAsync(cover)));
}

TEST_F(Storage, OverLoopbackHttpADownloadGetsTheStoredBytesAndAMissingFile404) {
    ASSERT_TRUE(backend->StartHttpServer());
    StorageReference cover = backend->GetReferenceFromUrl("gs://test-bucket/titles/t1/images/cover one.png");
    std::string url = Await(rt, backend->GetDownloadUrlAsync(cover));
    std::string base = backend->HttpServer().BaseUrl();
    ASSERT_EQ(url, base + "/test-bucket/titles/t1/images/cover%20one.png");

    httplib::Client client("127.0.0.1", backend->HttpServer().Port());
    // Cuts off scheme, host and port. The request keeps the %20, which the server has to decode to
    // find the file.
    auto got = client.Get(url.substr(base.size()));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, std::string("\x89PNG\0bytes", 10));
    EXPECT_EQ(got->get_header_value("Content-Type"), "image/png");

    auto missing = client.Get("/test-bucket/titles/t2/cover.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    backend->StopHttpServer();
    EXPECT_EQ(Await(rt, backend->GetDownloadUrlAsync(cover)).rfind("file://", 0), 0u);
}

TEST_F(Storage, AStoredFileThatIsALinkOutOfTheStorageFolderIsNotFound) {
    host::LogCapture log;
    folder.Write("secret.bin", "outside");
    fs::create_symlink(folder.File("secret.bin"), folder.File("storage/test-bucket/titles/t1/leak.bin"));
    fs::create_directory_symlink(folder.Path(), folder.File("storage/test-bucket/up"));
    // The first link is the file itself; the second is a folder in the middle of the path, whose
    // last part is an ordinary file. A check of the last part alone would miss the second.
    for (const char* url : {"gs://test-bucket/titles/t1/leak.bin", "gs://test-bucket/up/secret.bin"}) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(FailsWith<CloudNotFoundError>(rt, backend->GetDownloadUrlAsync(backend->GetReferenceFromUrl(url))));
        EXPECT_TRUE(
            log.Contains(host::LogLevel::Warning, std::string("The stored file ") + url +
                                                      " is a link out of the storage folder; it is not served."))
            << log.Dump();
    }
    // The server is asked directly, without a download address, so it has to refuse the link by
    // itself.
    ASSERT_TRUE(backend->StartHttpServer());
    httplib::Client client("127.0.0.1", backend->HttpServer().Port());
    auto got = client.Get("/test-bucket/titles/t1/leak.bin");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 404);
}

} // namespace
