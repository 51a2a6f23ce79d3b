/*
 * Reads a script line by line and carries out each command against the running app, stopping at
 * the first one that fails. RunAppScript picks the input stream and hands it to an AppScript,
 * whose Run splits lines into words and whose Command acts on them. Waiting is what lets the app
 * advance, while the other commands act at once. The log ties them together: a favourite command
 * writes a line that a later expectation can find, and a mark in the log history keeps one line
 * from satisfying two expectations.
 */
#include "RunScript.hpp"

#include <fstream>
#include <iostream>
#include <vector>

#include "ScriptLines.hpp"
#include "app/services/favourites/Favourites.hpp"
#include "app/services/session/Session.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"

namespace {

using Orlind::App::Favourites;
using Orlind::App::Session;

// The favourite titles of the catalogue, as one log line that scripts can expect.
void LogFavourites() {
    // Without title data, or with no favourite among it, the line ends in "none"; otherwise the
    // IDs follow in catalogue order, separated by commas.
    std::string ids;
    if (auto titles = Session::TitleMetaData())
        for (auto& title : *titles)
            if (Favourites::IsFavourite(title))
                ids += (ids.empty() ? "" : ", ") + title->Id;
    host::Log::Info("Favourite titles: " + (ids.empty() ? std::string("none") : ids) + ".");
}

class AppScript {
public:
    // The mark starts at the present end of the log, so lines from before the script cannot
    // satisfy its first expectation.
    AppScript(host::Runtime& runtime, std::optional<double> dt, std::ostream& out, std::ostream& err)
        : runtime_(runtime), dt_(dt), out_(out), err_(err), logMark_(host::Log::History().size()) {}

    int Run(std::istream& input) {
        std::string line;
        int number = 0;
        while (std::getline(input, line)) {
            // Blank lines and comments are counted too, so the number in a message is the line's
            // place in the script.
            ++number;
            std::string text = Trim(line);
            if (text.empty() || text[0] == '#')
                continue;
            out_ << "> " << text << "\n";
            std::vector<std::string> words;
            if (!SplitWords(text, words))
                return Usage(number, "a quote is not closed");
            if (words.empty())
                continue;
            // Only a bare "quit" ends the script with success; with further words it goes on to
            // Command and is refused as a usage error.
            if (words[0] == "quit" && words.size() == 1)
                return 0;
            if (int status = Command(words, number); status != 0)
                return status;
        }
        return 0;
    }

private:
    int Usage(int number, const std::string& text) {
        err_ << "orlind: line " << number << ": " << text << "\n";
        return 2;
    }

    int Command(const std::vector<std::string>& words, int number) {
        const std::string& command = words[0];
        if (command == "wait" && words.size() == 2) {
            double amount;
            bool frames;
            if (!ParseWaitTime(words[1], amount, frames))
                return Usage(number, "wait needs a time, as seconds (0.5) or frames (3f), not '" + words[1] + "'");
            // With a fixed step the wait runs on the virtual clock. Otherwise it takes real time,
            // and -1 fills whichever of the two limits, frames or seconds, was not given.
            if (dt_ && frames)
                runtime_.StepFrames(static_cast<int>(amount));
            else if (dt_)
                runtime_.StepSeconds(amount);
            else
                runtime_.RunWallClock(frames ? static_cast<int64_t>(amount) : -1, frames ? -1 : amount);
            return 0;
        }
        if ((command == "favourite" || command == "unfavourite") && words.size() == 2) {
            auto title = Session::GetById(Session::TitleMetaData(), words[1]);
            if (!title) {
                // An unknown ID gives status 1 and not 2, because the line itself is well formed.
                err_ << "orlind: line " << number << ": the catalogue has no title \"" << words[1] << "\".\n";
                return 1;
            }
            Favourites::SetFavouriteStatus(title, command == "favourite");
            LogFavourites();
            return 0;
        }
        if (command == "expect" && words.size() == 3 && words[1] == "log") {
            const auto& history = host::Log::History();
            for (size_t i = logMark_; i < history.size(); ++i)
                if (history[i].text.find(words[2]) != std::string::npos) {
                    // The mark moves just past the match, so lines before it are used up as well:
                    // with the mark at 10 and a match at 12, the next search starts at 13. A
                    // failed search leaves the mark alone.
                    logMark_ = i + 1;
                    return 0;
                }
            err_ << "orlind: line " << number << ": expect log \"" << words[2]
                 << "\" failed: no log line since the last expect log contains it; "
                 << (logMark_ >= history.size() ? "there is none.\n" : "they are:\n");
            for (size_t i = logMark_; i < history.size(); ++i)
                err_ << "  [" << host::Log::LevelName(history[i].level) << "] " << history[i].text << "\n";
            return 1;
        }
        // Known commands with the wrong number of words also end here, since each branch above
        // tests the count along with the name.
        return Usage(number, "'" + command + "' is not a command of orlind run, or its arguments are wrong");
    }

    host::Runtime& runtime_;
    std::optional<double> dt_;
    std::ostream& out_;
    std::ostream& err_;
    size_t logMark_;
};

} // namespace

int RunAppScript(const std::string& path, std::istream& in, host::Runtime& runtime, std::optional<double> dt,
                 std::ostream& out, std::ostream& err) {
    // Declared outside the branch because input may point to it until Run returns.
    std::ifstream file;
    std::istream* input = &in;
    if (path != "-") {
        file.open(path);
        if (!file) {
            err << "orlind: cannot read the script '" << path << "'.\n";
            return 1;
        }
        input = &file;
    }
    return AppScript(runtime, dt, out, err).Run(*input);
}
