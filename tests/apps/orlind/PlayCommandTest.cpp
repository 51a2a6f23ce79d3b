/*
 * Drives the play command in-process with scripts and compares its exit status, its transcript and
 * its error text. The command opens the title's first page, then runs the script line by line,
 * echoing each line after "> " and printing page entries and requests as they happen. Status 0
 * means that the script ran through, 1 that the title or an expectation failed, and 2 that the
 * command line or the script was malformed. Some tests use the sample titles, while others write a
 * small title into a temporary folder to provoke one condition.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "PlayScript.hpp"
#include "files/Files.hpp"
#include "json/JsonLimits.hpp"
#include "json/JsonReader.hpp"

namespace {

using playtest::kSample;
using playtest::Play;

// Compares the full transcript, so order counts. The cover is entered before the first script
// line. The page reached by goto is entered only during a later wait, or by an expect page that
// follows next or goto with the scene already there.
TEST(PlayCommand, OpensTheSampleTitleAndTurnsItsPagesFromAScript) {
    auto r = Play({kSample, "--script", "-"}, R"(# a short walk
expect page "Cover"
next
expect page "Meadow"
wait 2f
goto "Owl Tree"
expect page "Owl Tree"
goto "Cover"      # not loaded: left before it is entered
goto "Meadow"     # loading beside the cover: entered once its scene is there
wait 4f
expect page "Meadow"
wait 4f
dump
quit
next
)");
    EXPECT_EQ(r.status, 0) << r.err;
    // The second visit to the cover leaves no "Entered page" line, since the next goto replaces it
    // first. Sounds marked "stopping" are still fading out, which is why the dump lists narration
    // of pages already left. The run ends at quit, so the final next of the script is never
    // echoed.
    EXPECT_EQ(r.out, R"(Entered page: Cover
> expect page "Cover"
> next
Entered page: Meadow
> expect page "Meadow"
> wait 2f
> goto "Owl Tree"
Entered page: Owl Tree
> expect page "Owl Tree"
> goto "Cover"      # not loaded: left before it is entered
> goto "Meadow"     # loading beside the cover: entered once its scene is there
> wait 4f
Entered page: Meadow
> expect page "Meadow"
> wait 4f
> dump
scene "Main"
scene "Meadow" (page 1, Loaded)
scene "Cover" (page 0, Loaded)
scene "Pond" (page 2, Loaded)
scene "Owl Tree" (page 3, Loaded)
current page "Meadow"
zoom 1 pan (0, 0)
  Root
    Narrator
    Music
    Grass
    Fireflies
    Signpost
sound "audio/narration/en/cover.ogg", volume 0.70, narration, stopping
sound "audio/music/lullaby.ogg", label "music", volume 0.01, not narration, stopping
sound "audio/narration/en/meadow.ogg", volume 0.77, narration, stopping
sound "audio/narration/en/owl-tree.ogg", volume 0.77, narration, stopping
sound "audio/narration/en/meadow.ogg", volume 1.00, narration
sound "audio/music/lullaby.ogg", label "music", volume 0.03, not narration
> quit
)");
}

// The trailing slash on the folder must not leave the title's id empty, as the id comes from the
// folder's name. Each expect event uses up the events up to the one it finds, so repeating the
// line counts events.
TEST(PlayCommand, TheSampleTitlesFrogLeadsToTheOwlTreeAndTheEndPageWithTheirEvents) {
    // The page events carry the title's id, the folder's name, so they pass validation.
    auto r = Play({kSample + "/", "--script", "-"}, R"(next
next
wait 3f
expect page "Book End Page"
expect event "ClosePageEvent"
expect event "OpenPageEvent"
expect event "OpenPageEvent"
expect event "OpenPageEvent"
expect event "OpenPageEvent"
expect event "OpenPageEvent"
)");
    // The failure is intended: the last line asks for one opening more than there are, which fixes
    // the number at exactly four after the close.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, R"(Entered page: Cover
> next
Entered page: Meadow
> next
> wait 3f
Entered page: Pond
Entered page: Owl Tree
Entered page: Book End Page
> expect page "Book End Page"
> expect event "ClosePageEvent"
> expect event "OpenPageEvent"
> expect event "OpenPageEvent"
> expect event "OpenPageEvent"
> expect event "OpenPageEvent"
> expect event "OpenPageEvent"
)");
    // Five pages were opened, Cover first: after the first close four openings follow, so a fifth is not found.
    EXPECT_EQ(r.err, "orlind play: line 10: expect event \"OpenPageEvent\" failed: no analytics event of that name "
                     "since the last expect event; there is none.\n");
}

// Builds a title of one page whose entry triggers two requests, and checks that they are printed.
TEST(PlayCommand, TheBooksRequestsToTheAppArePrinted) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("orlind-play-requests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The smallest book that opens: a scene named Main with a page manager that lists a single
    // first page.
    std::ofstream(folder / "Main.scene.json")
        << R"({"name": "Main", "objects": [{"id": 1, "name": "Book", "components": [{"id": 2,)"
        << R"( "type": "Wendle.Engine.MultipageManager", "fields": {"pageWrappers": [)"
        << R"({"index": 0, "isFirst": true, "name": "Door", "reachablePages": []}]}}]}]})";
    // The numbers in "ref" are ids within this scene. Entering the page fires listener 4, which
    // runs action 5 (hide the start screen), whose andThen leads to action 6 (exit the title).
    std::ofstream(folder / "Door.scene.json")
        << R"({"name": "Door", "objects": [{"id": 1, "name": "Page", "components": [{"id": 2,)"
        << R"( "type": "Wendle.Engine.Page", "fields": {"contentRoot": {"ref": 3}, "isFirstScene": true}}]},)"
        << R"({"id": 3, "name": "Root", "parent": 1, "components": [)"
        << R"({"id": 4, "type": "Wendle.Engine.EnteredPageListener", "fields": {"action": {"ref": 5}}},)"
        << R"({"id": 5, "type": "Wendle.Engine.RequestHideTitleStartScreenAction", "fields": {"andThen": {"ref": 6}}},)"
        << R"({"id": 6, "type": "Wendle.Engine.ExitTitleAction"}]}]})";
    auto r = Play({folder.string(), "--script", "-"}, "expect event \"ClosePageEvent\"\n");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(r.status, 1);
    // Both requests come before the first script line, because the page is entered while the title
    // opens.
    EXPECT_EQ(r.out, "Entered page: Door\nRequested: hide start screen\nRequested: exit title\n> expect event "
                     "\"ClosePageEvent\"\n");
    // A failed expectation lists the events since the last one found.
    EXPECT_EQ(r.err, "orlind play: line 1: expect event \"ClosePageEvent\" failed: no analytics event of that name "
                     "since the last expect event; they are:\n  OpenPageEvent\n");
}

TEST(PlayCommand, AFailedExpectationPrintsWhatWasFoundAndEndsWithStatusOne) {
    auto r = Play({kSample, "--script", "-"}, "goto \"Owl Tree\"\nexpect page \"Owl Tree\"\nnext\n");
    // The page is already the current one, yet the expectation fails: expect page wants it
    // entered, and no frame has passed since the goto to finish that.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orlind play: line 2: expect page \"Owl Tree\" failed: the page is \"Owl Tree\", which has not "
                     "been entered yet.\n");
    EXPECT_EQ(r.out, "Entered page: Cover\n> goto \"Owl Tree\"\n> expect page \"Owl Tree\"\n");

    r = Play({kSample, "--script", "-"}, "expect page \"Pond\"\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orlind play: line 1: expect page \"Pond\" failed: the page is \"Cover\".\n");

    r = Play({kSample, "--script", "-"}, "goto \"Attic\"\n");
    EXPECT_EQ(r.status, 1);
    // The text after the line number comes from the book's page manager, and the error ends the
    // run like a failed expectation.
    EXPECT_EQ(r.err, "orlind play: line 1: Multipage Manager: there is no page named \"Attic\" in the book's page "
                     "list.\n");
}

// Covers zooming by the pinch command and by raw touches, with a double tap between them that
// resets the zoom. Screen size and density are fixed so that pixel positions and distances mean
// the same on every run.
TEST(PlayCommand, APinchZoomsTheSampleTitleAndADoubleTapResetsIt) {
    auto r = Play({kSample, "--screen", "1024x768", "--dpi", "100", "--script", "-"}, R"(expect page "Cover"
pinch 768 384 2 0.25
dump
tap 512 384
tap 512 384
dump
drag 100 100 300 100 0.1
wait 1
touch 0 down 600 300
touch 1 down 700 300
touch 0 move 580 300
touch 1 move 720 300
touch 0 move 550 300
touch 1 move 750 300
touch 0 up 550 300
touch 1 up 750 300
dump
)");
    EXPECT_EQ(r.status, 0) << r.err;
    // One zoom line is printed per dump, so the three lines stand for the state after the pinch,
    // after the double tap and after the two-finger move.
    auto zoomLines = [&] {
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("zoom "))
                lines.push_back(line);
        return lines;
    }();
    // The checks below index up to 2, so a shorter list must stop the test here.
    ASSERT_EQ(zoomLines.size(), 3u) << r.out;
    // The printed zoom is the inverse of the pinch's scale: 2 gives 0.5. The pinch lies 256 pixels
    // right of the centre at 512, so the view also pans; only the first digits of that pan are
    // compared.
    EXPECT_TRUE(zoomLines[0].starts_with("zoom 0.5 pan (0.1")) << zoomLines[0];
    EXPECT_EQ(zoomLines[1], "zoom 1 pan (0, 0)");
    // A drag at the whole page pans nothing (it swipes against the cover's rubber band); two fingers moved apart
    // one phase at a time about their centre, with the book at rest, zoom to 0.5 again.
    EXPECT_TRUE(zoomLines[2].starts_with("zoom 0.5 pan (")) << zoomLines[2];
}

// Walks through the book by swipes alone. Each swipe is followed by a second of waiting so that
// the turn can finish before the page is checked. The pinch near the end blocks swiping until the
// double tap resets the zoom, after which the same swipe turns the page.
TEST(PlayCommand, SwipesTurnTheSampleTitleBothWaysButNotPastItsEndsNorWhileZoomed) {
    auto r = Play({kSample, "--screen", "1024x768", "--dpi", "100", "--script", "-"}, R"(expect page "Cover"
swipe right
wait 1
expect page "Cover"
swipe left
wait 1
expect page "Meadow"
swipe right
wait 1
expect page "Cover"
swipe left
wait 1
swipe left
wait 1
expect page "Book End Page"
swipe left
wait 1
expect page "Book End Page"
swipe right
wait 1
expect page "Owl Tree"
swipe up
wait 1
expect page "Owl Tree"
pinch 512 384 2 0.25
swipe left
wait 1
expect page "Owl Tree"
tap 512 384
tap 512 384
swipe left
wait 1
expect page "Book End Page"
)");
    EXPECT_EQ(r.status, 0) << r.err;
    // The expect page lines see only where a swipe ended up. The list of entries also shows pages
    // passed on the way, and would show a page entered twice.
    std::vector<std::string> entered;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("Entered page: "))
            entered.push_back(line.substr(14));
    // Nothing before the cover; the frog on the Pond sends the reader on to the Owl Tree and the end page;
    // nothing after the end page; a swipe upwards and a swipe on the zoomed page turn nothing.
    EXPECT_EQ(entered, (std::vector<std::string>{"Cover", "Meadow", "Cover", "Meadow", "Pond", "Owl Tree",
                                                 "Book End Page", "Owl Tree", "Book End Page"}));

    // An unknown direction is an error of the script itself, so the status is 2 and not 1.
    r = Play({kSample, "--script", "-"}, "swipe sideways\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 1: swipe needs left, right, up or down"), std::string::npos) << r.err;
}

// Goes through the ways a run can be refused, from the command line through the title to single
// script lines.
TEST(PlayCommand, RefusesBadCommandLinesAndScripts) {
    // The error field is a part of the message, not always the whole of it, so a row fixes only
    // the words that matter for its case.
    struct Case {
        std::vector<std::string> args;
        std::string script;
        int status;
        std::string error;
    };
    // A path to a file is taken for a bundle, hence the zip message for Main.scene.json, while a
    // folder is searched for its main scene. Script lines with a bad word, number or quote give 2.
    // The tap on "No/Such" gives 1, because the line is well formed and fails only when the object
    // is looked up.
    const std::vector<Case> cases = {
        {{}, "", 2, "orlind play: the title's folder is missing\n"},
        {{kSample, "--dt", "0"}, "", 2, "orlind play: --dt needs a step in seconds above 0, not '0'\n"},
        {{kSample, "--frames", "x"}, "", 2, "orlind play: --frames needs a whole number of frames, not 'x'\n"},
        {{kSample, "--bogus"}, "", 2, "orlind play: unknown option --bogus\n"},
        {{kSample, "--language", "German"}, "", 2, "orlind play: --language needs a language code such as en or de"},
        {{kSample + "/Main.scene.json"}, "", 1, "is not a valid zip archive"},
        {{std::string(ORLIND_SOURCE_DIR) + "/samples"}, "", 1, "holds no book main scene \"Main\"."},
        {{kSample, "--script", "-"}, "wait soon\n", 2, "orlind play: line 1: wait needs a time"},
        {{kSample, "--script", "-"}, "climb 3 4\n", 2, "orlind play: line 1: 'climb' is not a command of orlind play"},
        {{kSample, "--screen", "0x5"}, "", 2, "orlind play: --screen needs a size in pixels"},
        {{kSample, "--script", "-"}, "pinch 100 100 nan 1\n", 2, "line 1: 'nan' is not a number of pixels or seconds"},
        {{kSample, "--script", "-"}, "pinch 100 100 1000 1\n", 2, "line 1: pinch's SCALE must be from 0.01 to 100"},
        {{kSample, "--script", "-"}, "drag 0 0 1 1 1e5\n", 2, "line 1: the time must be from 0 to 60 seconds"},
        {{kSample, "--script", "-"}, "touch 12 down 1 1\n", 2, "line 1: touch needs a finger ID from 0 to 9"},
        {{kSample, "--script", "-"}, "touch 1 press 1 1\n", 2, "line 1: touch's PHASE is down, move or up"},
        {{kSample, "--script", "-"}, "tap 3 nowhere\n", 2, "orlind play: line 1: tap needs a screen point"},
        {{kSample, "--script", "-"}, "tap \"No/Such\"\n", 1, "tap \"No/Such\" failed: no active object"},
        {{kSample, "--script", "-"}, "goto \"Pond\n", 2, "orlind play: line 1: a quote is not closed."},
    };
    for (const Case& c : cases) {
        // Names the row by its expected message, as many rows share the same arguments.
        SCOPED_TRACE(c.error);
        auto r = Play(c.args, c.script);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

// Shows that expect log uses up what it finds, and that a failure reports the lines it searched.
TEST(PlayCommand, ExpectLogFindsALogLineSinceTheLastExpectLog) {
    // A title whose first page names a page that is not in the book.
    auto folder = std::filesystem::temp_directory_path() / ("orlind-play-expect-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Overwriting lets the test run again over files left behind by a run that was cut short.
    for (const char* file : {"Cover.scene.json", "lantern-walk.terms.json"})
        std::filesystem::copy_file(kSample + "/" + file, folder / file,
                                   std::filesystem::copy_options::overwrite_existing);
    // The cover's narration and music play on the book's audio manager.
    std::filesystem::copy(kSample + "/audio", folder / "audio",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The cover is said to reach "Ghost", but no page wrapper has that name, so the page manager
    // logs an error as the book opens. The audio manager is there for the cover's sounds.
    std::ofstream(folder / "Main.scene.json")
        << R"({"name": "Main", "objects": [{"id": 1, "name": "Book", "components": [{"id": 2,)"
        << R"( "type": "Wendle.Engine.MultipageManager", "fields": {"pageWrappers": [)"
        << R"({"index": 0, "isFirst": true, "name": "Cover", "reachablePages": ["Ghost"]}]}},)"
        << R"( {"id": 3, "type": "Wendle.Engine.AudioManager"}]}]})";
    // Both texts occur in the same log line. The first expectation uses that line up, so the
    // second has nothing left to search and must fail.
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

// Checks the number of hoots by expecting one more than the shake should cause.
TEST(PlayCommand, AShakeWakesTheOwlOfTheSampleTitleOncePerChangeOfDirection) {
    const std::string hoot = "expect log \"The owl wakes up and hoots.\"\n";
    // Held on its side the device does not shake; one shake is two waves, so four changes of direction.
    auto r = Play({kSample, "--script", "-"}, "goto \"Owl Tree\"\nwait 3f\ntilt 0 -1 0\nwait 1\nshake\n" + hoot + hoot +
                                                  hoot + hoot + "wait 1\n" + hoot);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Entered page: Cover\n> goto \"Owl Tree\"\n> wait 3f\nEntered page: Owl Tree\n> tilt 0 -1 0\n> "
                     "wait 1\n> shake\n> " +
                         hoot + "> " + hoot + "> " + hoot + "> " + hoot + "> wait 1\n> " + hoot);
    // The hoot's two calls rise above the level listener's threshold and fall below it.
    EXPECT_EQ(r.err, "orlind play: line 11: expect log \"The owl wakes up and hoots.\" failed: no log line since the "
                     "last expect log contains it; they are:\n  [info] The owl's hoot fades away.\n  [info] The owl's "
                     "hoot rings through the night.\n");

    // Each row is a script of one line and a part of its error. Besides the number of arguments
    // the range is checked: an acceleration must be a number from -16 to 16 g, which rules out nan
    // and 1e9.
    for (auto [script, error] :
         {std::pair{"shake 2\n", "line 1: shake takes no arguments"},
          std::pair{"tilt 0 0\n", "line 1: tilt needs X Y Z in g"},
          std::pair{"tilt 0 nan -1\n", "line 1: 'nan' is not an acceleration from -16 to 16 g"},
          std::pair{"tilt 0 0 1e9\n", "line 1: '1e9' is not an acceleration from -16 to 16 g"}}) {
        r = Play({kSample, "--script", "-"}, script);
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
    }
}

// Gives a title a clip that exists but cannot be decoded, and looks for the log line that names
// it.
TEST(PlayCommand, AudioClipsAreLoadedFromTheTitlesFolder) {
    auto folder = std::filesystem::temp_directory_path() / "orlind-play-audio";
    std::filesystem::create_directories(folder / "Audio");
    std::filesystem::copy_file(kSample + "/Cover.scene.json", folder / "Cover.scene.json",
                               std::filesystem::copy_options::overwrite_existing);
    // Plain text under a .wav name: the file is found, but its content is no sound.
    std::ofstream(folder / "Audio" / "notes.wav") << "Reading notes, not sound.";
    // The clip's path is relative to the title's folder, and the log is expected to name it in
    // that same form.
    std::ofstream(folder / "Main.scene.json")
        << R"({"name": "Main", "objects": [{"id": 1, "name": "Book", "components": [{"id": 2,)"
        << R"( "type": "Wendle.Engine.MultipageManager", "fields": {"pageWrappers": [)"
        << R"({"index": 0, "isFirst": true, "name": "Cover", "reachablePages": []}]}}]},)"
        << R"({"id": 3, "name": "Speaker", "components": [{"id": 4, "type": "host.AudioSource",)"
        << R"( "fields": {"clip": {"asset": "Audio/notes.wav"}}}]}]})";
    auto r =
        Play({folder.string(), "--script", "-"}, "expect log \"The audio file 'Audio/notes.wav' could not be read\"\n");
    std::filesystem::remove_all(folder);
    // An unreadable clip is only logged: the title still opens and the run ends with status 0.
    EXPECT_EQ(r.status, 0) << r.err;
}

// Ten frames of 0.05 s make half a second of play. With no script there are no echoed lines, so
// the page entry is the whole output.
TEST(PlayCommand, WithoutAScriptItOpensTheFirstPageAndRunsTheGivenFrames) {
    auto r = Play({kSample, "--frames", "10", "--dt", "0.05"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Entered page: Cover\n");
}

} // namespace

namespace {

// The sounds that one `dump` printed.
std::vector<std::string> SoundsOf(const std::string& dump) {
    // Keeps the order of the dump. Given the output of a whole run, it gathers the sounds of all
    // its dumps, one after another, which some tests below rely on.
    std::vector<std::string> sounds;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("sound ", 0) == 0)
            sounds.push_back(line);
    return sounds;
}

// Takes four dumps at chosen moments and runs the same script in both languages; only the
// narration's folder may differ.
TEST(PlayCommand, TheSampleTitlesNarrationPlaysInTheChosenLanguageAndStopsOnATurnAndTheMusicFadesAtTheEnd) {
    for (const char* code : {"en", "de"}) {
        SCOPED_TRACE(code);
        // The quote is left open, so that each check can add the file name, the closing quote and
        // the rest of the line.
        const std::string narration = std::string("sound \"audio/narration/") + code + "/";
        const std::string music = "sound \"audio/music/lullaby.ogg\", label \"music\"";
        // Steps of 0.05 s make the waits whole numbers of frames: 1.2 s is 24 and 0.6 s is 12.
        // Each wait before the first two dumps is long enough for the fades to be over, so exact
        // volumes can be expected.
        auto r = Play({kSample, "--language", code, "--dt", "0.05", "--script", "-"},
                      "wait 1.2\ndump\nnext\nwait 0.6\ndump\ngoto \"Owl Tree\"\nwait 3f\nnext\nwait 0.6\ndump\n"
                      "wait 2\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> dumps;
        // Cuts the output into one piece per dump. The search for the next echoed line starts 7
        // characters on, past "> dump" and its newline. After the last dump that search gives
        // npos, and substr then takes everything up to the end.
        for (size_t at = r.out.find("> dump\n"); at != std::string::npos; at = r.out.find("> dump\n", at + 1))
            dumps.push_back(r.out.substr(at, r.out.find("> ", at + 7) - at));
        ASSERT_EQ(dumps.size(), 4u);
        // On the cover its narration and the music, faded in.
        EXPECT_EQ(SoundsOf(dumps[0]), (std::vector<std::string>{narration + "cover.ogg\", volume 1.00, narration",
                                                                music + ", volume 0.60, not narration"}));
        // A turn stops the cover's narration (faded out by now) and starts the meadow's.
        EXPECT_EQ(SoundsOf(dumps[1]), (std::vector<std::string>{music + ", volume 0.60, not narration",
                                                                narration + "meadow.ogg\", volume 1.00, narration"}));
        // Leaving the last page fades the music out over two seconds.
        auto end = SoundsOf(dumps[2]);
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(end[0].rfind(music, 0), 0u);
        EXPECT_NE(end[0].find(", stopping"), std::string::npos);
        // Two more seconds make 2.6 s since the page was left, longer than the fade, so nothing
        // sounds any more.
        EXPECT_TRUE(SoundsOf(dumps[3]).empty());
    }
}

} // namespace

namespace {

// The introduction title, narrated as its catalogue record says: each page's line in the chosen language, and
// the library door on its last page asks to leave the title.
TEST(PlayCommand, TheIntroductionTitleIsNarratedPageByPageAndItsDoorLeavesIt) {
    const std::string intro = std::string(ORLIND_SOURCE_DIR) + "/samples/titles/content-app-introduction";
    for (const char* code : {"en", "de"}) {
        SCOPED_TRACE(code);
        // Tapping the book and swiping twice lead to the last page, where the second dump is taken
        // before the door is tapped.
        auto r = Play({intro, "--language", code, "--dt", "0.05", "--script", "-"},
                      "wait 0.5\ndump\ntap \"Page/Root/Book\"\nwait 1\nswipe left\nwait 1\nswipe left\nwait 1\n"
                      "dump\ntap \"Page/Root/Library Door\"\nwait 3f\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string narration = std::string("sound \"audio/narration/") + code + "/";
        std::vector<std::string> sounds = SoundsOf(r.out);
        // Two dumps with one sound each: the first page's line and the last page's. A third sound
        // would mean that music is playing or that an earlier line had not stopped.
        ASSERT_EQ(sounds.size(), 2u) << r.out;
        EXPECT_EQ(sounds[0], narration + "welcome.ogg\", volume 1.00, narration");
        EXPECT_EQ(sounds[1], narration + "off-you-go.ogg\", volume 1.00, narration");
        EXPECT_NE(r.out.find("Entered page: Off You Go\n"), std::string::npos);
        // The request is only printed; three frames after the tap are enough for it to appear.
        EXPECT_NE(r.out.find("Requested: exit title\n"), std::string::npos);
    }
}

// Each sample title's catalogue record says, per translation, whether the title is narrated: its first page speaks in
// just those languages.
TEST(PlayCommand, EverySampleTitleIsNarratedInTheLanguagesItsCatalogueRecordClaims) {
    const std::filesystem::path source(ORLIND_SOURCE_DIR);
    // Counts the records so that an empty folder cannot let the test pass without checking
    // anything.
    int records = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(source / "samples/cloud/documents/environments/prod/titles")) {
        // The record's file name without its extension is the title's id and also the name of its
        // folder among the sample titles.
        const std::string id = entry.path().stem().string();
        auto text = host::files::ReadAll(entry.path().string());
        ASSERT_TRUE(text) << id;
        const host::Json record = host::ReadJson(*text, host::json_limits::CloudDocument, entry.path().string());
        ++records;
        // The keys are language codes, and each translation makes its own run of the title in that
        // language.
        for (const auto& [code, translation] : record.at("translations").items()) {
            SCOPED_TRACE(id + " in " + code);
            auto r =
                Play({(source / "samples/titles" / id).string(), "--language", code, "--dt", "0.05", "--script", "-"},
                     "wait 0.5\ndump\n");
            ASSERT_EQ(r.status, 0) << r.err;
            const std::string narration = "sound \"audio/narration/" + code + "/";
            // A sound counts if its file lies in this language's folder and its line ends in ",
            // narration". Music ends in ", not narration" and a fading sound in ", stopping", so
            // neither matches.
            bool spoken = false;
            for (const std::string& sound : SoundsOf(r.out))
                spoken = spoken || (sound.starts_with(narration) && sound.ends_with(", narration"));
            // Works both ways: a claimed narration must be heard, and a language recorded without
            // one must not be spoken.
            EXPECT_EQ(spoken, translation.at("hasNarration").get<bool>()) << r.out;
        }
    }
    // Adding or removing a sample title's record means changing this number as well.
    EXPECT_EQ(records, 5);
}

// The packed bundle carries the same narration, terms and music as the folder.
TEST(PlayCommand, TheSampleBundleIsNarratedInTheChosenLanguageToo) {
    // The bundle is a file named just "1" in the sample cloud storage; play takes it in place of a
    // folder.
    const std::string bundle =
        std::string(ORLIND_SOURCE_DIR) + "/samples/cloud/storage/orlind-samples/titles/lantern-walk/assets/android/1";
    auto r = Play({bundle, "--language", "de", "--dt", "0.05", "--script", "-"}, "wait 1.2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The same two sounds and volumes as for the unpacked title after 1.2 s in German.
    EXPECT_EQ(SoundsOf(r.out), (std::vector<std::string>{
                                   "sound \"audio/narration/de/cover.ogg\", volume 1.00, narration",
                                   "sound \"audio/music/lullaby.ogg\", label \"music\", volume 0.60, not narration"}));
    // Nothing on the error stream, so the bundle also plays without a warning about a missing clip
    // or term.
    EXPECT_EQ(r.err, "");
}

} // namespace
