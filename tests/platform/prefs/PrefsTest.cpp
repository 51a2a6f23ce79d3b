/*
 * Checks when preferences reach the disk and what a later start reads back: after a killed
 * process, a normal quit, a failed save or a damaged file. Values are set through the static Prefs
 * calls, a frame run with Step hands changes to the runtime's writer, and closing the runtime
 * saves the rest. Start closes the current runtime and opens another on the same folder, so reads
 * after it come from the file. Where the result of a write matters before the next frame, the test
 * waits on the writer first.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "PrefsFolder.hpp"
#include "files/FileWriter.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/Runtime.hpp"

namespace fs = std::filesystem;
using host::Prefs;

namespace {

class PrefsTest : public PrefsFolder {
protected:
    // A missing file reads as the text "<missing>", so a comparison fails with a readable message.
    static std::string Read(const std::string& path) { return host::files::ReadAll(path).value_or("<missing>"); }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Runs `body` in a child process that ends without any cleanup; returns its wait status.
    static int InChild(const std::function<void()>& body) {
        // The child starts with a copy of the parent's memory, test framework included. It must
        // leave through _exit or a signal, or it would go on running the remaining tests as a
        // second process.
        pid_t pid = ::fork();
        if (pid == 0) {
            // A body that returns by mistake ends with status 3, which matches neither outcome the
            // caller accepts.
            body();
            ::_exit(3); // body should not return
        }
        // Waiting here means the child's files are in their final state before the parent reads
        // them.
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

TEST_F(PrefsTest, SurvivesAProcessKilledRightAfterTheFrameInWhichAKeyWasSet) {
    struct Case {
        const char* how;
        bool sigkill;
    };
    for (const Case& c : {Case{"_exit", false}, Case{"SIGKILL", true}}) {
        // The folder is removed and not made again, so the runtime in the child also has to cope
        // with a folder that does not exist yet.
        fs::remove_all(folder);
        bool sigkill = c.sigkill;
        std::string where = folder.string();
        int status = InChild([where, sigkill] {
            host::RuntimeOptions o;
            o.appDataFolder = where;
            auto* rt = new host::Runtime(o); // never deleted: the process dies without cleanup
            rt->Step();
            Prefs::SetString("name", "Ada");
            // The smallest int is written as a subtraction because 2147483648 does not fit an int
            // before the minus sign is applied.
            Prefs::SetInt("level", -2147483647 - 1);
            Prefs::SetFloat("volume", 0.1f);
            rt->Step();
            rt->Writer().WaitAll();      // the frame's save is off the main thread: killed once it is on disk
            Prefs::SetInt("unsaved", 1); // set after the last frame: may be lost
            if (sigkill)
                ::kill(::getpid(), SIGKILL);
            ::_exit(0);
        });
        // The way the child ended is checked first: a crash before the save would otherwise look
        // like lost preferences.
        if (sigkill) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.how;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.how;
        }
        host::LogCapture cap;
        Start();
        EXPECT_EQ(Prefs::GetString("name"), "Ada") << c.how;
        EXPECT_EQ(Prefs::GetInt("level"), -2147483647 - 1) << c.how;
        EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f) << c.how;
        EXPECT_FALSE(Prefs::HasKey("unsaved")) << c.how;
        // An empty log shows that the file was read without a warning, so the kill left no
        // half-written preferences.
        EXPECT_EQ(cap.Entries().size(), 0u) << cap.Dump();
        EXPECT_FALSE(fs::exists(file + ".tmp")) << "no temporary file left behind";
        // Closing here lets the next round remove the folder and fork without a live runtime in
        // the parent.
        runtime.reset();
    }
}

TEST_F(PrefsTest, WrittenAtTheEndOfAFrameInWhichItChangedAndAtQuit) {
    Start();
    runtime->Step();
    EXPECT_FALSE(fs::exists(file)) << "nothing changed, nothing written";
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    runtime->Step();
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    Prefs::SetInt("a", 1); // the same value: no change
    EXPECT_FALSE(Prefs::HasUnsavedChanges());

    // A disable or destruction step at quit may still set a key: the close after the world saves it.
    auto& o = host::World::Current().CreateObject("Quitter");
    // OnDestroy runs while the runtime tears down its world, so this key is set later than any
    // frame could save it.
    struct SavesOnDestroy : host::Component {
        void OnDestroy() override { Prefs::SetString("last words", "bye"); }
    };
    o.AddComponent<SavesOnDestroy>();
    // No frame follows this change, so only the save at close can bring it to the disk.
    Prefs::SetInt("b", 2);
    runtime.reset();
    Start();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetInt("b"), 2) << "saved at quit";
    EXPECT_EQ(Prefs::GetString("last words"), "bye");
}

TEST_F(PrefsTest, AFailedSaveIsLoggedOnceAndTriedAgainOnTheNextChange) {
    Start();
    fs::remove_all(folder);
    // With a regular file at the folder's path, prefs.json can be neither created nor replaced,
    // whatever the user's permissions are.
    Write(folder.string(), "a file where the folder was"); // nothing can be written under it
    host::LogCapture cap;
    Prefs::SetInt("a", 1);
    runtime->Step();
    runtime->Writer().WaitAll(); // the failure is known once the writer is done
    // Two more frames without a change must neither repeat the message nor drop the unsaved state.
    runtime->StepFrames(2);
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 1u) << cap.Dump();
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    fs::remove(folder);
    fs::create_directories(folder);
    // The change to b sets off a new save of the whole store, so a, left over from the failed
    // save, is written along with it.
    Prefs::SetInt("b", 2);
    runtime->Step();
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(cap.Count(host::LogLevel::Error), 1u);
    Start();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetInt("b"), 2);
}

TEST_F(PrefsTest, TypedValuesByKey) {
    Start();
    Prefs::SetString("s", "text with \"quotes\" and ünïcode");
    Prefs::SetInt("i", 2147483647);
    // The largest finite float and, below, the smallest positive one (1e-45f rounds to about
    // 1.4e-45) must survive the trip through text exactly.
    Prefs::SetFloat("f", 3.4028235e38f);
    Prefs::SetFloat("tiny", 1e-45f);
    // Reads do not convert between types: the string under "s" gives the caller's default of 9,
    // just as a missing key would.
    EXPECT_EQ(Prefs::GetInt("s", 9), 9) << "a key of another type reads as the default";
    EXPECT_EQ(Prefs::GetString("i", "none"), "none");
    EXPECT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
    Prefs::SetInt("s", 4); // a key takes the type of its last value
    EXPECT_EQ(Prefs::GetInt("s"), 4);
    Prefs::SetString("s", "text with \"quotes\" and ünïcode");
    ASSERT_TRUE(Prefs::Save());
    runtime.reset();
    Start();
    EXPECT_EQ(Prefs::GetString("s"), "text with \"quotes\" and ünïcode");
    EXPECT_EQ(Prefs::GetInt("i"), 2147483647);
    EXPECT_EQ(Prefs::GetFloat("f"), 3.4028235e38f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), 1e-45f);
    Prefs::DeleteKey("s");
    EXPECT_FALSE(Prefs::HasKey("s"));
    EXPECT_TRUE(Prefs::HasKey("i"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("i"));
    // The frame after DeleteAll must save the empty store; without that the old file would bring
    // "f" back at the next start.
    runtime->Step();
    runtime.reset();
    Start();
    EXPECT_FALSE(Prefs::HasKey("f"));
}

TEST_F(PrefsTest, WithoutAnAppDataFolderTheyStayInMemory) {
    // A runtime with default options has no app data folder, and the fixture's own folder is not
    // passed to it.
    host::Runtime rt;
    Prefs::SetInt("a", 1);
    rt.Step();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_TRUE(Prefs::FilePath().empty());
}

TEST_F(PrefsTest, AnUnreadableFileIsKeptAsideAndTheAppStartsWithDefaults) {
    // The last two texts are well-formed JSON with a value that does not fit its type: "loud" is
    // no float, and 4294967296 is 2^32, beyond a 32-bit int. One such value sets the whole file
    // aside.
    const char* bad[] = {
        R"({"values": {"volume": {"type": "float", "val)", // truncated
        "",                                                // empty
        "not json at all",
        R"(["values"])",
        R"({"values": {"volume": {"type": "float", "value": "loud"}}})",
        R"({"values": {"count": {"type": "int", "value": 4294967296}}})",
    };
    for (const char* text : bad) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(file, text);
        host::LogCapture cap;
        Start();
        std::string aside = file + ".unreadable";
        ASSERT_EQ(cap.Count(host::LogLevel::Warning), 1u) << text << "\n" << cap.Dump();
        EXPECT_EQ(cap.Entries()[0].text, "The preferences file '" + file + "' is unreadable; it was kept as '" + aside +
                                             "' and the preferences start with their defaults.");
        EXPECT_EQ(Read(aside), text) << "kept as it was";
        EXPECT_FALSE(Prefs::HasKey("volume"));
        EXPECT_EQ(Prefs::GetFloat("volume", 0.75f), 0.75f);
        // This save creates a new prefs.json at the old path, while the damaged text stays under
        // its other name.
        Prefs::SetFloat("volume", 0.25f);
        runtime->Step();
        EXPECT_EQ(Read(aside), text) << "never overwritten";

        // A second bad file goes beside the first one.
        runtime.reset();
        // The bad text is written only after the runtime has closed, so no save at close can
        // replace it. As ".unreadable" is taken by then, this one gets the ending ".unreadable.1".
        Write(file, "{broken again");
        Start();
        EXPECT_EQ(Read(aside), text);
        EXPECT_EQ(Read(aside + ".1"), "{broken again");
        runtime.reset();
    }
}

} // namespace
