#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "files/Files.hpp"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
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

    ASSERT_TRUE(host::files::WriteAtomically(path, "private", nullptr, 0600));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    std::string error;
    EXPECT_FALSE(host::files::WriteAtomically((folder / "sub" / "data.json" / "x").string(), "no", &error));
    EXPECT_NE(error.find("data.json/x"), std::string::npos) << error;
    EXPECT_EQ(host::files::ReadAll(path).value_or(""), "private") << "a failed write keeps the old file";
}

TEST_F(FilesTest, FreeNameBesideCountsUp) {
    std::string path = (folder / "prefs.json").string();
    EXPECT_EQ(host::files::FreeNameBeside(path, ".old"), path + ".old");
    ASSERT_TRUE(host::files::WriteAtomically(path + ".old", "1"));
    ASSERT_TRUE(host::files::WriteAtomically(path + ".old.1", "2"));
    EXPECT_EQ(host::files::FreeNameBeside(path, ".old"), path + ".old.2");
}

} // namespace
