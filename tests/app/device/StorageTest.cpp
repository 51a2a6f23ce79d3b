/*
 * Exercises stored objects and bookmarks against a real folder that serves as the app data folder.
 * Both utilities keep static state in memory beside their files, so Reset stands in for a restart
 * and forces the next read to go to the file. Writing happens on another thread, which is why file
 * contents are read through a helper that waits for the writer first. Damaged files and a missing
 * folder must lead to fallbacks or empty lists, not to exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/device/BookmarkManager.hpp"
#include "app/device/PersistentStorageUtility.hpp"
#include "device/Device.hpp"
#include "files/FileWriter.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "runtime/Runtime.hpp"

using namespace Orlind::App::Utility;
using Wendle::Engine::SaveDataContainerCollection;

namespace {

// A small stored object.
struct Settings {
    int32_t volume = 0;
    std::string name;
    // One visit serves both saving and loading. The order of the calls is the order in the file:
    // {"volume":3,"name":"x"}.
    void Fields(host::FieldVisitor& v) {
        v.Field("volume", volume);
        v.Field("name", name);
    }
    bool operator==(const Settings&) const = default;
};

class Storage : public ::testing::Test {
protected:
    void SetUp() override { host::Device::SetAppDataFolder(folder.Path()); }
    // The file as written: the runtime writes stored files off the main thread.
    std::string FileText(const std::string& relative) {
        // Without the wait the file could be read before the queued write has reached it.
        runtime.Writer().WaitAll();
        // The marker keeps a missing file apart from an empty one.
        return host::files::ReadAll(folder.File(relative)).value_or("(none)");
    }
    static BookmarkManager::Bookmark Mark(const std::string& key, int32_t page) {
        // Each call makes a new object, so two marks of the same page are equal in content but
        // differ in identity, which the removal test relies on.
        auto b = std::make_shared<SaveDataContainerCollection>();
        b->ints.SetValue(key, page);
        return b;
    }
    // Copies the contents, because loading makes new objects whose pointers would not match the
    // ones added.
    static std::vector<SaveDataContainerCollection> Loaded() {
        std::vector<SaveDataContainerCollection> out;
        for (auto& b : BookmarkManager::Bookmarks())
            out.push_back(*b);
        return out;
    }

    // Declared before the runtime, so it is destroyed after it and the folder object outlives the
    // writer.
    cloudtest::CloudTestFolder folder;
    host::Runtime runtime;
};

TEST_F(Storage, ASavedObjectIsHeldAndWrittenAsCompactJson) {
    const Settings fallback{-1, "fallback"};
    EXPECT_FALSE(PersistentStorageUtility::ObjectExists("prefs/settings.json"));
    EXPECT_EQ(PersistentStorageUtility::LoadObject("prefs/settings.json", fallback), fallback);

    PersistentStorageUtility::SaveObject("prefs/settings.json", Settings{3, "x"});
    // Reading through FileText also makes sure the write is finished before the test overwrites
    // the file by hand below.
    EXPECT_EQ(FileText("prefs/settings.json"), R"({"volume":3,"name":"x"})");
    EXPECT_TRUE(PersistentStorageUtility::ObjectExists("prefs/settings.json"));

    // The held object is returned without reading the file.
    folder.Write("prefs/settings.json", R"({"volume":9,"name":"changed"})");
    EXPECT_EQ(PersistentStorageUtility::LoadObject("prefs/settings.json", fallback), (Settings{3, "x"}));

    // After a restart the file is read; what is read is not held, so a changed file is read again.
    PersistentStorageUtility::Reset();
    EXPECT_EQ(PersistentStorageUtility::LoadObject("prefs/settings.json", fallback), (Settings{9, "changed"}));
    folder.Write("prefs/settings.json", R"({"volume":4})");
    // A field absent from the file keeps the default of a fresh Settings, here "", and is not
    // taken from the fallback.
    EXPECT_EQ(PersistentStorageUtility::LoadObject("prefs/settings.json", fallback), (Settings{4, ""}));

    EXPECT_TRUE(PersistentStorageUtility::DeleteObject("prefs/settings.json"));
    EXPECT_FALSE(PersistentStorageUtility::ObjectExists("prefs/settings.json"));
    // The result tells whether there was something to delete, so a second call gives false.
    EXPECT_FALSE(PersistentStorageUtility::DeleteObject("prefs/settings.json"));
    EXPECT_EQ(PersistentStorageUtility::LoadObject("prefs/settings.json", fallback), fallback);
}

TEST_F(Storage, AnUnreadableStoredObjectGivesTheFallback) {
    const Settings fallback{-1, "fallback"};
    // 100000 nested arrays: the reader has to give up at a depth limit rather than recurse until
    // the stack runs out.
    const std::string deep = "{\"name\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Besides empty and cut-off texts these are valid JSON of the wrong shape: an array, a bare
    // number, a text for a number, and 1e12, which exceeds the int32_t maximum of 2147483647.
    const std::string texts[] = {
        "", "  \n\t", "{\"volume\": ", "[1, 2]", "42", R"({"volume": "loud"})", R"({"volume": 1e12})", deep};
    for (const std::string& text : texts) {
        folder.Write("settings.json", text);
        host::LogCapture log;
        // Starts as {0, ""}, which differs from the fallback, so the comparison proves that the
        // fallback was really returned.
        Settings loaded;
        EXPECT_NO_THROW(loaded = PersistentStorageUtility::LoadObject("settings.json", fallback)) << text.substr(0, 40);
        EXPECT_EQ(loaded, fallback) << text.substr(0, 40);
    }
}

TEST_F(Storage, BookmarksRoundTripAndRemovedOnesStayRemoved) {
    auto first = Mark("page", 1);
    auto second = Mark("page", 2);
    BookmarkManager::Add(first);
    BookmarkManager::Add(second);
    BookmarkManager::Save();
    // Forgets the list in memory, so what Load gives can only come from the file.
    BookmarkManager::Reset();
    BookmarkManager::Load();
    EXPECT_EQ(Loaded(), (std::vector{*first, *second}));

    // Only that very saved state goes; an equal one added separately stays.
    auto twin = Mark("page", 2);
    BookmarkManager::Add(twin);
    // The twin equals second in content; removal by value could have taken second instead.
    BookmarkManager::RemoveSpecificEntry(twin);
    EXPECT_EQ(Loaded(), (std::vector{*first, *second}));
    BookmarkManager::RemoveSpecificEntry(BookmarkManager::Bookmarks()[0]);
    // The list has moved up after the first removal, so index 0 now names the second entry.
    BookmarkManager::RemoveSpecificEntry(BookmarkManager::Bookmarks()[0]);
    BookmarkManager::Save();
    // An empty list must be written too; otherwise the old file would bring the removed bookmarks
    // back at the next load.
    EXPECT_EQ(FileText("Bookmarks.json"), "[]");
    BookmarkManager::Reset();
    BookmarkManager::Load();
    EXPECT_TRUE(BookmarkManager::Bookmarks().empty());

    // Clearing a list that was never loaded and saving leaves an empty file too.
    BookmarkManager::Add(first);
    BookmarkManager::Save();
    BookmarkManager::Reset();
    BookmarkManager::Clear();
    BookmarkManager::Save();
    BookmarkManager::Reset();
    BookmarkManager::Add(second); // loads first
    // Had Clear and Save left the old file, the load inside Add would have brought first back
    // before second.
    EXPECT_EQ(Loaded(), std::vector{*second});
}

TEST_F(Storage, UnreadableBookmarksGiveTheEmptyListAndKeepTheReadableEntries) {
    // Taken from ToJson, so the readable entry is in the format the manager itself saves.
    const std::string good = Mark("page", 5)->ToJson();
    struct Case {
        std::string text;
        size_t entries;
    } cases[] = {
        {"", 0},
        {"   \n", 0},
        {"[", 0},
        {"{}", 0},
        {"\"bookmarks\"", 0},
        {"[]", 0},
        {"[" + good + "]", 1},
        {"[1, " + good + R"(, {"ints": {"keys": ["a"], "values": []}}, null])", 1},
        {std::string(100000, '[') + std::string(100000, ']'), 0}, // nested beyond any saved state
    };
    for (auto& c : cases) {
        folder.Write("Bookmarks.json", c.text);
        BookmarkManager::Reset();
        host::LogCapture log;
        EXPECT_NO_THROW(BookmarkManager::Load()) << c.text.substr(0, 40);
        // A file that could not be read still counts as loaded, with an empty list.
        EXPECT_TRUE(BookmarkManager::HasBeenLoaded());
        EXPECT_EQ(BookmarkManager::Bookmarks().size(), c.entries) << c.text.substr(0, 40);
    }
}

// Saving without a folder still holds the object in memory: the load returns {1, "held"} and not
// the fallback {0, ""}. Only the file is missing, which a warning reports.
TEST_F(Storage, WithoutAnAppDataFolderNothingIsStoredAndNothingThrows) {
    host::Device::SetAppDataFolder("");
    host::LogCapture log;
    PersistentStorageUtility::SaveObject("settings.json", Settings{1, "held"});
    EXPECT_EQ(PersistentStorageUtility::LoadObject("settings.json", Settings{}), (Settings{1, "held"}));
    BookmarkManager::Add(Mark("page", 1));
    EXPECT_NO_THROW(BookmarkManager::Save());
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "there is no app data folder"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("Bookmarks.json")));
}

} // namespace
