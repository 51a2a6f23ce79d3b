#pragma once
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace host {
class Runtime;
class InputField;
} // namespace host

// Runs a script of commands, one a line, against a runtime on its virtual clock: the lines every command of
// `orlind` shares (wait, tap, drag, scroll, type, expect log, quit), and the lines a command adds. Each line is echoed
// before it runs. A script is outside input: a malformed line is a usage error (status 2) that names the line, a failed
// expectation ends the run with status 1 and says what was found.
class ScriptRunner {
public:
    // A command's own lines: nothing when the words are not one of its lines, else the line's status.
    using Commands = std::function<std::optional<int>(const std::vector<std::string>& words, int line)>;
    static constexpr int kQuit = -1;

    ScriptRunner(std::string program, host::Runtime& runtime, std::ostream& out, std::ostream& err);

    void AddCommands(Commands commands) { commands_.push_back(std::move(commands)); }
    // The first `expect log` looks at the log lines from this entry of the history on (by default, from
    // the runner's creation).
    void SetLogMark(size_t entry) { logMark_ = entry; }
    // Runs the script of `path` ("-": `standardInput`); 0 when it ran to its end or to `quit`.
    int RunFile(const std::string& path, std::istream& standardInput);
    int Run(std::istream& script);

    // A failed line: the message, prefixed with the program and line number.
    int Fail(int line, const std::string& text, int status = 1);
    std::ostream& Err();
    std::ostream& Out() { return out_; }
    // A tap: a press and a release a frame later at one screen point, a frame each.
    void TapAt(float x, float y);

    // One line split into words; a double-quoted word may hold spaces; `#` starts a comment. False on an
    // unclosed quote.
    static bool SplitWords(const std::string& line, std::vector<std::string>& words);
    static bool ParseNumber(const std::string& text, double& out);

    // The virtual clock's step (--dt) of every command: from a tenth of a millisecond, so that a wait's
    // frames stay countable, to ten seconds.
    static constexpr double MinFrameStep = 1e-4;
    static constexpr double MaxFrameStep = 10;
    // The words of a step out of that range, for the option's error; empty when `step` is within it.
    static std::string FrameStepRefusal(double step);

private:
    int RunLine(const std::vector<std::string>& words, int line);
    int Wait(const std::vector<std::string>& words, int line);
    int Tap(const std::vector<std::string>& words, int line);
    int Drag(const std::vector<std::string>& words, int line);
    int Scroll(const std::vector<std::string>& words, int line);
    int Type(const std::vector<std::string>& words, int line);
    static constexpr const char* HiddenText = "********";
    static bool IsPasswordField(const host::InputField* field);
    static std::string EchoOf(const std::string& text);
    int ExpectLog(const std::string& text, int line);

    std::string program_;
    host::Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    std::vector<Commands> commands_;
    size_t logMark_ = 0;
};
