/*
 * Checks reading, atomic replacement, free names and setting aside on real files, pipes, links and
 * devices. Each test starts without its folder, so the first write also has to create the parents
 * of its path. Results are checked both as returned values and as what is left on disk, since a
 * refused operation must give a reason and leave the old content in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "files/Files.hpp"
#include "files/StoredFile.hpp"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart; the removal clears what an earlier process
        // with the same id may have left.
        folder = fs::temp_directory_path() / ("hosttests-files-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(FilesTest, WriteAtomicallyReplacesTheWholeFileAndLeavesNoTemporary) {
    std::string path = (folder / "sub" / "data.json").string();
    ASSERT_TRUE(host::files::WriteAtomically(path, "first, longer content"));
    ASSERT_TRUE(host::files::WriteAtomically(path, "second"));
    EXPECT_EQ(host::files::ReadAll(path).value_or(""), "second");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(host::files::ReadAll((folder / "missing").string()));

    ASSERT_TRUE(host::files::WriteAtomically(path, "private", 0600));
    // Compared exactly, so one extra permission bit for the group or others fails the test.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The parent of this path is a regular file, so the write cannot succeed; its error has to
    // name the path.
    auto refused = host::files::WriteAtomically((folder / "sub" / "data.json" / "x").string(), "no");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("data.json/x"), std::string::npos) << refused.error;
    EXPECT_EQ(host::files::ReadAll(path).value_or(""), "private") << "a failed write keeps the old file";
}

TEST_F(FilesTest, FreeNameBesideCountsUp) {
    std::string path = (folder / "prefs.json").string();
    EXPECT_EQ(host::files::FreeNameBeside(path, ".old"), path + ".old");
    ASSERT_TRUE(host::files::WriteAtomically(path + ".old", "1"));
    ASSERT_TRUE(host::files::WriteAtomically(path + ".old.1", "2"));
    // The bare suffix is tried first, then numbers from 1: with ".old" and ".old.1" taken,
    // ".old.2" is next.
    EXPECT_EQ(host::files::FreeNameBeside(path, ".old"), path + ".old.2");
}

// A stored file is read only when it is a regular file within its limit, checked before a byte is read: a
// named pipe never blocks, a device or a huge file is never read into memory.
TEST_F(FilesTest, AStoredFileIsReadOnlyWhenItIsARegularFileWithinItsLimit) {
    using Status = host::files::StoredFile::Status;
    fs::create_directories(folder / "a folder");
    ASSERT_TRUE(host::files::WriteAtomically((folder / "ten").string(), "0123456789"));
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // A link is judged by its target: this one leads to an endless device and is refused, while
    // the link to "ten" is read.
    fs::create_symlink("/dev/zero", folder / "zero");
    fs::create_symlink(folder / "ten", folder / "link to ten");
    {
        std::ofstream sparse(folder / "sparse", std::ios::binary);
        // Writing one byte at the last offset gives a file of 6 GiB that needs hardly any disk
        // space where sparse files are supported. The long long constant keeps the shift from
        // overflowing an int.
        sparse.seekp((6ll << 30) - 1);
        sparse.put('x');
    }
    // The limit is inclusive: ten bytes pass a limit of 10 and fail one of 9. A missing file has
    // its own status and no reason.
    struct Case {
        const char* name;
        uint64_t limit;
        Status status;
        const char* reason;
    } cases[] = {
        {"ten", 10, Status::Read, ""},
        {"link to ten", 10, Status::Read, ""},
        {"ten", 9, Status::TooLarge, "is larger than 9 bytes"},
        {"sparse", 16 << 20, Status::TooLarge, "is larger than 16777216 bytes"},
        {"pipe", 100, Status::NotRegular, "is not a regular file"},
        {"zero", 100, Status::NotRegular, "is not a regular file"},
        {"a folder", 100, Status::NotRegular, "is not a regular file"},
        {"missing", 100, Status::Missing, ""},
    };
    for (auto& c : cases) {
        auto read = host::files::ReadStored((folder / c.name).string(), c.limit);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.reason, c.reason) << c.name;
        EXPECT_EQ(read.content, c.status == Status::Read ? "0123456789" : "") << c.name;
    }

    // Set aside: the pipe itself moves, and the next one goes beside it.
    EXPECT_EQ(host::files::SetAside((folder / "pipe").string()).value_or(""), (folder / "pipe.unreadable").string());
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.unreadable"));
    // symlink_status looks at the name itself, so even a dangling link left there would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "pipe")));
    auto gone = host::files::SetAside((folder / "pipe").string());
    EXPECT_FALSE(gone);
    EXPECT_FALSE(gone.error.empty());
}

} // namespace
