/*
 * Picks a command by the first argument and returns its result as the exit status; with "run" or
 * no command the options go to Run. Run checks options and folders before anything is started,
 * then builds the runtime, sets device, date, network and language, and starts the app. From there
 * one of three drivers steps the frames: a script, a frame count on the virtual clock, or the wall
 * clock. They share one shutdown, which notifies listeners, logs, stops the app and settles the
 * status.
 */
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "AppScript.hpp"
#include "BackendEvents.hpp"
#include "BookScript.hpp"
#include "Commands.hpp"
#include "DataFolder.hpp"
#include "FavouriteScript.hpp"
#include "NowOption.hpp"
#include "Options.hpp"
#include "ScreenScript.hpp"
#include "TitleScript.hpp"
#include "app/startup/AppStartup.hpp"
#include "cloud/FolderBackend.hpp"
#include "device/Device.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "render/FontLibrary.hpp"
#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"
#include "web/WebRequest.hpp"

namespace {

// Printed to standard output for --help and to standard error after a bad option. The text is
// written by hand, so a change to the options or script commands has to be repeated here. In this
// raw string a closing parenthesis directly followed by a double quote would end the literal.
const char* kUsage = R"(usage: orlind [run] [options]      start the app from "Preload"
       orlind play PATH [options]    open a title folder or bundle straight into the book engine
       orlind pack FOLDER BUNDLE     pack a title's folder into a bundle file
       orlind cloud add-user --email ADDRESS | serve [--port N]
options of run:
  --frames N        stop after N frames
  --seconds S       stop after S seconds
  --dt S            run on a virtual clock with a step of S seconds (from 0.0001 to 10)
  --app-data DIR    the app data folder (preferences, caches, offline files; a relative DIR is taken from
                    the current folder at start): default $XDG_DATA_HOME/orlind, else
                    $HOME/.local/share/orlind, else .orlind in the current folder
  --cloud DIR       the local cloud back end's folder (default: the bundled samples/cloud)
  --offline         the device reports no network
  --language CODE   the device's language, taken on a first start; later starts keep the
                    language chosen before (default: en)
  --seed N          the random source's seed
  --now DATE        today on the host clock: YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, local time
  --screen WxH      the device's screen in pixels
  --dpi N           the screen's density in dots per inch
  --orientation O   portrait or landscape: how the device is held
  --device NAME     run as on phone-notch, phone or tablet: its screen, density and safe area (the options
                    above win over its values)
  --safe-area X,Y,W,H  the screen's part no notch or bar covers, in pixels from the bottom-left corner
  --script FILE     run the commands of FILE ("-": standard input) on a virtual clock (--dt, default 1/60):
                    wait T, tap X Y, tap "PATH", drag X1 Y1 X2 Y2 T, scroll DY, type "TEXT" (into the
                    tapped input field), expect screen "NAME",
                    expect log "TEXT", dump screen, expect text "PATH" "TEXT",
                    favourite "TITLE_ID", unfavourite "TITLE_ID", open "TITLE_ID", expect title "TITLE_ID"
                    (the app opened that title, by itself or by a tap), exit back|library|restart,
                    and inside an open title next, previous, goto "NAME", expect page "NAME",
                    expect event "NAME", dump and the touch lines of play; quit; then --frames or --seconds
                    run on
  --log-level L     info, warning or error
  --help            this text
)";

// A name other than "error" and "warning" gives Info, so "info" and an unknown name behave alike
// here.
host::LogLevel LevelOf(const std::string& name) {
    if (name == "error")
        return host::LogLevel::Error;
    if (name == "warning")
        return host::LogLevel::Warning;
    return host::LogLevel::Info;
}

// Returns 2 when the options, the cloud folder or the app data folder are refused, and 1 when the
// data folder is not found or the first scene failed. Otherwise the result is the script's status,
// or 0.
int Run(const std::vector<std::string>& args) {
    auto parsed = ParseRunOptions(args);
    if (!parsed) {
        std::cerr << "orlind: " << parsed.error << "\n" << kUsage;
        return 2;
    }
    // Not const, because a script run without --dt gets its step written into the options further
    // down.
    RunOptions& options = *parsed;
    auto found = DataFolder::Find();
    if (!found) {
        std::cerr << "orlind: " << found.error << "\n";
        return 1;
    }
    const DataFolder& data = *found;
    std::string cloud = options.cloud.empty() ? data.SampleCloud() : options.cloud;
    // The error_code overload makes a path that cannot be examined count as missing instead of
    // throwing.
    if (std::error_code ec; !std::filesystem::is_directory(cloud, ec)) {
        std::cerr << "orlind: the cloud folder '" << cloud << "' does not exist\n";
        return 2;
    }
    host::Log::SetEcho(true);
    host::Log::SetMinimumEchoLevel(LevelOf(options.logLevel));

    host::RuntimeOptions ro;
    auto appData = ResolveAppDataFolder(options.appData.empty() ? DefaultAppDataFolder() : options.appData);
    if (!appData) {
        std::cerr << "orlind: " << appData.error << "\n";
        return 2;
    }
    ro.appDataFolder = *appData;
    ro.appSceneFolder = data.Scenes();
    ro.appResourcesFolder = data.PackagedResources();
    ro.packagedAssetsFolder = data.PackagedAssets();
    ro.seed = options.seed;
    // Without --dt the runtime options keep their own default step.
    if (options.dt)
        ro.frameDelta = *options.dt;
    // A script needs the virtual clock, so the default step is copied back into the options. From
    // here on options.dt being set means "virtual clock": it turns on the transfer pacing and
    // serves the frame count below.
    if (options.script && !options.dt)
        options.dt = ro.frameDelta;
    // Declared outside the block so that it outlives the runtime. The app, the hook's token and
    // the runtime are destroyed at the block's end, in that order, before the status is returned.
    int status = 0;
    {
        host::Runtime runtime(ro);
        host::Device::SetAppDataFolder(ro.appDataFolder);
        host::FontLibrary::SetFolder(data.Fonts());
        EchoOpenedAddresses(std::cout);
        // Device, date and network are set ahead of app.Start(), so the start-up already runs
        // under them.
        ApplyDeviceOptions(options.device);
        ApplyNowOption(options.now);
        if (options.offline)
            host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
        // The device's language counts on a first start; after that the language chosen in the app (or on the
        // first start) is kept in the preferences and stays.
        const bool chosenBefore =
            host::Localization::IsValidLanguageCode(host::Prefs::GetString(host::Localization::CurrentLanguageKey));
        // A stored value that is not a valid language code counts as no choice, and --language is
        // taken.
        if (!chosenBefore)
            host::Localization::SetCurrentLanguageCode(options.language);
        std::string language =
            host::Localization::CurrentLanguage() + " (" + host::Localization::CurrentLanguageCode() + ")";
        // Says why --language had no effect: with --language de and a kept en, the line starts
        // with "de; the language chosen before stays: " and then names the kept language.
        if (host::Localization::CurrentLanguageCode() != options.language)
            language = options.language + "; the language chosen before stays: " + language;
        host::Log::Info("Device language: " + language + (options.offline ? ", no network." : "."));
        // On the virtual clock frames follow each other at once: each gives the running transfers (the
        // network monitor's probe, the start-up's downloads) up to 2 ms of wall time, so that they keep pace
        // with the frames rather than with the machine's load.
        host::EventToken transfersPace;
        // The token is declared outside this branch, since one local to it would be gone before
        // the first frame.
        if (options.dt)
            transfersPace = runtime.AddHook(host::FramePhase::PollIO, [] { host::WebRequest::WaitForActivity(2); });
        Orlind::App::AppStartup app({cloud});
        app.Start();
        const auto& backend = app.Backend();
        if (options.script) {
            // A script drives the virtual clock with its waits; --frames and --seconds run on after it.
            ScriptRunner runner("orlind", runtime, std::cout, std::cerr);
            runner.AddCommands(AppScriptCommands(runner));
            runner.AddCommands(ScreenScriptCommands(runner));
            runner.AddCommands(FavouriteScriptCommands(runner));
            BackendEvents events(backend);
            std::unique_ptr<TitleScript> titles;
            // The two script objects need each other: the book lines ask the titles whether a
            // title is open, and the titles take the book by reference. The lambda therefore
            // captures the still empty pointer by reference, and the next statement must fill it
            // before a command runs.
            BookScript book("orlind", runtime, std::cout, std::cerr, events, [&titles] { return titles->Closed(); });
            titles = std::make_unique<TitleScript>(runner, runtime, std::cout, book);
            runner.AddCommands(titles->Commands());
            runner.AddCommands(book.Commands(runner));
            // A failed script keeps its status, which also makes the loop below run no frames.
            if (int scriptStatus = runner.RunFile(*options.script, std::cin); scriptStatus != 0)
                status = scriptStatus;
            // With neither --frames nor --seconds the run ends with the script.
            long long frames = options.frames || options.seconds ? VirtualFrameCount(options) : 0;
            for (long long i = 0; i < frames && status == 0 && !runtime.QuitRequested(); ++i)
                runtime.Step();
        } else if (options.dt) {
            // The number of frames is fixed in advance from the options; a quit request ends the
            // loop earlier.
            long long frames = VirtualFrameCount(options);
            for (long long i = 0; i < frames && !runtime.QuitRequested(); ++i)
                runtime.Step();
        } else {
            // An option that was not given is passed as -1.
            runtime.RunWallClock(options.frames.value_or(-1), options.seconds.value_or(-1));
        }
        // The app quits: its listeners store what they keep before the last save.
        runtime.NotifyQuitting();
        host::Log::Info("Stopped after " + std::to_string(host::Clock::FrameCount()) + " frames.");
        // The request count is read from the app's own back end, so this comes before app.Stop().
        host::Log::Info(
            "Cloud storage requests over loopback: " + std::to_string(backend->HttpServer().RequestCount()) + ".");
        app.Stop();
        // This replaces a script's status too: a script that ended with 2 still gives 1 when the
        // first scene failed.
        if (app.FirstSceneFailed())
            status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // A peer that closes its end of a socket gives an error to the writer, never the end of the app.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    // The whole command line is searched before a command is chosen, so "orlind pack a --help"
    // prints the help and packs nothing.
    for (auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << kUsage << DataFolder::Describe();
            return 0;
        }
    // Each command receives the arguments after its own name. The log echo is turned on here for
    // cloud and play, while Run turns it on itself together with its level.
    if (!args.empty() && args[0] == "cloud") {
        host::Log::SetEcho(true);
        return RunCloudCommand({args.begin() + 1, args.end()}, std::cin, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "play") {
        host::Log::SetEcho(true);
        return RunPlayCommand({args.begin() + 1, args.end()}, std::cin, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "pack")
        return RunPackCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    // The word "run" is optional: "run --frames 5" and "--frames 5" reach Run as the same list. An
    // unknown first word is left in place and goes to the option parser.
    if (!args.empty() && args[0] == "run")
        args.erase(args.begin());
    return Run(args);
}
