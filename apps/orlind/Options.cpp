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
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

std::string DefaultAppDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/orlind";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/orlind";
    return ".orlind";
}

std::string ResolveAppDataFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec || folder.empty()) {
        error = "the app data folder '" + host::text::Excerpt(folder) + "' cannot be resolved" +
                (ec ? " (" + ec.message() + ")" : std::string());
        return {};
    }
    return absolute.lexically_normal().string();
}

bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--frames") {
            long long n;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return error = error.empty() ? "--frames needs a whole number of frames" : error, false;
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s < 0)
                return error = error.empty() ? "--seconds needs a number of seconds" : error, false;
            o.seconds = s;
        } else if (a == "--dt") {
            double s;
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s <= 0)
                return error = error.empty() ? "--dt needs a positive number of seconds" : error, false;
            if (std::string refusal = ScriptRunner::FrameStepRefusal(s); !refusal.empty())
                return error = refusal + ", not '" + host::text::Excerpt(v) + "'", false;
            o.dt = s;
        } else if (a == "--seed") {
            unsigned long long n;
            if (!value(v) || !ParseNumber(v, n))
                return error = error.empty() ? "--seed needs a whole number" : error, false;
            o.seed = n;
        } else if (a == "--now") {
            if (!value(v) || !ParseNowOption(v, o.now, error))
                return error = error.empty() ? "--now needs a date" : error, false;
        } else if (a == "--log-level") {
            if (!value(v))
                return false;
            if (v != "info" && v != "warning" && v != "error")
                return error = "--log-level is info, warning or error", false;
            o.logLevel = v;
        } else if (IsDeviceOption(a)) {
            if (!value(v) || !ParseDeviceOption(a, v, o.device, error))
                return false;
        } else if (a == "--cloud") {
            if (!value(o.cloud))
                return false;
        } else if (a == "--language") {
            if (!value(v))
                return false;
            if (!host::Localization::IsValidLanguageCode(v))
                return error = "--language needs a language code such as en or pt-BR", false;
            o.language = v;
        } else if (a == "--script") {
            if (!value(v))
                return false;
            o.script = v;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--app-data") {
            if (!value(o.appData))
                return false;
        } else {
            error = "unknown option '" + host::text::Excerpt(a) + "'";
            return false;
        }
    }
    return CheckDeviceOptions(o.device, error);
}

long long VirtualFrameCount(const RunOptions& o) {
    if (!o.dt)
        return -1;
    long long frames = o.frames.value_or(-1);
    if (o.seconds) {
        // Saturates: a long run on a tiny step must not overflow the frame count.
        double bySeconds = *o.seconds / *o.dt + 0.5;
        long long n = bySeconds >= static_cast<double>(std::numeric_limits<long long>::max())
                          ? std::numeric_limits<long long>::max()
                          : static_cast<long long>(bySeconds);
        frames = frames < 0 ? n : std::min(frames, n);
    }
    return frames < 0 ? 600 : frames; // a virtual run needs an end: ten seconds at the default step
}
