#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The host log. Executables echo it to standard error; tests capture it with LogCapture.
class Log {
public:
    // An entry longer than this is cut (the rest is counted, not kept), so that a quoted huge value never
    // fills memory; the history keeps entries up to a total size and count, then notes that it is full.
    static constexpr size_t MaxEntryBytes = 16 * 1024;
    static constexpr size_t MaxHistoryBytes = 8 * 1024 * 1024;
    static constexpr size_t MaxHistoryEntries = 100000;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // An exception caught at a callback boundary; context names where it happened.
    static void Exception(const std::exception& e, std::string_view context = {});
    static void ExceptionText(std::string_view text);

    static void Write(LogLevel level, std::string_view text);

    static void SetEcho(bool toStandardError);
    static void SetMinimumEchoLevel(LogLevel level);
    // The entries since start-up (or the last Clear), up to the limits above, for printing at exit.
    static const std::vector<LogEntry>& History();
    static void ClearHistory();
    static const char* LevelName(LogLevel level);
};

// Collects log entries for the lifetime of the object and keeps them off standard error.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    std::string Dump() const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries_;
    LogCapture* previous_;
};

} // namespace host
