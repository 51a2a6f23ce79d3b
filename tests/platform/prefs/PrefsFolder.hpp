#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "runtime/Runtime.hpp"

// A fresh app data folder per test, with the runtime that keeps its preferences there.
class PrefsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("hosttests-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        file = (folder / "prefs.json").string();
    }
    void TearDown() override {
        runtime.reset();
        std::filesystem::remove_all(folder);
    }
    // Starts (or starts again) the runtime, which reads the folder's preferences.
    void Start() {
        runtime.reset();
        host::RuntimeOptions o;
        o.appDataFolder = folder.string();
        runtime = std::make_unique<host::Runtime>(o);
    }

    std::filesystem::path folder;
    std::string file;
    std::unique_ptr<host::Runtime> runtime;
};
