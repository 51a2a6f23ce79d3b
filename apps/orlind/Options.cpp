/*
 * Reads the words of the run command into a RunOptions and derives the values that depend on
 * several of them or on the environment. ParseRunOptions stops at the first bad option and returns
 * its message; the device options are checked together after the loop. A repeated option takes its
 * last value. VirtualFrameCount divides by the step, relying on the parser having refused zero and
 * negative ones.
 */
#include "Options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "NowOption.hpp"
#include "ScriptRunner.hpp"
#include "localization/Localization.hpp"
#include "text/Text.hpp"

namespace {
// Leftover characters, an empty text and a number too large for T all fail. For an unsigned T a
// minus sign fails too, so --seed -1 is refused.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

std::string DefaultAppDataFolder() {
    // A variable that is set but empty is passed over, like one that is not set.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/orlind";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/orlind";
    return ".orlind";
}

host::Result<std::string> ResolveAppDataFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec || folder.empty())
        return host::Failure{"the app data folder '" + host::text::Excerpt(folder) + "' cannot be resolved" +
                             (ec ? " (" + ec.message() + ")" : std::string())};
    return absolute.lexically_normal().string();
}

host::Result<RunOptions> ParseRunOptions(const std::vector<std::string>& args) {
    RunOptions o;
    // Why the last value asked for is missing.
    std::string missing;
    // An absent value takes precedence over the option's own usage text. Callers that can fail
    // only that way therefore pass an empty string.
    auto fail = [&](const char* usage) { return host::Failure{missing.empty() ? usage : missing}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                missing = "option " + a + " needs a value";
                return false;
            }
            // Takes the next word whatever it looks like, so in "--script --offline" the file is
            // named --offline. Advancing i keeps the loop from reading it as an option; a still
            // refers to the option itself.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--frames") {
            long long n;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return fail("--frames needs a whole number of frames");
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s < 0)
                return fail("--seconds needs a number of seconds");
            o.seconds = s;
        } else if (a == "--dt") {
            double s;
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s <= 0)
                return fail("--dt needs a positive number of seconds");
            // An empty refusal means that the script runner accepts the step.
            if (std::string refusal = ScriptRunner::FrameStepRefusal(s); !refusal.empty())
                return host::Failure{refusal + ", not '" + host::text::Excerpt(v) + "'"};
            o.dt = s;
        } else if (a == "--seed") {
            unsigned long long n;
            if (!value(v) || !ParseNumber(v, n))
                return fail("--seed needs a whole number");
            o.seed = n;
        } else if (a == "--now") {
            if (!value(v))
                return fail("--now needs a date");
            auto now = ParseNowOption(v);
            if (!now)
                return host::Failure{now.error};
            o.now = *now;
        } else if (a == "--log-level") {
            if (!value(v))
                return fail("");
            if (v != "info" && v != "warning" && v != "error")
                return host::Failure{"--log-level is info, warning or error"};
            o.logLevel = v;
        } else if (IsDeviceOption(a)) {
            if (!value(v))
                return fail("");
            if (auto parsed = ParseDeviceOption(a, v, o.device); !parsed)
                return host::Failure{parsed.error};
        } else if (a == "--cloud") {
            if (!value(o.cloud))
                return fail("");
        } else if (a == "--language") {
            if (!value(v))
                return fail("");
            if (!host::Localization::IsValidLanguageCode(v))
                return host::Failure{"--language needs a language code such as en or pt-BR"};
            o.language = v;
        } else if (a == "--script") {
            if (!value(v))
                return fail("");
            o.script = v;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--app-data") {
            if (!value(o.appData))
                return fail("");
        } else {
            return host::Failure{"unknown option '" + host::text::Excerpt(a) + "'"};
        }
    }
    // Has to wait for the loop's end: --safe-area may come before the --screen or --device that
    // decides its limits.
    if (auto checked = CheckDeviceOptions(o.device); !checked)
        return host::Failure{checked.error};
    return o;
}

long long VirtualFrameCount(const RunOptions& o) {
    if (!o.dt)
        return -1;
    // Here -1 means that no count was given, so --frames 0 stays 0 and does not become 600.
    long long frames = o.frames.value_or(-1);
    // With 2 seconds at a step of 0.02 the sum is 100.5, cut to 100 frames; the added half rounds
    // to the nearest count.
    if (o.seconds) {
        // Saturates: a long run on a tiny step must not overflow the frame count.
        double bySeconds = *o.seconds / *o.dt + 0.5;
        // The limit becomes 2^63 as a double, so whatever falls below it fits the cast.
        long long n = bySeconds >= static_cast<double>(std::numeric_limits<long long>::max())
                          ? std::numeric_limits<long long>::max()
                          : static_cast<long long>(bySeconds);
        frames = frames < 0 ? n : std::min(frames, n);
    }
    return frames < 0 ? 600 : frames; // a virtual run needs an end: ten seconds at the default step
}
