/*
 * Sends each message to one of two places: the innermost active LogCapture, or else a bounded
 * history with an optional echo to standard error. The level functions all go through Write, which
 * cuts the text and makes that choice. The settings, the history and the current capture sit in
 * one state shared by the whole process, and captures nest by remembering the one they displaced.
 */
#include "log/Log.hpp"

#include <iostream>

#include "text/Text.hpp"

namespace host {
namespace {
struct LogState {
    bool echo = false;
    LogLevel minimumEcho = LogLevel::Info;
    std::vector<LogEntry> history;
    size_t historyBytes = 0;
    bool historyFull = false;
    LogCapture* capture = nullptr;
};
LogState& State() {
    // Built on first use, so a message logged while other static objects are still being
    // initialised finds a ready state.
    static LogState state;
    return state;
}
} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // The cut copy is what captures and the history keep; the echo below prints the full text.
    LogEntry entry{level, text::Excerpt(text, MaxEntryBytes)};
    if (s.capture) {
        s.capture->entries_.push_back(entry);
        // A captured entry goes no further: neither an outer capture, the history nor the echo
        // gets it.
        return;
    }
    if (!s.historyFull) {
        // The size is checked before adding. With 8388600 bytes kept, an entry of 10 would make
        // 8388610, over the limit of 8388608, so the history closes, even to shorter entries that
        // would still fit.
        if (s.history.size() < MaxHistoryEntries && s.historyBytes + entry.text.size() <= MaxHistoryBytes) {
            s.history.push_back(entry);
            s.historyBytes += entry.text.size();
        } else {
            // The flag makes the notice appear once. The notice is added past the limits, so the
            // history can reach 100001 entries.
            s.historyFull = true;
            s.history.push_back({LogLevel::Warning, "The log history is full; later entries are not kept in it."});
        }
    }
    // Relies on LogLevel being declared in rising severity: with a minimum of Warning (1), Info
    // (0) is not echoed.
    if (s.echo && static_cast<int>(level) >= static_cast<int>(s.minimumEcho))
        std::cerr << "[" << LevelName(level) << "] " << text << "\n";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::ExceptionText(std::string_view text) {
    Write(LogLevel::Exception, text);
}
void Log::Exception(const std::exception& e, std::string_view context) {
    std::string text = context.empty() ? std::string(e.what()) : std::string(context) + ": " + e.what();
    Write(LogLevel::Exception, text);
}
void Log::SetEcho(bool toStandardError) {
    State().echo = toStandardError;
}
void Log::SetMinimumEchoLevel(LogLevel level) {
    State().minimumEcho = level;
}
const std::vector<LogEntry>& Log::History() {
    // This is the live list, so later writes and ClearHistory change what the caller sees and can
    // invalidate its iterators.
    return State().history;
}
void Log::ClearHistory() {
    auto& s = State();
    s.history.clear();
    s.historyBytes = 0;
    // Without this reset a history that had once filled up would stay closed after being emptied.
    s.historyFull = false;
}

LogCapture::LogCapture() : previous_(State().capture) {
    State().capture = this;
}
LogCapture::~LogCapture() {
    // Captures must end in the reverse order of their creation, as scoped objects do. Otherwise
    // this would bring back a pointer to a capture that is already gone.
    State().capture = previous_;
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries_)
        if (e.text.find(text) != std::string::npos)
            return true;
    return false;
}
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& e : entries_)
        if (e.level == level && e.text.find(text) != std::string::npos)
            return true;
    return false;
}
size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (auto& e : entries_)
        n += e.level == level;
    return n;
}
std::string LogCapture::Dump() const {
    std::string out;
    for (auto& e : entries_)
        out += std::string("[") + Log::LevelName(e.level) + "] " + e.text + "\n";
    return out;
}

} // namespace host
