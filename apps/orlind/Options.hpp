#pragma once
#include <optional>
#include <string>
#include <vector>

#include "DeviceOptions.hpp"
#include "errors/Result.hpp"
#include "time/DateTime.hpp"

// The options of `orlind [run]`.
struct RunOptions {
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<double> dt; // a virtual clock with this step instead of the wall clock
    std::string logLevel = "info";
    std::string appData;
    std::string cloud;
    std::string language = "en"; // the device's language
    bool offline = false;        // the device reports no network
    unsigned long long seed = 12345;
    std::optional<host::DateTime> now; // today on the host clock; the system's date without it
    std::optional<std::string> script; // a file of commands, "-" for standard input
    DeviceOptions device;
};

// Parses the words after `orlind [run]`; a usage error gives its message.
host::Result<RunOptions> ParseRunOptions(const std::vector<std::string>& args);
// The frames a virtual-clock run steps: --frames, or --seconds over --dt if fewer, else 600; -1 without --dt.
long long VirtualFrameCount(const RunOptions& options);
// The default app data folder: $XDG_DATA_HOME/orlind, else $HOME/.local/share/orlind, else (neither set)
// ".orlind" in the current folder.
std::string DefaultAppDataFolder();
// The app data folder as an absolute path, resolved once at start-up: everything kept in it, the bundle
// cache's file addresses too, must name the same folder in every run; or why it cannot be resolved.
host::Result<std::string> ResolveAppDataFolder(const std::string& folder);
