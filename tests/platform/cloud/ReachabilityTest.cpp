// The device's reachability switches the back end offline; the back end counts its reads for tests.
#include <gtest/gtest.h>

#include "CloudTestFolder.hpp"
#include "cloud/CloudErrors.hpp"
#include "cloud/FolderBackend.hpp"
#include "device/Device.hpp"

using namespace cloudtest;
using namespace host::cloud;

namespace {

// Seeds a document and a two-document collection beneath it. The back end is declared last, so the
// fixture lets go of it before the runtime and the folder.
class Reachability : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteDocument("environments/prod", {{"name", "prod"}});
        folder.WriteDocument("environments/prod/titles/a", {{"n", 1}});
        folder.WriteDocument("environments/prod/titles/b", {{"n", 2}});
        backend = FolderBackend::Create(folder.Path());
    }
    CloudTestFolder folder;
    host::Runtime rt;
    std::shared_ptr<FolderBackend> backend;
};

TEST_F(Reachability, WithoutNetworkOnTheDeviceEveryReadFailsAsOffline) {
    CollectionReference titles("environments/prod/titles");
    host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
    EXPECT_FALSE(backend->IsOnline());
    EXPECT_TRUE(FailsWith<CloudOfflineError>(rt, backend->GetSnapshotAsync(titles, Source::Default)));
    EXPECT_TRUE(FailsWith<CloudOfflineError>(rt, backend->GetSnapshotAsync(titles.Document("a"), Source::Default)));
    EXPECT_TRUE(FailsWith<CloudOfflineError>(rt, backend->FetchAsync(0)));

    // A carrier connection is enough to be online, and the same back end reads again without being
    // rebuilt.
    host::Device::SetInternetReachability(host::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(backend->IsOnline());
    EXPECT_EQ(Await(rt, backend->GetSnapshotAsync(titles, Source::Default)).documents.size(), 2u);
    // Being online needs both the device's network and this switch. The device still has a network
    // here, yet the switch alone takes the back end offline.
    backend->SetOnline(false);
    EXPECT_FALSE(backend->IsOnline()) << "the back end's own switch still counts";
}

TEST_F(Reachability, ReadsAreCountedPerDocumentAndCollectionFailedOnesToo) {
    CollectionReference titles("environments/prod/titles");
    Await(rt, backend->GetSnapshotAsync(titles, Source::Default));
    // A filtered read and one with Source::Server are counted under the plain collection path; the
    // filter makes no key of its own.
    Await(rt, backend->GetSnapshotAsync(titles.WhereDocumentIdNotIn({"a"}), Source::Server));
    Await(rt, backend->GetSnapshotAsync(DocumentReference("environments/prod"), Source::Default));
    backend->FailReads("environments/prod/titles");
    FailureOf(rt, backend->GetSnapshotAsync(titles, Source::Default));
    // The plain, the filtered and the failed read make 3; with the one read of the prod document
    // the total is 4. The documents that a collection read returns add nothing under their own
    // paths, hence 0 for titles/a.
    EXPECT_EQ(backend->ReadCount("environments/prod/titles"), 3);
    EXPECT_EQ(backend->ReadCount("environments/prod"), 1);
    EXPECT_EQ(backend->ReadCount("environments/prod/titles/a"), 0);
    EXPECT_EQ(backend->TotalReadCount(), 4);
    backend->ClearReadCounts();
    EXPECT_EQ(backend->TotalReadCount(), 0);
}

} // namespace
