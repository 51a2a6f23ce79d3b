// The app's packaged resources: loaded by name, one folder a kind. Releasing unused assets is an operation
// that completes on the next frame, and every call is counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "log/Log.hpp"
#include "registry/FieldVisitor.hpp"

#include "resources/Resources.hpp"
#include "runtime/Runtime.hpp"

namespace {

TEST(Resources, ReleasingUnusedAssetsCompletesOnTheNextFrameAndIsCounted) {
    host::Runtime rt;
    // The count starts at zero with a new runtime.
    EXPECT_EQ(host::Resources::UnloadUnusedAssetsCount(), 0u);
    auto first = host::Resources::UnloadUnusedAssets();
    // The same kind of operation is followed in two ways: one is asked directly, the other is
    // wrapped in a task. Neither may be done before a frame has run.
    auto awaited = host::ToTask(host::Resources::UnloadUnusedAssets());
    EXPECT_FALSE(first->IsDone());
    EXPECT_FALSE(awaited.IsDone());
    rt.Step();
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(first->Failed());
    // The task is checked only after a second frame, which leaves it time to take in the operation
    // that finished in the first.
    rt.Step();
    EXPECT_TRUE(awaited.IsSucceeded());
    // Both calls count, even though they were made in the same frame.
    EXPECT_EQ(host::Resources::UnloadUnusedAssetsCount(), 2u);
}

} // namespace

namespace {

namespace fs = std::filesystem;

// A settings record as an app keeps one.
struct Rating {
    // The default differs from the 24 in the packaged file, so a test can tell a loaded value from
    // an untouched one.
    int MinHoursBetweenRatingRequest = 48;
    std::vector<std::string> SelectedTitles;
    // Ties each name in the JSON to its member; a name that differs from the file's key would
    // leave the member at its default.
    void Fields(host::FieldVisitor& v) {
        v.Field("MinHoursBetweenRatingRequest", MinHoursBetweenRatingRequest);
        v.Field("SelectedTitles", SelectedTitles);
    }
};

class PackagedResources : public ::testing::Test {
protected:
    // Everything is written before the runtime starts at the end. The folder name depends only on
    // the process, so tests in one process share it in turn and the destructor must clear it:
    // copy_file fails if its target already exists.
    PackagedResources() : folder_(fs::temp_directory_path() / ("orlind-resources-" + std::to_string(::getpid()))) {
        for (const char* kind : {"sprites", "settings", "templates", "fonts", "terms", "assets/Topbanners/android"})
            fs::create_directories(folder_ / kind);
        std::ofstream(folder_ / "assets" / "Topbanners" / "android" / "banner") << "bundle";
        // A flag of 48 x 32 pixels.
        fs::copy_file(std::string(ORLIND_SOURCE_DIR) + "/app/resources/sprites/german_flag.png",
                      folder_ / "sprites" / "german_flag.png");
        std::ofstream(folder_ / "settings" / "RatingSettings.json")
            << R"({"MinHoursBetweenRatingRequest": 24, "SelectedTitles": ["lantern-walk"]})";
        // Well-formed JSON, but 2.5 cannot be held by the int field it names.
        std::ofstream(folder_ / "settings" / "Broken.json") << R"({"MinHoursBetweenRatingRequest": 2.5})";
        std::ofstream(folder_ / "templates" / "Row.scene.json")
            << R"({"name": "Row", "objects": [{"id": 1, "name": "Row", "components": []}]})";
        std::ofstream(folder_ / "fonts" / "Rounded.ttf") << "font";
        // Written in reverse order, so the list a, b expected later must come from sorting. The
        // notes file has another ending and must be left out.
        std::ofstream(folder_ / "terms" / "b.terms.json") << "{}";
        std::ofstream(folder_ / "terms" / "a.terms.json") << "{}";
        std::ofstream(folder_ / "terms" / "notes.txt") << "";
        // The link points to a good picture in the same folder, so a refusal can only be due to
        // its being a link.
        fs::create_symlink(folder_ / "sprites" / "german_flag.png", folder_ / "sprites" / "linked_flag.png");
        host::RuntimeOptions o;
        o.appResourcesFolder = folder_.string();
        rt_.emplace(o);
    }
    ~PackagedResources() override {
        // The runtime closes while its resources folder still exists, and the folder is removed
        // afterwards.
        rt_.reset();
        fs::remove_all(folder_);
    }
    fs::path folder_;
    // Optional, so that the runtime can start after the folder is filled and end before it is
    // removed.
    std::optional<host::Runtime> rt_;
};

TEST_F(PackagedResources, LoadByNameFromTheFolderOfEachKind) {
    auto sprite = host::Resources::LoadSprite("german_flag");
    ASSERT_TRUE(sprite);
    // The size comes from the picture itself, as no other packaged file states it.
    EXPECT_EQ(sprite->pixelSize.x, 48);
    EXPECT_EQ(sprite->pixelSize.y, 32);
    Rating rating;
    ASSERT_TRUE(host::Resources::LoadSettings("RatingSettings", rating));
    EXPECT_EQ(rating.MinHoursBetweenRatingRequest, 24);
    EXPECT_EQ(rating.SelectedTitles, std::vector<std::string>{"lantern-walk"});
    auto row = host::Resources::LoadTemplate("Row");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["name"], "Row");
    EXPECT_EQ(host::Resources::FontPath("Rounded"), (folder_ / "fonts" / "Rounded.ttf").string());
    EXPECT_EQ(host::Resources::TermFiles(), (std::vector<std::string>{(folder_ / "terms" / "a.terms.json").string(),
                                                                      (folder_ / "terms" / "b.terms.json").string()}));
}

TEST_F(PackagedResources, AMissingOrUnsafeNameGivesNoneAndAWarning) {
    // In turn: a missing picture, a path that leaves the folder and comes back to a real one, an
    // empty name, a link, and a name with its ending, which callers must leave off.
    for (const char* name : {"french_flag", "../sprites/german_flag", "", "linked_flag", "german_flag.png"}) {
        SCOPED_TRACE(name);
        // A new capture for each name keeps the expected count at one. HasSprite is asked after
        // the count is checked, so this test does not settle whether it logs.
        host::LogCapture log;
        EXPECT_FALSE(host::Resources::LoadSprite(name));
        EXPECT_EQ(log.Count(host::LogLevel::Warning), 1u);
        EXPECT_FALSE(host::Resources::HasSprite(name));
    }
    host::LogCapture log;
    Rating rating;
    EXPECT_FALSE(host::Resources::LoadSettings("StaticSettings", rating));
    EXPECT_FALSE(host::Resources::LoadTemplate("Column"));
    EXPECT_FALSE(host::Resources::FontPath("Serif"));
    // One warning each for the settings, the template and the font.
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("The packaged settings asset 'StaticSettings' was not found."));
    // Packaged assets are read by path, inside their folder only.
    EXPECT_EQ(host::Resources::AssetPath("Topbanners/android/banner"),
              (folder_ / "assets" / "Topbanners" / "android" / "banner").string());
    // The second path would lead to the real banner, yet it is refused because it contains "..".
    // The others are a folder, an absolute path, a way out of the assets folder, a missing file
    // and an empty path.
    for (const char* path : {"Topbanners/android", "Topbanners/../Topbanners/android/banner", "/etc/passwd",
                             "../sprites/german_flag.png", "Topbanners/ios/banner", ""})
        EXPECT_FALSE(host::Resources::AssetPath(path)) << path;
    // A value the record cannot hold is logged and the field keeps its value.
    ASSERT_TRUE(host::Resources::LoadSettings("Broken", rating));
    // The load still counts as a success, as only the one field was refused. It keeps 48 because
    // the earlier load of the missing "StaticSettings" left the record alone too.
    EXPECT_EQ(rating.MinHoursBetweenRatingRequest, 48);
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1u);
}

} // namespace
