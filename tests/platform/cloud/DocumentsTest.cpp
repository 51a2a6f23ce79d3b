/*
 * Checks how the folder back end turns JSON files into document snapshots, collection snapshots,
 * errors and listener calls. Each test starts with a new temporary folder holding two environments
 * and three titles. A read hands back a task that finishes only as the runtime steps, so the tests
 * either step it themselves or use helpers such as Await and FailsWith. Listeners also hear of
 * changes only during a step. Between reads, the tests change files, the online switch or the
 * planted faults, and the same back end has to follow.
 */
#include <gtest/gtest.h>

#include "CloudTestFolder.hpp"
#include "cloud/CloudErrors.hpp"
#include "cloud/FolderBackend.hpp"
#include "log/Log.hpp"

using namespace cloudtest;
using namespace host::cloud;

namespace {

// The back end is created in SetUp, after the first documents are written, and is released before
// the runtime and the folder because it is declared last.
class Documents : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteDocument("environments/prod", {{"name", "production"}});
        folder.WriteDocument("environments/dev", {{"name", "development"}});
        // Written as b, a, c, so a listing in id order cannot come from the order of creation.
        // These files lie in a folder "prod" next to the file "prod.json".
        folder.WriteDocument("environments/prod/titles/b", {{"version", 2}});
        folder.WriteDocument("environments/prod/titles/a", {{"version", 1}});
        folder.WriteDocument("environments/prod/titles/c", {{"version", 3}});
        backend = FolderBackend::Create(folder.Path());
    }
    // Keeps the snapshot's own order, so comparing the result checks the sorting as well as the
    // contents.
    std::vector<std::string> Ids(const QuerySnapshot& s) {
        std::vector<std::string> ids;
        for (auto& d : s.documents)
            ids.push_back(d.Id());
        return ids;
    }

    CloudTestFolder folder;
    host::Runtime rt;
    std::shared_ptr<FolderBackend> backend;
};

TEST_F(Documents, ReadsCompleteOnALaterFrame) {
    auto read = backend->GetSnapshotAsync(DocumentReference("environments/prod"), Source::Default);
    // The read is not done when the call returns, even for a local file. One step is enough to
    // finish it.
    EXPECT_FALSE(read.IsDone());
    rt.Step();
    ASSERT_TRUE(read.IsDone());
    DocumentSnapshot doc = read.Result();
    EXPECT_TRUE(doc.Exists());
    EXPECT_EQ(doc.Id(), "prod");
    EXPECT_EQ(doc.Data()["name"], "production");

    DocumentSnapshot missing =
        Await(rt, backend->GetSnapshotAsync(DocumentReference("environments/qa"), Source::Default));
    // A missing document is a successful read whose snapshot does not exist, not a failed task.
    EXPECT_FALSE(missing.Exists());
}

TEST_F(Documents, CollectionsListTheirDocumentsInIdOrderAndQueriesDropTheExcludedIds) {
    // The sub-collections of "prod" lie beside its file and are not documents of "environments".
    auto envs = Await(rt, backend->GetSnapshotAsync(CollectionReference("environments"), Source::Default));
    EXPECT_EQ(Ids(envs), (std::vector<std::string>{"dev", "prod"}));

    CollectionReference titles("environments/prod/titles");
    EXPECT_EQ(Ids(Await(rt, backend->GetSnapshotAsync(titles, Source::Default))),
              (std::vector<std::string>{"a", "b", "c"}));
    // "x" matches no document, and excluding it has no effect.
    EXPECT_EQ(Ids(Await(rt, backend->GetSnapshotAsync(titles.WhereDocumentIdNotIn({"b", "x"}), Source::Default))),
              (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Ids(Await(rt, backend->GetSnapshotAsync(titles.WhereDocumentIdNotIn({}), Source::Default))),
              (std::vector<std::string>{"a", "b", "c"}));
    // A collection without a folder reads as empty instead of failing.
    EXPECT_TRUE(
        Await(rt, backend->GetSnapshotAsync(CollectionReference("nothing"), Source::Default)).documents.empty());
}

TEST_F(Documents, AMalformedDocumentIsDataThatRefusesToBeRead) {
    struct Case {
        const char* content;
        const char* reason;
    };
    // The second and third texts are valid JSON, but a document must be an object, so they get a
    // different reason from the cut one.
    for (const Case& c : {Case{"{\"cut\": ", "it is not JSON"}, Case{"[1, 2]", "it is not a JSON object"},
                          Case{"\"text\"", "it is not a JSON object"}, Case{"", "it is not JSON"}}) {
        SCOPED_TRACE(c.content);
        // Each round overwrites the same file, so the back end has to read it again to give the
        // new reason.
        folder.Write("documents/environments/prod/titles/bad.json", c.content);
        auto doc =
            Await(rt, backend->GetSnapshotAsync(DocumentReference("environments/prod/titles/bad"), Source::Default));
        // A malformed document still exists, which tells it apart from a missing one. Only asking
        // for its data throws; its id stays readable, and the listing below relies on that.
        EXPECT_TRUE(doc.Exists());
        EXPECT_TRUE(doc.IsMalformed());
        EXPECT_EQ(doc.MalformedReason(), c.reason);
        EXPECT_THROW(doc.Data(), MalformedDocumentError);
        // The collection still reads, with the bad document among the others.
        auto all =
            Await(rt, backend->GetSnapshotAsync(CollectionReference("environments/prod/titles"), Source::Default));
        EXPECT_EQ(Ids(all), (std::vector<std::string>{"a", "b", "bad", "c"}));
    }
}

TEST_F(Documents, PathsThatCouldLeaveTheFolderAreRefused) {
    // Placed next to the documents folder, exactly where "../secret" and
    // "environments/../../secret" would lead. The refusal is therefore not just a file that was
    // not found.
    folder.WriteJson("secret.json", {{"leak", true}});
    folder.WriteJson("documents/x.json", {{"leak", true}});
    // A document path has an even number of segments, so "environments/prod/titles" with its three
    // is refused although it has no odd characters.
    for (const char* path : {"../secret", "environments/../../secret", "environments/..", "environments//prod",
                             "/environments/prod", "environments/prod/titles", "environments/.hidden", "a\\b/c", ""}) {
        SCOPED_TRACE(path);
        // The refusal arrives as the task's error, not as an exception thrown by the call itself.
        EXPECT_TRUE(FailsWith<CloudInvalidArgumentError>(
            rt, backend->GetSnapshotAsync(DocumentReference(path), Source::Default)));
    }
    // Collection paths need an odd number of segments, so "environments/prod" with its two is
    // refused here although it is a good document path.
    for (const char* path : {"..", "environments/prod/..", "environments/prod", "./environments"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(FailsWith<CloudInvalidArgumentError>(
            rt, backend->GetSnapshotAsync(CollectionReference(path), Source::Default)));
    }
}

TEST_F(Documents, ReadsFailOfflineAndWhereTheyAreMadeToFailOrCancel) {
    // Despite its name, `prod` is the title "a" below the production environment, two levels under
    // the path that is made to fail further down.
    DocumentReference prod("environments/prod/titles/a");
    DocumentReference dev("environments/dev");

    backend->SetOnline(false);
    EXPECT_TRUE(FailsWith<CloudOfflineError>(rt, backend->GetSnapshotAsync(prod, Source::Default)));
    EXPECT_TRUE(FailsWith<CloudOfflineError>(
        rt, backend->GetSnapshotAsync(CollectionReference("environments"), Source::Default)));
    backend->SetOnline(true);

    // The fault covers what lies below the path: the title "a" and its parent collection both
    // fail, while "environments/dev" still reads.
    backend->FailReads("environments/prod", "quota exceeded");
    EXPECT_EQ(FailureOf(rt, backend->GetSnapshotAsync(prod, Source::Default)), "quota exceeded");
    EXPECT_EQ(FailureOf(rt, backend->GetSnapshotAsync(prod.Parent(), Source::Default)), "quota exceeded");
    EXPECT_EQ(FailureOf(rt, backend->GetSnapshotAsync(dev, Source::Default)), "");
    // A prefix is a whole path: "environments/prod" does not cover "environments/production".
    EXPECT_EQ(FailureOf(rt, backend->GetSnapshotAsync(DocumentReference("environments/production"), Source::Default)),
              "");
    backend->ClearReadFaults();

    backend->CancelReads("");
    // FailsWith accepts only a faulted task, so a cancelled read counts as faulted and holds the
    // cancellation as its error.
    EXPECT_TRUE(FailsWith<host::TaskCanceledError>(rt, backend->GetSnapshotAsync(dev, Source::Default)));
    backend->ClearReadFaults();
    // Clearing the faults lifts cancellations too, so the same read succeeds again.
    EXPECT_TRUE(Await(rt, backend->GetSnapshotAsync(dev, Source::Default)).Exists());
}

TEST_F(Documents, AListenerGetsTheCollectionFirstAndThenEachChange) {
    // Keeps a copy of every snapshot sent. It is declared before the registration, so it outlives
    // it.
    std::vector<QuerySnapshot> seen;
    CollectionReference titles("environments/prod/titles");
    ListenerRegistration registration = backend->Listen(titles, [&](const QuerySnapshot& s) { seen.push_back(s); });
    EXPECT_TRUE(seen.empty());
    rt.Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Ids(seen[0]), (std::vector<std::string>{"a", "b", "c"}));
    // The first snapshot reports each existing document as a change, hence three for a, b and c.
    EXPECT_EQ(seen[0].changes.size(), 3u);

    rt.StepFrames(3);
    EXPECT_EQ(seen.size(), 1u) << "nothing changed, nothing is sent";

    // A failed ASSERT in here leaves only the lambda, not the test. The two ASSERTs guard the
    // access to the last snapshot and its first change.
    auto change = [&](DocumentChangeType type, const std::string& id) {
        ASSERT_FALSE(seen.empty());
        ASSERT_EQ(seen.back().changes.size(), 1u);
        EXPECT_EQ(seen.back().changes[0].type, type);
        EXPECT_EQ(seen.back().changes[0].document.Id(), id);
    };
    ASSERT_TRUE(backend->SetDocument(titles.Document("b"), {{"version", 20}}));
    rt.Step();
    ASSERT_EQ(seen.size(), 2u);
    change(DocumentChangeType::Modified, "b");
    // The snapshot holds the whole collection, not just the change, so "b" is at index 1 after
    // "a".
    EXPECT_EQ(seen.back().documents[1].Data()["version"], 20);

    ASSERT_TRUE(backend->SetDocument(titles.Document("d"), {{"version", 4}}));
    rt.Step();
    change(DocumentChangeType::Added, "d");
    ASSERT_TRUE(backend->DeleteDocument(titles.Document("a")));
    rt.Step();
    change(DocumentChangeType::Removed, "a");
    EXPECT_EQ(Ids(seen.back()), (std::vector<std::string>{"b", "c", "d"}));

    registration.Stop();
    ASSERT_TRUE(backend->SetDocument(titles.Document("e"), {{"version", 5}}));
    rt.StepFrames(3);
    // One first snapshot and three changes make four. The document "e", written after the stop,
    // would have made a fifth.
    EXPECT_EQ(seen.size(), 4u);
}

// Links inside the documents folder that lead out of it are not followed: not by a read, not by a
// collection, not by a listener. A link that stays inside is read as its target.
TEST_F(Documents, LinksOutOfTheDocumentsFolderAreNotFollowed) {
    host::LogCapture log;
    folder.WriteJson("secret.json", {{"leak", true}});
    // Written as a document and then moved out, so that the folder outside has the layout of a
    // real collection. "leaks/leak" would reach its file if the link were followed.
    folder.WriteDocument("outside/leak", {{"leak", true}});
    fs::rename(folder.File("documents/outside"), folder.File("outside"));
    fs::create_symlink(folder.File("secret.json"), folder.File("documents/environments/leak.json"));
    fs::create_directory_symlink(folder.File("outside"), folder.File("documents/leaks"));
    fs::create_symlink(folder.File("documents/environments/dev.json"),
                       folder.File("documents/environments/alias.json"));

    for (const char* path : {"environments/leak", "leaks/leak"}) {
        SCOPED_TRACE(path);
        auto snapshot = Await(rt, backend->GetSnapshotAsync(DocumentReference(path), Source::Default));
        // A link that leads out reads as a missing document, with a warning in the log, and the
        // task does not fail.
        EXPECT_FALSE(snapshot.Exists());
        EXPECT_TRUE(
            log.Contains(host::LogLevel::Warning, std::string("The document ") + path +
                                                      " is a link out of the documents folder; it is not read."))
            << log.Dump();
    }
    EXPECT_EQ(Ids(Await(rt, backend->GetSnapshotAsync(CollectionReference("leaks"), Source::Default))),
              std::vector<std::string>{});
    // "leak" is dropped from the listing, while "alias" appears under its own name beside its
    // target "dev".
    EXPECT_EQ(Ids(Await(rt, backend->GetSnapshotAsync(CollectionReference("environments"), Source::Default))),
              (std::vector<std::string>{"alias", "dev", "prod"}));
    std::vector<QuerySnapshot> seen;
    ListenerRegistration registration =
        backend->Listen(CollectionReference("leaks"), [&](const QuerySnapshot& s) { seen.push_back(s); });
    rt.Step();
    // The listener still gets its first snapshot, but with no documents in it.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].documents.empty());
    registration.Stop();
}

} // namespace
