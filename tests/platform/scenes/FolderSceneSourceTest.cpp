/*
 * Builds a temporary folder of scene files and links on disk and checks which of them
 * host::FolderSceneSource lists and finds. A request may be a bare scene name or a path, and in
 * both forms the file it leads to, once links and ".." are followed, has to be a regular file
 * inside the folder. SetUp makes a fresh tree for each test and TearDown removes it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "scenes/FolderSceneSource.hpp"

namespace fs = std::filesystem;

namespace {

// A title folder beside a file outside it, with links that stay inside and one that leads out.
class TitleFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orlind-scenes-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so root is taken from the pattern
        // only after the call.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root = pattern;
        title = root / "title";
        // A directory with a scene file's name, which neither the list nor Find may take for a
        // scene.
        fs::create_directories(title / "Folder.scene.json");
        std::ofstream(title / "Inside.scene.json") << "inside";
        std::ofstream(root / "Outside.scene.json") << "outside";
        fs::create_symlink("Inside.scene.json", title / "Alias.scene.json");
        // A link's target is relative to the folder that holds the link, so this one leads to the
        // file in root.
        fs::create_symlink("../Outside.scene.json", title / "Escape.scene.json");
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string In(const std::string& file) const { return (title / file).string(); }

    fs::path root;
    fs::path title;
};

TEST_F(TitleFolder, FindsItsScenesByNameAndPathAndNothingOutside) {
    host::FolderSceneSource source(title.string());
    EXPECT_EQ(source.ScenePaths(), (std::vector<std::string>{In("Alias.scene.json"), In("Inside.scene.json")}))
        << "regular files inside the folder only";
    for (const std::string& request : {std::string("Inside"), In("Inside.scene.json"), In("./Inside.scene.json"),
                                       In("../title/Inside.scene.json")}) {
        auto found = source.Find(request);
        ASSERT_TRUE(found) << request;
        EXPECT_EQ(found->name, "Inside") << request;
        EXPECT_EQ(found->text, "inside") << request;
    }
    ASSERT_TRUE(source.Find("Alias")) << "a link that stays inside the folder";
    EXPECT_EQ(source.Find("Alias")->text, "inside");
    for (const std::string& request :
         {std::string("Escape"), In("Escape.scene.json"), In("../Outside.scene.json"), std::string("../Outside"),
          (root / "Outside.scene.json").string(), std::string("Folder"), std::string("Missing"), std::string("")})
        EXPECT_FALSE(source.Find(request)) << request;

    // A file that goes after the folder was listed is not found, and nothing breaks.
    fs::remove(title / "Inside.scene.json");
    EXPECT_FALSE(source.Find("Inside"));
    // The alias pointed at the removed file, so it is now a link to nothing.
    EXPECT_FALSE(source.Find("Alias"));
}

} // namespace
