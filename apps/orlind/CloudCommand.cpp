// `orlind cloud ...`: tools of the local cloud back end.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "Commands.hpp"
#include "DataFolder.hpp"
#include "cloud/UserStore.hpp"
#include "http/LoopbackServer.hpp"
#include "text/Text.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* Usage = "usage: orlind cloud add-user --email ADDRESS [--cloud DIR]\n"
                              "       orlind cloud serve [--port N] [--cloud DIR]\n"
                              "add-user reads the new user's password from standard input (one line).\n"
                              "serve serves the cloud folder's stored files over http://127.0.0.1 until interrupted.\n";

// Set by the signal handler and polled by Serve. The handler does nothing else, since very little
// may be called from inside a signal handler.
std::atomic<bool> g_interrupted{false};
extern "C" void OnInterrupt(int) {
    g_interrupted = true;
}

// Reads one line of `in`; while standard input is a terminal its echo is off, so the password is not shown.
bool ReadPassword(std::istream& in, std::ostream& err, std::string& password) {
    // Terminal handling applies only when the caller passed std::cin itself; another stream is
    // read plainly, without a prompt.
    bool terminal = &in == &std::cin && ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err << "Password: " << std::flush;
        if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        } else {
            // The settings could not be read, so `saved` holds nothing to put back; clearing the
            // flag skips the restore below.
            terminal = false;
        }
    }
    bool ok = static_cast<bool>(std::getline(in, password));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed, so the line is ended here.
        err << "\n";
    }
    // Input with CRLF line ends leaves a carriage return after getline: "abc\r" becomes "abc".
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    // An empty line still returns true, which is why AddUser tests for an empty password as well.
    return ok || !password.empty();
}

int AddUser(const std::string& email, const std::string& cloud, std::istream& in, std::ostream& out,
            std::ostream& err) {
    std::string password;
    if (!ReadPassword(in, err, password) || password.empty()) {
        err << "orlind cloud add-user: no password on standard input\n";
        return 1;
    }
    host::cloud::UserStore users((fs::path(cloud) / "users.json").string());
    // The result starts as a failure and is replaced by the store's answer or by the text of an
    // exception, so both kinds of error leave through the same check below.
    host::Result<host::cloud::User> user = host::Failure{};
    try {
        user = users.AddUser(email, password);
    } catch (const std::exception& e) {
        user = host::Failure{e.what()};
    }
    std::fill(password.begin(), password.end(), '\0');
    if (!user) {
        err << "orlind cloud add-user: " << user.error << "\n";
        return 1;
    }
    out << "Added the user " << user->email << " with the id " << user->uid << ".\n";
    return 0;
}

int Serve(int port, const std::string& cloud, std::ostream& out, std::ostream& err) {
    fs::path storage = fs::path(cloud) / "storage";
    // With an error code is_directory does not throw; a missing or unreadable folder simply gives
    // false.
    std::error_code ec;
    if (!fs::is_directory(storage, ec)) {
        err << "orlind cloud serve: '" << storage.string() << "' is not a folder\n";
        return 1;
    }
    host::http::LoopbackServer server;
    if (auto started = server.Start(storage.string(), port); !started) {
        err << "orlind cloud serve: " << started.error << "\n";
        return 1;
    }
    out << "Serving " << storage.string() << " at " << server.BaseUrl() << "/ (stop with Ctrl+C)\n" << std::flush;
    // Cleared before the handlers are installed: clearing it afterwards could lose an interrupt
    // that had just arrived, and a value left from an earlier run would end the loop at once.
    g_interrupted = false;
    auto previousInt = std::signal(SIGINT, OnInterrupt);
    auto previousTerm = std::signal(SIGTERM, OnInterrupt);
    // The flag is checked every 100 ms, so stopping can lag the signal by about that long.
    while (!g_interrupted)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The earlier handlers return before Stop, so a second Ctrl+C during the shutdown is handled
    // as it was before serving.
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    server.Stop();
    out << "Stopped.\n";
    return 0;
}

} // namespace

// Parses the arguments and runs one of the two commands. Wrong usage returns 2, a failure while
// running 1, and success or help 0. All options are read before any work starts.
int RunCloudCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    auto usageError = [&](const std::string& what) {
        err << "orlind cloud: " << what << "\n" << Usage;
        return 2;
    };
    if (args.empty())
        return usageError("a command is missing");
    if (args[0] == "--help" || args[0] == "-h") {
        out << Usage;
        return 0;
    }
    const std::string& command = args[0];
    if (command != "add-user" && command != "serve")
        return usageError("unknown command '" + host::text::Excerpt(command) + "'");

    // Empty means not given; the sample cloud of the data folder is then used.
    std::string cloud;
    std::string email;
    int port = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` past it, whatever it looks
        // like: in `--email --cloud` the address becomes "--cloud". If an option is repeated, the
        // last value wins.
        auto value = [&](std::string& target) {
            if (i + 1 >= args.size())
                return false;
            target = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            out << Usage;
            return 0;
        } else if (a == "--cloud") {
            if (!value(cloud))
                return usageError("--cloud needs a folder");
        } else if (a == "--email" && command == "add-user") {
            if (!value(email))
                return usageError("--email needs an address");
        } else if (a == "--port" && command == "serve") {
            std::string text;
            if (!value(text))
                return usageError("--port needs a number");
            char* end = nullptr;
            long n = std::strtol(text.c_str(), &end, 10);
            // "80x" fails because parsing stops at the x, "-1" and "70000" fall outside the range,
            // and a number too long for `long` is clamped by strtol and so is also above 65535.
            if (text.empty() || *end != '\0' || n < 0 || n > 65535)
                return usageError("'" + host::text::Excerpt(text) + "' is not a port number");
            port = static_cast<int>(n);
        } else if (a == "--password") {
            // Parsing ends before the next argument is read, so a password typed there is not
            // repeated in the message.
            return usageError("the password is read from standard input, never from the command line");
        } else {
            // An option of the other command also ends here, such as `serve --email`, because the
            // branches above test the command too.
            return usageError("unknown option '" + host::text::Excerpt(a) + "'");
        }
    }
    if (cloud.empty()) {
        auto data = DataFolder::Find();
        if (!data) {
            err << "orlind cloud: " << data.error << "\n";
            return 1;
        }
        cloud = data->SampleCloud();
    }
    std::error_code ec;
    if (!fs::is_directory(cloud, ec))
        return usageError("'" + cloud + "' is not a cloud folder");
    if (command == "add-user") {
        if (email.empty())
            return usageError("add-user needs --email ADDRESS");
        return AddUser(email, cloud, in, out, err);
    }
    return Serve(port, cloud, out, err);
}
