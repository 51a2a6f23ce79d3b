/*
 * Exercises background file writing against the real file system. Each test queues contents for
 * paths in a folder of its own process, waits, and only then reads the files back. The wait is an
 * explicit call in the first two tests and the writer's destruction in the last. Completions
 * change plain local variables without a lock, which depends on their running on the waiting
 * thread.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "files/FileWriter.hpp"
#include "files/Files.hpp"

namespace fs = std::filesystem;
using host::files::FileWriter;

namespace {

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("hosttests-writer-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // A missing file reads as "<missing>", so a failed comparison tells it apart from an empty
    // one.
    static std::string Read(const std::string& path) { return host::files::ReadAll(path).value_or("<missing>"); }
    fs::path folder;
};

TEST_F(FileWriterTest, ManyVersionsOfAFileEndWithTheLatestAndEveryCompletionRunsOnTheCollectingThread) {
    FileWriter writer;
    const auto collecting = std::this_thread::get_id();
    int done = 0, wrongThread = 0, failed = 0;
    auto count = [&](bool ok, const std::string&) {
        ++done;
        failed += ok ? 0 : 1;
        wrongThread += std::this_thread::get_id() == collecting ? 0 : 1;
    };
    // A big first version keeps the thread busy while the next ones queue up and replace each other.
    writer.Submit(Path("prefs.json"), std::string(4 << 20, 'x'), 0644, count);
    for (int i = 1; i <= 200; ++i)
        writer.Submit(Path("prefs.json"), "version " + std::to_string(i), 0644, count);
    writer.Submit(Path("other.json"), "other", 0644, count);
    // Waits for one path only: the other file may still be queued, so it is read after WaitAll.
    writer.WaitFor(Path("prefs.json"));
    EXPECT_EQ(Read(Path("prefs.json")), "version 200");
    writer.WaitAll();
    EXPECT_EQ(Read(Path("other.json")), "other");
    // One big version, 200 numbered ones and one other file make 202 submissions, each owed a
    // completion.
    EXPECT_EQ(done, 202) << "a superseded version's completion runs with the write that replaced it";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(wrongThread, 0);
    EXPECT_LT(writer.FilesWritten(), 202u) << "queued versions are written once";
    EXPECT_FALSE(fs::exists(Path("prefs.json.tmp")));
}

TEST_F(FileWriterTest, AFailedWriteIsToldWithItsReasonAndLeavesTheOldFile) {
    FileWriter writer;
    // A regular file holds the name that the next path needs as a folder, so that write has to
    // fail.
    host::files::WriteAtomically(Path("blocker"), "a file where a folder should be");
    std::vector<std::string> errors;
    writer.Submit(Path("blocker/inside.json"), "new", 0644, [&](bool ok, const std::string& error) {
        if (!ok)
            errors.push_back(error);
    });
    writer.WaitAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("blocker/inside.json"), std::string::npos) << errors[0];
    EXPECT_EQ(Read(Path("blocker")), "a file where a folder should be");
}

TEST_F(FileWriterTest, ItsEndWaitsForEverySubmittedFile) {
    {
        // The inner scope ends the writer before the files are read; no wait is called here.
        FileWriter writer;
        for (int i = 0; i < 20; ++i)
            writer.Submit(Path("file" + std::to_string(i) + ".json"), std::string(1 << 16, 'a' + i % 26));
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Read(Path("file" + std::to_string(i) + ".json")), std::string(1 << 16, 'a' + i % 26)) << i;
}

} // namespace
