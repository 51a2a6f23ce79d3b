/*
 * Feeds the preference store malformed, oversized and unencodable data and checks that the app
 * still starts and saves what it can. Prefs is used through static calls that act on the live
 * runtime, so the order matters: close the runtime, place the file, then Start to read it. A frame
 * run with Step saves changes, and another Start shows what reached the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "PrefsFolder.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "platform/json/HostileInputs.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/Runtime.hpp"
#include "json/JsonLimits.hpp"

namespace fs = std::filesystem;
using host::Prefs;

namespace {

class HostilePrefs : public PrefsFolder {
protected:
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(HostilePrefs, AHostileFileIsSetAsideAndTheAppStartsWithDefaults) {
    auto inputs = hostile::Values();
    inputs.push_back({"beyond the size limit", hostile::OfSize(host::json_limits::Prefs.maxBytes + 1), true});
    // 2^63 is one more than the largest signed 64-bit integer, so it must be refused rather than
    // wrapped to a negative number.
    inputs.push_back(
        {"2^63 as an int", R"({"values": {"volume": {"type": "int", "value": 9223372036854775808}}})", true});
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        // Closing a runtime can save, so it goes before the folder is emptied; otherwise an
        // earlier round could leave a file in the next one.
        runtime.reset();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // A whole input is the file itself; another is spliced in as the value of a float, so [1]
        // would give "value": [1].
        std::string text =
            input.whole ? input.json : R"({"values": {"volume": {"type": "float", "value": )" + input.json + "}}}";
        Write(text);
        host::LogCapture cap;
        Start();
        if (std::string(input.name) == "2^63") {
            // A float holds it.
            EXPECT_EQ(cap.Count(host::LogLevel::Warning), 0u);
            EXPECT_EQ(Prefs::GetFloat("volume"), 9223372036854775808.0f);
            continue;
        }
        ASSERT_EQ(cap.Count(host::LogLevel::Warning), 1u) << cap.Dump().substr(0, 2000);
        EXPECT_TRUE(cap.Entries()[0].text.find("is unreadable; it was kept as") != std::string::npos);
        EXPECT_EQ(host::files::ReadAll(file + ".unreadable"), text);
        EXPECT_FALSE(Prefs::HasKey("volume"));
        // A new key makes the next frame write prefs.json again, which must leave the file set
        // aside untouched.
        Prefs::SetInt("fresh", 1);
        runtime->Step();
        EXPECT_EQ(host::files::ReadAll(file + ".unreadable"), text) << "never overwritten";
    }
}

TEST_F(HostilePrefs, FiftyThousandPreferencesOpenAndSaveWhole) {
    Start();
    for (int i = 0; i < 50000; ++i)
        Prefs::SetInt("key" + std::to_string(i), i);
    runtime->Step();
    Start();
    // The default of -1 tells a lost key0 from its real value, 0.
    EXPECT_EQ(Prefs::GetInt("key0", -1), 0);
    EXPECT_EQ(Prefs::GetInt("key49999", -1), 49999);
}

TEST_F(HostilePrefs, APreferenceThatCannotBeWrittenIsLoggedOnceAndTheRestAreSaved) {
    Start();
    host::LogCapture cap;
    Prefs::SetString("name", "Ann");
    // The byte c3 opens a two-byte UTF-8 sequence, but 28 is a plain '(' and cannot continue it;
    // ff occurs nowhere in UTF-8.
    Prefs::SetString("broken", "\xc3\x28");
    Prefs::SetString("bad\xff", "text");
    runtime->Step();
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 2u) << cap.Dump();
    EXPECT_EQ(cap.Entries()[0].text,
              "The preference 'bad\\xff' is not saved: its key or text is not UTF-8. The other preferences are saved.");
    EXPECT_EQ(Prefs::GetString("broken"), "\xc3\x28") << "kept in memory";
    // Another change forces a second save, which meets the same two bad entries and must stay
    // silent about them.
    Prefs::SetInt("count", 3);
    runtime->Step();
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 2u) << "logged once";
    Start();
    EXPECT_EQ(Prefs::GetString("name"), "Ann");
    EXPECT_EQ(Prefs::GetInt("count"), 3);
    EXPECT_FALSE(Prefs::HasKey("broken"));
}

} // namespace
