#include <gtest/gtest.h>

#include <filesystem>

#include "log/Log.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "runtime/Runtime.hpp"

namespace fs = std::filesystem;

namespace {

// Temporary download files that a killed run left in the app data folder (tens of MB each for a bundle) are
// removed when the next run starts on it; nothing else is touched, and a link is removed, never followed.
TEST(UnfinishedDownloads, WhatKilledTransfersLeftIsRemovedAtStartAndNothingElse) {
    cloudtest::CloudTestFolder appData, outside;
    outside.Write("kept.bin", "not the app's");
    const char* left[] = {"bundle-cache/lantern-walk/0123456789abcdef0123456789abcdef.part-Ab12Cd",
                          "titles/t1/images/cover-en.png.part-x9Y8z7", "a.part-QQQQQQ"};
    const char* kept[] = {"bundle-cache/lantern-walk/0123456789abcdef0123456789abcdef", "notes.part-12345",
                          "notes.part-1234567", "a.part-abcdef.bak", "Favorites.json"};
    for (const char* file : left)
        appData.Write(file, std::string(1000, 'b'));
    for (const char* file : kept)
        appData.Write(file, "kept");
    fs::create_symlink(outside.File("kept.bin"), appData.File("link.part-AAAAAA"));
    fs::create_directories(appData.File("folder.part-BBBBBB/inside"));

    host::LogCapture log;
    host::RuntimeOptions options;
    options.appDataFolder = appData.Path();
    host::Runtime runtime(options);

    for (const char* file : left)
        EXPECT_FALSE(fs::exists(appData.File(file))) << file;
    for (const char* file : kept)
        EXPECT_TRUE(fs::exists(appData.File(file))) << file;
    EXPECT_FALSE(fs::exists(fs::symlink_status(appData.File("link.part-AAAAAA"))));
    EXPECT_TRUE(fs::exists(outside.File("kept.bin")));
    EXPECT_TRUE(fs::is_directory(appData.File("folder.part-BBBBBB/inside")));
    EXPECT_TRUE(log.Contains("Removed 4 unfinished downloads of an earlier run")) << log.Dump();
}

} // namespace
