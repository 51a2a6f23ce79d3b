#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace host::http {

// Serves the files under one folder over HTTP on the loopback interface (127.0.0.1), from threads of its
// own, so that downloads can be tested against real status codes. GET and HEAD only. A path that is not
// a plain relative file path inside the folder ("..", empty segments, a link out of the folder) is
// answered with 404, like a missing file. A file is checked after it is opened, so that swapping a folder
// for a link between the check and the read serves nothing from outside.
class LoopbackServer {
public:
    // How long a connection may stay silent (no request, or a request cut short) before it is closed.
    static constexpr std::chrono::seconds ReadTimeout{2};
    // The connections answered at once; more wait for a free worker.
    static constexpr int WorkerThreads = 64;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Serves `folder` on `port` (0: any free port). False, with the reason in `error`, when it cannot.
    bool Start(const std::string& folder, int port = 0, std::string* error = nullptr);
    // Stops serving; answers that are held (SetStalled) are released first. Safe to call twice.
    void Stop();
    bool IsRunning() const;
    int Port() const;
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;
    const std::string& Folder() const;

    // For tests: answer requests for `urlPath` (as in "/a/b.png") with `status` and no body; 0 clears.
    void SetStatusOverride(const std::string& urlPath, int status);
    // For tests: hold the answers to `urlPath` until this is cleared or the server stops, so that a
    // client's time-out can be seen.
    void SetStalled(const std::string& urlPath, bool stalled);
    void ClearOverrides();
    // Requests answered or being answered since Start.
    size_t RequestCount() const;

    // Percent-encodes a relative path ("a b/c.png" -> "a%20b/c.png"); the slashes stay.
    static std::string EncodePath(std::string_view relativePath);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace host::http
