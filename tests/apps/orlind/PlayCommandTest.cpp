#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "apps/orlind/Commands.hpp"

namespace {

const std::string kSample = std::string(ORLIND_SOURCE_DIR) + "/samples/titles/lantern-walk";

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result Play(std::vector<std::string> args, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    int status = RunPlayCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(PlayCommand, OpensTheSampleTitleAndTurnsItsPagesFromAScript) {
    auto r = Play({kSample, "--script", "-"}, R"(# a short walk
expect page "Cover"
next
expect page "Meadow"
wait 2f
goto "Pond"
expect page "Pond"
previous
goto "Cover"      # still loading: left before it is entered
goto "Owl Tree"   # not loaded yet: entered once its scene is there
wait 2f
expect page "Owl Tree"
wait 0.1
dump
quit
next
)");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"(Entered page: Cover
> expect page "Cover"
> next
Entered page: Meadow
> expect page "Meadow"
> wait 2f
> goto "Pond"
Entered page: Pond
> expect page "Pond"
> previous
Entered page: Meadow
> goto "Cover"      # still loading: left before it is entered
> goto "Owl Tree"   # not loaded yet: entered once its scene is there
> wait 2f
Entered page: Owl Tree
> expect page "Owl Tree"
> wait 0.1
> dump
scene "Main"
scene "Pond" (page 2, Loaded)
scene "Owl Tree" (page 3, Loaded)
current page "Owl Tree"
  Root
    Tree
    Owl
    Moon
> quit
)");
}

TEST(PlayCommand, AFailedExpectationPrintsWhatWasFoundAndEndsWithStatusOne) {
    auto r = Play({kSample, "--script", "-"}, "goto \"Owl Tree\"\nexpect page \"Owl Tree\"\nnext\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orlind play: line 2: expect page \"Owl Tree\" failed: the page is \"Owl Tree\", which has not "
                     "been entered yet.\n");
    EXPECT_EQ(r.out, "Entered page: Cover\n> goto \"Owl Tree\"\n> expect page \"Owl Tree\"\n");

    r = Play({kSample, "--script", "-"}, "expect page \"Pond\"\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orlind play: line 1: expect page \"Pond\" failed: the page is \"Cover\".\n");

    r = Play({kSample, "--script", "-"}, "goto \"Attic\"\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orlind play: line 1: Multipage Manager: there is no page named \"Attic\" in the book's page "
                     "list.\n");
}

TEST(PlayCommand, RefusesBadCommandLinesAndScripts) {
    struct Case {
        std::vector<std::string> args;
        std::string script;
        int status;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{}, "", 2, "orlind play: the title's folder is missing\n"},
        {{kSample, "--dt", "0"}, "", 2, "orlind play: --dt needs a step in seconds above 0, not '0'\n"},
        {{kSample, "--frames", "x"}, "", 2, "orlind play: --frames needs a whole number of frames, not 'x'\n"},
        {{kSample, "--bogus"}, "", 2, "orlind play: unknown option --bogus\n"},
        {{kSample + "/Main.scene.json"}, "", 1, "is not a title folder."},
        {{std::string(ORLIND_SOURCE_DIR) + "/samples"}, "", 1, "holds no book main scene \"Main\"."},
        {{kSample, "--script", "-"}, "wait soon\n", 2, "orlind play: line 1: wait needs a time"},
        {{kSample, "--script", "-"}, "fly 3 4\n", 2, "orlind play: line 1: 'fly' is not a command of orlind play"},
        {{kSample, "--script", "-"}, "tap 3 nowhere\n", 2, "orlind play: line 1: tap needs a screen point"},
        {{kSample, "--script", "-"}, "tap \"No/Such\"\n", 1, "tap \"No/Such\" failed: no active object"},
        {{kSample, "--script", "-"}, "goto \"Pond\n", 2, "orlind play: line 1: a quote is not closed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        auto r = Play(c.args, c.script);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

TEST(PlayCommand, ExpectLogFindsALogLineSinceTheLastExpectLog) {
    // A title whose first page names a page that is not in the book.
    auto folder = std::filesystem::temp_directory_path() / ("orlind-play-expect-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kSample + "/Cover.scene.json", folder / "Cover.scene.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder / "Main.scene.json")
        << R"({"name": "Main", "objects": [{"id": 1, "name": "Book", "components": [{"id": 2,)"
        << R"( "type": "Wendle.Engine.MultipageManager", "fields": {"pageWrappers": [)"
        << R"({"index": 0, "isFirst": true, "name": "Cover", "reachablePages": ["Ghost"]}]}}]}]})";
    auto r = Play({folder.string(), "--script", "-"},
                  "expect log \"Page with name Ghost has not been added\"\nexpect log \"Ghost\"\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Entered page: Cover\n> expect log \"Page with name Ghost has not been added\"\n> expect log "
                     "\"Ghost\"\n");
    EXPECT_EQ(r.err, "orlind play: line 2: expect log \"Ghost\" failed: no log line since the last expect log "
                     "contains it; there is none.\n");

    // A failed expectation lists the lines it looked through.
    r = Play({folder.string(), "--script", "-"}, "expect log \"Pond\"\n");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orlind play: line 1: expect log \"Pond\" failed: no log line since the last expect log "
                     "contains it; they are:\n  [error] Page with name Ghost has not been added to pagesByName\n");
}

TEST(PlayCommand, AudioClipsAreLoadedFromTheTitlesFolder) {
    auto folder = std::filesystem::temp_directory_path() / "orlind-play-audio";
    std::filesystem::create_directories(folder / "Audio");
    std::filesystem::copy_file(kSample + "/Cover.scene.json", folder / "Cover.scene.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder / "Audio" / "notes.wav") << "Reading notes, not sound.";
    std::ofstream(folder / "Main.scene.json")
        << R"({"name": "Main", "objects": [{"id": 1, "name": "Book", "components": [{"id": 2,)"
        << R"( "type": "Wendle.Engine.MultipageManager", "fields": {"pageWrappers": [)"
        << R"({"index": 0, "isFirst": true, "name": "Cover", "reachablePages": []}]}}]},)"
        << R"({"id": 3, "name": "Speaker", "components": [{"id": 4, "type": "host.AudioSource",)"
        << R"( "fields": {"clip": {"asset": "Audio/notes.wav"}}}]}]})";
    auto r =
        Play({folder.string(), "--script", "-"}, "expect log \"The audio file 'Audio/notes.wav' could not be read\"\n");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(PlayCommand, WithoutAScriptItOpensTheFirstPageAndRunsTheGivenFrames) {
    auto r = Play({kSample, "--frames", "10", "--dt", "0.05"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Entered page: Cover\n");
}

} // namespace
