#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "errors/Result.hpp"

namespace host::http {

// Serves the files under one folder over HTTP/1.1 on the loopback interface (127.0.0.1), from threads of
// its own, so that downloads can be tested against real status codes. GET and HEAD only. A path that is
// not a plain relative file path inside the folder ("..", empty segments, a link out of the folder) is
// answered with 404, like a missing file. A file is checked after it is opened, so that swapping a folder
// for a link between the check and the read serves nothing from outside.
//
// Every client is outside input: one thread reads all connections without blocking, so that slow or
// silent clients hold no worker; a request's header block is bounded in size and must arrive whole
// within ReadTimeout of the connection being ready for it (else 431 or 408, and the connection closes); a
// GET or HEAD that announces a body is refused (400) and the connection closed; pipelined requests are
// answered one by one in their order. Files are answered by a small pool of workers, started as requests
// come, and sent from the open file without reading it into memory.
class LoopbackServer {
public:
    // How long a connection may take to deliver a whole request (idle time included) before it is closed.
    static constexpr std::chrono::seconds ReadTimeout{2};
    // How long an answer may go without any byte being taken by the client before the connection closes.
    static constexpr std::chrono::seconds WriteTimeout{10};
    // The largest request line and headers taken.
    static constexpr size_t MaxHeaderBytes = 16u << 10;
    // Connections held at once; one more is closed as it comes.
    static constexpr int MaxConnections = 256;
    // The workers that open files, started as requests come.
    static constexpr int MaxWorkers = 4;
    // Requests answered on one connection before it closes.
    static constexpr int MaxRequestsPerConnection = 100;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Serves `folder` on `port` (0: any free port); a failure says why it cannot.
    Result<> Start(const std::string& folder, int port = 0);
    // Stops serving and closes every connection, those with held answers (SetStalled) too. Safe to call
    // twice.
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
    // Answers every request under `urlPrefix` (as in "/service/"; empty: none) with `status` and no body: a
    // stand-in for a small web service beside the files, which only has to answer. Those requests are counted
    // apart from the files' (ServiceRequestCount). Kept across a restart, like the test overrides.
    void ServePrefix(const std::string& urlPrefix, int status);
    // Requests for files answered or being answered since Start (the service's not among them).
    size_t RequestCount() const;
    // Requests under the served prefix since Start.
    size_t ServiceRequestCount() const;
    // Workers started since Start (tests).
    int WorkerCount() const;

    // Percent-encodes a relative path ("a b/c.png" -> "a%20b/c.png"); the slashes stay.
    static std::string EncodePath(std::string_view relativePath);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace host::http
