// `orlind play PATH`: opens a title folder or bundle straight into the book engine, without the app shell, and runs a
// script of commands against it on a virtual clock.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BookScript.hpp"
#include "Commands.hpp"
#include "DataFolder.hpp"
#include "DeviceOptions.hpp"
#include "NowOption.hpp"
#include "PlayAnalytics.hpp"
#include "PlayTouches.hpp"
#include "ScreenScript.hpp"
#include "ScriptRunner.hpp"
#include "TitleSource.hpp"
#include "animation/AnimationAssets.hpp"
#include "audio/AudioAssets.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/cameras/PinchListener.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "render/FontLibrary.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneManager.hpp"
#include "text/Text.hpp"

namespace {

using Wendle::Engine::MultipageManager;

// Printed to the error stream after the specific refusal, so the reader meets the reason first and
// the full list of options and script commands below it.
const char* kPlayUsage = R"(usage: orlind play PATH [options]
  PATH              a title folder (the book main scene "Main.scene.json" and its page scenes) or a bundle file
options:
  --script FILE     run the commands of FILE ("-": standard input), one a line
  --frames N        run N more frames after the script (or after the first page, without a script)
  --dt S            the virtual clock's step in seconds, from 0.0001 to 10 (default 1/60)
  --screen WxH      the screen's size in pixels
  --dpi N           the screen's density in dots per inch
  --device NAME     run as on phone-notch, phone or tablet (screen, density, safe area)
  --safe-area X,Y,W,H  the screen's part no notch or bar covers, in pixels from the bottom-left corner
  --language CODE   the interface language, whose narration plays (default: en)
  --now DATE        today on the host clock: YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, local time
script commands:
  wait T            let T seconds ("0.5") or frames ("3f") pass
  tap X Y, tap "PATH"  tap a screen point, or the centre of the interface object or artwork at PATH
  next, previous    turn one page on or back
  goto "NAME"       go to the page named NAME
  expect page "NAME"  the current page is NAME and has been entered
  expect log "TEXT" a log line since the last `expect log` contains TEXT
  expect event "NAME"  an analytics event NAME since the last `expect event`
  dump screen       print the interface's labels (path, rectangle, text) and buttons (path, rectangle)
  expect text "PATH" "TEXT"  the label at PATH shows TEXT as laid out (a line break: \n)
  dump              print the loaded scenes, the zoom, the active objects of the current page and the sounds playing
  tap X Y           one finger down and up at X Y (screen pixels from the bottom-left corner)
  hold X Y T        one finger down at X Y for T seconds, then up
  touch ID PHASE X Y  finger ID (0-9) down, move or up at X Y, then one frame
  drag X1 Y1 X2 Y2 T  one finger from X1 Y1 to X2 Y2 over T seconds (interface objects first, as tap)
  scroll DY         turn the mouse wheel DY steps where the last touch was (positive: towards the top)
  pinch X Y SCALE T two fingers about X Y whose distance grows by SCALE over T seconds
  shake             shake the device (3 g along x at 4 Hz) for half a second
  tilt X Y Z        hold the device so that it rests at X Y Z g (flat: 0 0 -1)
  swipe left|right|up|down  one finger across the screen that way; left turns to the next page
  quit              end the script
)";

// Holds the command line once ParsePlayOptions has accepted it; the values set here stand for
// options that were not given. Player keeps a reference to this object, so it has to outlive the
// player.
struct PlayOptions {
    std::string path;
    // Unset means no script at all, which RunScript treats as success without reading any input;
    // the run then goes straight from the first page to the extra frames.
    std::optional<std::string> script;
    long long frames = 0;
    double dt = 1.0 / 60.0;
    std::string language = "en";
    DeviceOptions device;
    std::optional<host::DateTime> now;
};

// Walks the arguments once from left to right and returns false with the reason in error at the
// first bad one, leaving options partly filled. A repeated --script, --frames, --dt, --language or
// --now keeps its last value, while a second path is refused.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current one as the option's value, whatever it looks like,
        // so "-" reaches --script unchanged. It fails only when the option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moving i here makes the loop's own increment step past the value. With "--dt 0.1
            // moon", i goes from 0 to 1 here and the loop goes on at "moon".
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--script") {
            if (!value(v))
                return false;
            options.script = v;
        } else if (a == "--frames") {
            double n;
            if (!value(v))
                return false;
            // Comparing with the floor refuses fractions such as 2.5, and NaN as well, since NaN
            // equals nothing. The limit of 1e9 lets Run later cast the count to a 32-bit int
            // without overflow.
            if (!ScriptRunner::ParseNumber(v, n) || n < 0 || n != std::floor(n) || n > 1e9) {
                error = "--frames needs a whole number of frames, not '" + host::text::Excerpt(v) + "'";
                return false;
            }
            options.frames = static_cast<long long>(n);
        } else if (a == "--dt") {
            double s;
            if (!value(v))
                return false;
            // Zero and negative steps get their own message here; the remaining bounds of the step
            // come from ScriptRunner, whose refusal is an empty string when the step is
            // acceptable.
            if (!ScriptRunner::ParseNumber(v, s) || s <= 0) {
                error = "--dt needs a step in seconds above 0, not '" + host::text::Excerpt(v) + "'";
                return false;
            }
            if (std::string refusal = ScriptRunner::FrameStepRefusal(s); !refusal.empty()) {
                error = refusal + ", not '" + host::text::Excerpt(v) + "'";
                return false;
            }
            options.dt = s;
        } else if (a == "--language") {
            if (!value(v))
                return false;
            if (!host::Localization::IsValidLanguageCode(v)) {
                error = "--language needs a language code such as en or de, not '" + host::text::Excerpt(v) + "'";
                return false;
            }
            options.language = v;
        } else if (a == "--now") {
            if (!value(v))
                return false;
            auto now = ParseNowOption(v);
            if (!now)
                return error = now.error, false;
            options.now = *now;
        } else if (a == "--screen" || a == "--dpi" || a == "--safe-area" || a == "--device") {
            if (!value(v))
                return false;
            // The four device options gather in one DeviceOptions object; each is parsed alone
            // here and the combination is checked after the loop.
            if (auto parsed = ParseDeviceOption(a, v, options.device); !parsed)
                return error = parsed.error, false;
        } else if (a.starts_with("--")) {
            // This branch stands after the known options and before the path, so a mistyped
            // "--frame" is reported instead of being opened as a title. An argument with a single
            // dash is not caught here and counts as the path.
            error = "unknown option " + host::text::Excerpt(a);
            return false;
        } else if (options.path.empty()) {
            options.path = a;
        } else {
            error = "only one title can be played, not also '" + host::text::Excerpt(a) + "'";
            return false;
        }
    }
    // An empty path doubles as the sign that none was given, so an empty argument ends here too.
    if (options.path.empty()) {
        error = "the title's folder is missing";
        return false;
    }
    // The device settings are judged together only once all arguments are read, so the result does
    // not depend on the order in which they were typed.
    auto checked = CheckDeviceOptions(options.device);
    error = checked.error;
    return checked.ok;
}

// Prints the book's requests to the app while it lives; the app would act on them.
class RequestPrinter {
public:
    // Both handlers hold a reference to out, so the stream has to outlive this object. The events
    // belong to BookSession itself and not to one run, which is why the tokens are kept for the
    // destructor.
    explicit RequestPrinter(std::ostream& out) {
        using Wendle::Engine::BookSession;
        exit_ = BookSession::ExitBookRequested.Subscribe([&out] { out << "Requested: exit title\n"; });
        hide_ = BookSession::HideTitleIntroRequested.Subscribe([&out] { out << "Requested: hide start screen\n"; });
    }
    // Without this the events would keep handlers that write to a stream which may be gone by the
    // next run.
    ~RequestPrinter() {
        Wendle::Engine::BookSession::ExitBookRequested.Unsubscribe(exit_);
        Wendle::Engine::BookSession::HideTitleIntroRequested.Unsubscribe(hide_);
    }
    // A copy would hold the same tokens and unsubscribe them a second time, so copying is ruled
    // out.
    RequestPrinter(const RequestPrinter&) = delete;
    RequestPrinter& operator=(const RequestPrinter&) = delete;

private:
    host::EventToken exit_;
    host::EventToken hide_;
};

// Carries one run from setup through Open and RunScript to the extra frames. The pointer members
// refer to locals of Run and are usable only while Run is active, so Open and RunScript cannot be
// called on their own.
class Player {
public:
    Player(const PlayOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {}

    // Returns 0 on success, 1 when the data folder or the title cannot be opened, and otherwise
    // the script's own status. Each stage runs only if the one before it returned 0, so --frames
    // adds nothing after a failed script.
    int Run(std::istream& script) {
        auto found = DataFolder::Find();
        if (!found) {
            err_ << "orlind play: " << found.error << "\n";
            return 1;
        }
        const DataFolder& data = *found;
        host::RuntimeOptions ro;
        ro.frameDelta = options_.dt;
        ro.appSceneFolder = data.Scenes();
        ro.appResourcesFolder = data.PackagedResources();
        host::Runtime runtime(ro);
        runtime_ = &runtime;
        host::FontLibrary::SetFolder(data.Fonts());
        // This has to come before the title is identified and its folders are registered, because
        // it resets the same session and asset stores that those steps fill.
        ResetBook();
        ApplyDeviceOptions(options_.device);
        ApplyNowOption(options_.now);
        PlayAnalyticsSink analytics;
        analytics_ = &analytics;
        IdentifyTitle(options_.path);
        // Created before the title is opened, so requests the book makes while loading its first
        // page are printed as well. It is destroyed before the runtime, which was declared
        // earlier.
        RequestPrinter requests(out_);
        if (OpenedTitle opened = OpenTitleSource(options_.path); !opened) {
            err_ << "orlind play: " << opened.error << "\n";
            return 1;
        }
        // A title folder's clips, animations and terms load from the folder; a bundle's from the bundle.
        std::string folder;
        // The overload with an error code makes a path that cannot be examined count as no
        // directory instead of throwing.
        if (std::error_code ec; std::filesystem::is_directory(options_.path, ec)) {
            folder = options_.path;
            host::AudioAssets::AddFolder("title", options_.path);
            host::AnimationAssets::SetTitleFolder(options_.path);
        }
        host::Localization::LoadTitleSources(folder);
        // The title is read in the interface language.
        host::Localization::SetCurrentLanguageCode(options_.language);
        // Read back from Localization, so it must follow the call that sets the current language;
        // the other way round the book would get the language that was current before.
        Wendle::Engine::BookSession::selectedLanguage = host::Localization::CurrentLanguage();
        // The end page is the app's; it is appended when the app's scenes have it.
        MultipageManager::AddBookEndPageOnLoad =
            host::SceneManager::FindScene(MultipageManager::BookEndPageName).has_value();
        // Taken after the setup and just before Open, so log lines written by the setup lie in
        // front of the mark and cannot satisfy a script's expectation.
        logMark_ = host::Log::History().size();
        // Has to exist before Open, which polls its count of page entries to learn that the first
        // page is there.
        BookScript book("orlind play", runtime, out_, err_, analytics);
        book_ = &book;

        int status = Open();
        if (status == 0)
            status = RunScript(script);
        if (status == 0)
            runtime.StepFrames(static_cast<int>(options_.frames));
        // These objects are locals that end with this function, so the members are cleared before
        // they would dangle.
        book_ = nullptr;
        analytics_ = nullptr;
        runtime_ = nullptr;
        return status;
    }

private:
    // Engine state lives in static members and shared instances and outlasts a Player, so a second
    // run in the same process would otherwise begin with the zoom, pages and sounds of the first.
    static void ResetBook() {
        Wendle::Engine::BookSession::Reset();
        // The title is open in its language, so its narration plays, as the app's title overlay has it.
        Wendle::Engine::BookSession::narrationIsAvailable = true;
        Wendle::Engine::Analytics::AnalyticsEngine::Reset();
        MultipageManager::ResetStatics();
        MultipageManager::ResetInstance();
        Wendle::Engine::PinchListener::ResetStatics();
        Wendle::Engine::AudioManager::ResetInstance();
        host::AudioAssets::Reset();
        host::AnimationAssets::Reset();
    }

    // The open title's id for its analytics events: the name of its folder (or of its bundle file).
    static void IdentifyTitle(const std::string& path) {
        // A trailing slash leaves an empty filename, so the parent is taken: "titles/moon/"
        // becomes "titles/moon" and gives "moon". A folder keeps its whole name, dots included,
        // while a file loses its last extension, so "moon.pack" also gives "moon".
        std::filesystem::path p = std::filesystem::path(path).lexically_normal();
        if (p.filename().empty())
            p = p.parent_path();
        Wendle::Engine::BookSession::activeBookId =
            std::filesystem::is_directory(p) ? p.filename().string() : p.stem().string();
    }

    // Starts loading the main scene and steps the virtual clock until a page is entered or the
    // load fails. A finished load is not enough by itself, because the script expects a current
    // page.
    int Open() {
        bool failed = false;
        std::string failure;
        auto load = host::SceneManager::LoadSceneAsync("Main");
        load->completed.Subscribe([&](host::AsyncOperation& op) {
            if (op.Failed()) {
                failed = true;
                failure = op.ErrorText();
            }
        });
        // The limit counts frames, not seconds: 600 frames are 10 virtual seconds at the default
        // step and 60 at --dt 0.1.
        bool opened = runtime_->StepUntil([&] { return failed || book_->Entries() > 0; }, 600);
        // Tested before opened, since a failed load also ends the wait by making its condition
        // true.
        if (failed) {
            err_ << "orlind play: the title could not be opened: " << failure << "\n";
            return 1;
        }
        if (!opened) {
            err_ << "orlind play: the title opened no page within 600 frames.\n";
            return 1;
        }
        return 0;
    }

    // Runs the script with the screen commands and the book's commands registered on one runner,
    // and hands its status back to Run.
    int RunScript(std::istream& defaultInput) {
        if (!options_.script)
            return 0;
        ScriptRunner runner("orlind play", *runtime_, out_, err_);
        // Passes on the mark from before Open, so the first log expectation can look back at lines
        // logged while the title was opening.
        runner.SetLogMark(logMark_);
        runner.AddCommands(ScreenScriptCommands(runner));
        runner.AddCommands(book_->Commands(runner));
        return runner.RunFile(*options_.script, defaultInput);
    }

    const PlayOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    host::Runtime* runtime_ = nullptr;
    PlayAnalyticsSink* analytics_ = nullptr;
    BookScript* book_ = nullptr;
    size_t logMark_ = 0; // the log lines of opening the title count for the first `expect log`
};

} // namespace

// Returns 2 for a refused command line, before any runtime exists; otherwise it returns what Run
// returns.
int RunPlayCommand(const std::vector<std::string>& args, std::istream& script, std::ostream& out, std::ostream& err) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayOptions(args, options, error)) {
        err << "orlind play: " << error << "\n" << kPlayUsage;
        return 2;
    }
    // Turns exceptions from the setup, the engine or the script into one error line and status 1,
    // so they do not leave the command.
    try {
        Player player(options, out, err);
        return player.Run(script);
    } catch (const std::exception& e) {
        err << "orlind play: " << e.what() << "\n";
        return 1;
    }
}
