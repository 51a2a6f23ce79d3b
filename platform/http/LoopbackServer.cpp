/*
 * Runs a small HTTP file server from one poll loop and a few worker threads. The loop owns the
 * sockets and parses requests; a whole request becomes a Job, a worker turns it into an Answer by
 * opening the file, and the loop, woken through an eventfd, sends that answer. One mutex guards
 * the stop flag and the test settings, a second one the queues between the loop and the workers.
 * Stop ends the loop before it joins the workers, because the loop is what starts them.
 */
#include "http/LoopbackServer.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "files/Files.hpp"

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace host::http {
namespace {

// The relative path that `urlPath` names, or empty when it is not a plain relative path ("..", "." and
// empty segments are refused). Whether it is a file inside the folder is checked when it is opened.
fs::path RelativePathOf(const std::string& urlPath) {
    if (urlPath.size() < 2 || urlPath[0] != '/')
        return {};
    fs::path rel;
    size_t start = 1;
    // The `<=` lets a trailing slash be seen: for "/a/" the last round starts at 3, the size,
    // finds an empty segment and refuses the path.
    while (start <= urlPath.size()) {
        size_t end = urlPath.find('/', start);
        if (end == std::string::npos)
            end = urlPath.size();
        std::string segment = urlPath.substr(start, end - start);
        // The path was percent-decoded before it came here, so "%2e%2e" is caught as ".." and
        // "%2f" has already become a separator. A null byte would cut the name short once it is
        // passed on as a C string.
        if (segment.empty() || segment == "." || segment == ".." || segment.find('\\') != std::string::npos ||
            segment.find('\0') != std::string::npos)
            return {};
        rel /= segment;
        start = end + 1;
    }
    return rel;
}

std::string ContentTypeOf(const fs::path& file) {
    static const std::map<std::string, std::string> types = {{".png", "image/png"},   {".jpg", "image/jpeg"},
                                                             {".jpeg", "image/jpeg"}, {".json", "application/json"},
                                                             {".txt", "text/plain"},  {".zip", "application/zip"}};
    // The lookup is case-sensitive: "a.PNG" is sent as application/octet-stream.
    auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

const char* ReasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        // Reached by statuses that a test override or the service prefix sets, such as 204 ("OK")
        // or 418 ("Error").
        return status < 400 ? "OK" : "Error";
    }
}

// The path of a request target ("/a%20b/c.png?x" -> "/a b/c.png"); false for a bad escape.
bool DecodeTarget(std::string_view target, std::string& path) {
    target = target.substr(0, target.find('?'));
    path.clear();
    for (size_t i = 0; i < target.size(); ++i) {
        if (target[i] != '%') {
            path += target[i];
            continue;
        }
        // Both digits must lie inside the target: in "/a%2" the '%' is at 2 and 2 + 2 reaches the
        // size 4, so it is refused, while "/%20" passes with 1 + 2 = 3.
        if (i + 2 >= target.size() || !std::isxdigit(static_cast<unsigned char>(target[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(target[i + 2])))
            return false;
        path += static_cast<char>(std::stoi(std::string(target.substr(i + 1, 2)), nullptr, 16));
        // Skips the two digits, so the decoded character is not looked at again: "%2541" becomes
        // "%41" and not "A".
        i += 2;
    }
    return true;
}

// Compares without regard to case, as HTTP header names require. The casts matter because
// std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
        v.remove_suffix(1);
    return v;
}

// What a worker found for a request: a status with a small body, or an open file to send.
struct Answer {
    int status = 500;
    std::string contentType = "text/plain";
    std::string body;
    // An owned descriptor, but Answer has no destructor to close it. Answer_ hands it to the
    // connection or closes it; TakeAnswers closes it when the connection is gone, and Stop when
    // nobody took the answer.
    int fd = -1;
    uint64_t fileSize = 0;
};

struct Job {
    // An id and not a pointer, because the loop may have closed the connection by the time a
    // worker is done.
    uint64_t connection;
    std::string path;
};

struct Connection {
    // A request moves the connection from Reading to Waiting (a worker has it or a test holds it)
    // to Writing, then back to Reading or, when it is to close, to Draining. A refused request
    // goes from Reading straight to Writing.
    enum class State { Reading, Waiting, Writing, Draining };
    uint64_t drained = 0;
    int fd = -1;
    State state = State::Reading;
    // Bytes received and not yet parsed; with pipelining this can hold the start of later requests
    // behind the current one.
    std::string in;
    // Its meaning follows the state: the end of the time to read, write or drain. The loop ignores
    // it while Waiting, so a held answer does not time out here.
    SteadyClock::time_point deadline;
    // The answer being written.
    std::string out;
    size_t outSent = 0;
    int fileFd = -1;
    off_t fileOffset = 0;
    uint64_t fileSize = 0;
    bool head = false;
    bool closeAfter = false;
    int answered = 0;

    // Erasing a connection from the map is how the loop closes it; both descriptors go with it.
    ~Connection() {
        if (fileFd >= 0)
            ::close(fileFd);
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// Shared by the loop, the workers and the caller's threads. Work calls Stopping while it holds
// jobsMutex, so the lock order is jobsMutex, then mutex: taking jobsMutex while holding mutex
// could deadlock.
struct LoopbackServer::Impl {
    fs::path root;
    std::string folder;
    int port = 0;
    int listenFd = -1;
    // An eventfd in the loop's poll set; writing to it ends the poll early.
    int wakeFd = -1;
    std::thread loop;
    std::atomic<bool> running{false};
    std::atomic<size_t> requests{0};
    std::atomic<size_t> serviceRequests{0};

    // Test overrides and the stop flag, shared by the loop, the workers and the test.
    std::mutex mutex;
    bool stopping = false;
    std::map<std::string, int> statusOverrides;
    std::set<std::string> stalled;
    std::string servicePrefix;
    int serviceStatus = 0;

    // The workers and their queues.
    std::mutex jobsMutex;
    std::condition_variable jobsReady;
    std::deque<Job> jobs;
    std::deque<std::pair<uint64_t, Answer>> answers;
    std::vector<std::thread> workers;
    std::atomic<int> workerCount{0};
    // Guarded by jobsMutex, like the queues; Dispatch reads it to decide whether to start another
    // worker.
    int idleWorkers = 0;

    // Owned by the loop thread.
    std::map<uint64_t, std::unique_ptr<Connection>> connections;
    std::vector<Job> held; // stalled by a test
    // Ids are not reused, so a late answer for a closed connection finds nothing instead of
    // reaching a newer client.
    uint64_t nextId = 1;

    ~Impl() {
        if (listenFd >= 0)
            ::close(listenFd);
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    void Wake() {
        uint64_t one = 1;
        // Several wakes before the loop reads add up to one. The result can be ignored: if the
        // counter were full, the descriptor would be readable already.
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    bool Stopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    bool UnderServicePrefix(const std::string& path) {
        std::lock_guard lock(mutex);
        return !servicePrefix.empty() && path.compare(0, servicePrefix.size(), servicePrefix) == 0;
    }

    // ---- workers ----

    Answer Handle(const std::string& path) {
        Answer a;
        {
            std::lock_guard lock(mutex);
            // The order decides who wins: stopping, then an override for the exact path, then the
            // service prefix, and only then the file system. An override for a path under the
            // prefix therefore replaces the service's status.
            if (stopping) {
                a.status = 503;
                return a;
            }
            auto it = statusOverrides.find(path);
            if (it != statusOverrides.end()) {
                a.status = it->second;
                return a;
            }
            if (!servicePrefix.empty() && path.compare(0, servicePrefix.size(), servicePrefix) == 0) {
                a.status = serviceStatus;
                return a;
            }
        }
        fs::path rel = RelativePathOf(path);
        int fd = -1;
        // Opened first and then checked, so that a folder swapped for a link in between serves nothing.
        auto status =
            rel.empty() ? files::InsideRead::Status::Missing : files::OpenInside(root.string(), rel.string(), fd);
        struct stat st {};
        if (status == files::InsideRead::Status::Read && ::fstat(fd, &st) != 0) {
            ::close(fd);
            status = files::InsideRead::Status::Unreadable;
        }
        // A file that is there but cannot be read gives 500; the remaining failures, a refused
        // path among them, all look like a missing file.
        if (status == files::InsideRead::Status::Unreadable) {
            a.status = 500;
            return a;
        }
        if (status != files::InsideRead::Status::Read) {
            a.status = 404;
            a.body = "Not Found";
            return a;
        }
        a.status = 200;
        a.contentType = ContentTypeOf(rel);
        a.fd = fd;
        // The size at this moment becomes the Content-Length. A file that grows later is sent only
        // up to it; one that shrinks makes Write give up and close the connection.
        a.fileSize = static_cast<uint64_t>(st.st_size);
        return a;
    }

    void Work() {
        std::unique_lock lock(jobsMutex);
        while (true) {
            ++idleWorkers;
            // The predicate runs with jobsMutex held, and Stop notifies under the same mutex, so
            // the stop cannot slip in between the check and the sleep.
            jobsReady.wait(lock, [&] { return !jobs.empty() || Stopping(); });
            --idleWorkers;
            // A worker leaves only when the queue is empty. Jobs still queued at a stop are taken
            // too, and Handle answers them with 503 without opening a file.
            if (jobs.empty())
                return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // The file is opened without the lock, so a slow disk does not keep the loop or the
            // other workers from the queues.
            lock.unlock();
            Answer answer = Handle(job.path);
            lock.lock();
            answers.emplace_back(job.connection, std::move(answer));
            Wake();
        }
    }

    // Called on the loop thread only, which is why `held` needs no lock of its own and why workers
    // can no longer be added once the loop has ended.
    void Dispatch(Job job) {
        {
            std::lock_guard lock(mutex);
            // Held before it is queued, so a stalled path occupies no worker. TakeAnswers passes
            // the job here again once the path is released.
            if (stalled.count(job.path) && !stopping) {
                held.push_back(std::move(job));
                return;
            }
        }
        std::lock_guard lock(jobsMutex);
        jobs.push_back(std::move(job));
        // A worker more only when none is free, up to the pool's size.
        if (idleWorkers == 0 && static_cast<int>(workers.size()) < MaxWorkers) {
            workers.emplace_back([this] { Work(); });
            ++workerCount;
        }
        jobsReady.notify_one();
    }

    // ---- the loop ----

    void Answer_(Connection& c, Answer a) {
        c.state = Connection::State::Writing;
        ++c.answered;
        // Must come before the header is built, so that the last answer allowed on the connection
        // announces the close.
        if (c.answered >= MaxRequestsPerConnection)
            c.closeAfter = true;
        // Taken before HEAD is considered, so a HEAD answer states the length that GET would send.
        uint64_t length = a.fd >= 0 ? a.fileSize : a.body.size();
        c.out = "HTTP/1.1 " + std::to_string(a.status) + " " + ReasonOf(a.status) +
                "\r\nContent-Type: " + a.contentType + "\r\nContent-Length: " + std::to_string(length) +
                (c.closeAfter ? "\r\nConnection: close" : "") + "\r\n\r\n";
        if (!c.head)
            c.out += a.body;
        c.outSent = 0;
        if (c.fileFd >= 0)
            ::close(c.fileFd);
        c.fileFd = -1;
        // Only a GET of a non-empty file needs the descriptor later; for HEAD or a file of size 0
        // it is closed at once.
        if (a.fd >= 0 && !c.head && a.fileSize > 0) {
            c.fileFd = a.fd;
            c.fileOffset = 0;
            c.fileSize = a.fileSize;
        } else if (a.fd >= 0) {
            ::close(a.fd);
        }
        c.deadline = SteadyClock::now() + WriteTimeout;
    }

    // Refuses the request with `status` and closes the connection once the answer is out.
    void Refuse(Connection& c, int status, std::string body) {
        // Drops whatever was pipelined behind the bad request. It also invalidates TryParse's
        // views into the buffer, so TryParse has to return right after a refusal.
        c.in.clear();
        c.closeAfter = true;
        // The flag may be left from an earlier HEAD on this connection, and would then leave out
        // the text.
        c.head = false;
        Answer a;
        a.status = status;
        a.body = std::move(body);
        Answer_(c, std::move(a));
    }

    // Takes the next whole request of the connection, if one has arrived.
    void TryParse(uint64_t id, Connection& c) {
        if (c.state != Connection::State::Reading)
            return;
        size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            // Read stops filling the buffer at the limit, so a full buffer without the blank line
            // can never become a whole request.
            if (c.in.size() >= MaxHeaderBytes)
                Refuse(c, 431, "The request's headers are larger than " + std::to_string(MaxHeaderBytes) + " bytes.");
            return;
        }
        if (end + 4 > MaxHeaderBytes) {
            Refuse(c, 431, "The request's headers are larger than " + std::to_string(MaxHeaderBytes) + " bytes.");
            return;
        }
        // Keeps the line break of the last header and drops the blank line, so every line in the
        // block ends in "\r\n" and the searches below always find one. For "GET /a HTTP/1.1" with
        // no headers, `end` is 15, the block has 17 bytes and the header loop starts at 17, so it
        // does not run.
        std::string_view block(c.in.data(), end + 2);
        size_t lineEnd = block.find("\r\n");
        std::string_view requestLine = block.substr(0, lineEnd);
        size_t s1 = requestLine.find(' ');
        size_t s2 = s1 == std::string_view::npos ? s1 : requestLine.find(' ', s1 + 1);
        // Exactly two spaces are accepted; a third one, as in "GET /a b HTTP/1.1", is refused.
        if (s2 == std::string_view::npos || requestLine.find(' ', s2 + 1) != std::string_view::npos) {
            Refuse(c, 400, "The request line is malformed.");
            return;
        }
        std::string_view method = requestLine.substr(0, s1);
        std::string_view target = requestLine.substr(s1 + 1, s2 - s1 - 1);
        std::string_view version = requestLine.substr(s2 + 1);
        if (version != "HTTP/1.1" && version != "HTTP/1.0") {
            Refuse(c, 400, "Only HTTP/1.0 and HTTP/1.1 are served.");
            return;
        }
        // HTTP/1.1 keeps the connection open unless told otherwise, HTTP/1.0 closes it; a
        // Connection header below can turn either around.
        bool keepAlive = version == "HTTP/1.1";
        bool body = false;
        size_t pos = lineEnd + 2;
        while (pos < block.size()) {
            size_t next = block.find("\r\n", pos);
            std::string_view line = block.substr(pos, next - pos);
            pos = next + 2;
            size_t colon = line.find(':');
            if (colon == std::string_view::npos || colon == 0) {
                Refuse(c, 400, "A header line is malformed.");
                return;
            }
            std::string_view name = line.substr(0, colon);
            std::string_view value = Trim(line.substr(colon + 1));
            if (SameName(name, "Content-Length")) {
                if (value.empty() ||
                    !std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
                    Refuse(c, 400, "The Content-Length is not a number.");
                    return;
                }
                // The digits are checked but not converted, so a very long number cannot overflow.
                // "0" or "000" announces no body and is let through.
                if (value.find_first_not_of('0') != std::string_view::npos)
                    body = true;
            } else if (SameName(name, "Transfer-Encoding")) {
                body = true;
            } else if (SameName(name, "Connection")) {
                if (SameName(value, "close"))
                    keepAlive = false;
                else if (SameName(value, "keep-alive"))
                    keepAlive = true;
            }
        }
        // Checked only after the headers, and before the body: a well-formed POST with a body gets
        // 405, not 400.
        if (method != "GET" && method != "HEAD") {
            Refuse(c, 405, "Only GET and HEAD are served.");
            return;
        }
        if (body) {
            // Never read: its framing is the client's word, and these methods carry none.
            Refuse(c, 400, "A GET or HEAD request carries no body.");
            return;
        }
        std::string path;
        if (target.empty() || target[0] != '/' || !DecodeTarget(target, path)) {
            Refuse(c, 400, "The request target is not a path.");
            return;
        }
        c.head = method == "HEAD"; // before the erase: the views point into the buffer
        // Removes this request only; a pipelined one behind it stays in the buffer until Write has
        // finished the answer.
        c.in.erase(0, end + 4);
        c.closeAfter = !keepAlive;
        c.state = Connection::State::Waiting;
        // Counted when accepted, before any answer exists, so a stalled request counts already and
        // a refused one does not.
        ++(UnderServicePrefix(path) ? serviceRequests : requests);
        Dispatch({id, std::move(path)});
    }

    // Writes what the socket takes; false when the connection is to be closed.
    bool Write(uint64_t id, Connection& c) {
        bool progressed = false;
        while (c.outSent < c.out.size()) {
            ssize_t n = ::send(c.fd, c.out.data() + c.outSent, c.out.size() - c.outSent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0)
                return false;
            c.outSent += static_cast<size_t>(n);
            progressed = true;
        }
        // The file starts only once the header is out completely. sendfile advances fileOffset
        // itself, so a later call resumes where the socket stopped; 2.5 MiB need at least three
        // calls of up to 1 MiB.
        while (c.outSent == c.out.size() && c.fileFd >= 0 && static_cast<uint64_t>(c.fileOffset) < c.fileSize) {
            size_t chunk = static_cast<size_t>(std::min<uint64_t>(c.fileSize - c.fileOffset, 1u << 20));
            ssize_t n = ::sendfile(c.fd, c.fileFd, &c.fileOffset, chunk);
            if (n < 0 && errno == EPIPE)
                TakePipeSignal();
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0)
                return false; // a file that shrank, or the client went away
            progressed = true;
        }
        // Only bytes the socket took extend the deadline, so a client that stops reading is closed
        // after WriteTimeout however large the file is.
        if (progressed)
            c.deadline = SteadyClock::now() + WriteTimeout;
        bool done = c.outSent == c.out.size() && (c.fileFd < 0 || static_cast<uint64_t>(c.fileOffset) >= c.fileSize);
        if (!done)
            return true;
        if (c.fileFd >= 0)
            ::close(c.fileFd);
        c.fileFd = -1;
        c.out.clear();
        if (c.closeAfter) {
            // The answer is out: what the client still sends is read and dropped for a moment, so that
            // closing with unread data does not reset the connection before the client read the answer.
            ::shutdown(c.fd, SHUT_WR);
            c.state = Connection::State::Draining;
            c.in.clear();
            c.deadline = SteadyClock::now() + std::chrono::seconds(1);
            return true;
        }
        c.state = Connection::State::Reading;
        c.deadline = SteadyClock::now() + ReadTimeout;
        // Needed because these bytes have left the socket already: poll would not report them, and
        // the request would sit there until the deadline.
        TryParse(id, c); // a pipelined request that waits already
        return true;
    }

    // False when the connection is to be closed.
    bool Read(uint64_t id, Connection& c) {
        char buffer[16384];
        if (c.state == Connection::State::Draining) {
            while (true) {
                ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return true;
                if (n <= 0)
                    return false;
                c.drained += static_cast<uint64_t>(n);
                // At most about 1 MiB is dropped, so a client that keeps sending cannot make use
                // of the whole drain time.
                if (c.drained > (1u << 20))
                    return false;
            }
        }
        // Reads until the socket is empty or the buffer holds MaxHeaderBytes; what is left stays
        // in the socket, so the memory per connection is bounded.
        while (c.in.size() < MaxHeaderBytes) {
            size_t room = std::min(sizeof buffer, MaxHeaderBytes - c.in.size());
            ssize_t n = ::recv(c.fd, buffer, room, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0) {
                // The client is done sending: a whole request still waiting is answered, then the
                // connection closes.
                TryParse(id, c);
                // Set after TryParse, which overwrites the flag from the request's own headers.
                c.closeAfter = true;
                // Still Reading means that no whole request was there, so nothing is left to
                // answer. Otherwise the connection lives on until its answer is out.
                return c.state != Connection::State::Reading;
            }
            c.in.append(buffer, static_cast<size_t>(n));
        }
        TryParse(id, c);
        return true;
    }

    void Accept() {
        while (true) {
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            // Normally the sign that no client is waiting any more, since the listening socket
            // does not block; other errors end the round as well.
            if (fd < 0)
                return;
            if (static_cast<int>(connections.size()) >= MaxConnections) {
                ::close(fd);
                continue;
            }
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->deadline = SteadyClock::now() + ReadTimeout;
            // The new connection is first polled in the next round, as the current poll set was
            // built without it.
            connections.emplace(nextId++, std::move(c));
        }
    }

    void TakeAnswers() {
        uint64_t count;
        // Resets the eventfd before the queue is taken. In the other order, an answer added in
        // between could lose its wake and wait for the next round.
        [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
        std::deque<std::pair<uint64_t, Answer>> ready;
        {
            std::lock_guard lock(jobsMutex);
            // Swapping keeps the lock short: the workers can add answers while these are being
            // sent.
            ready.swap(answers);
        }
        for (auto& [id, answer] : ready) {
            auto it = connections.find(id);
            if (it == connections.end()) {
                if (answer.fd >= 0)
                    ::close(answer.fd);
                continue;
            }
            Answer_(*it->second, std::move(answer));
            // Tried at once instead of waiting for the next poll; a small answer usually fits into
            // the socket's buffer and is done here.
            if (!Write(id, *it->second))
                connections.erase(it);
        }
        // Requests a test held that it released since.
        std::vector<Job> release;
        {
            std::lock_guard lock(mutex);
            for (auto it = held.begin(); it != held.end();)
                if (stopping || !stalled.count(it->path)) {
                    release.push_back(std::move(*it));
                    it = held.erase(it);
                } else {
                    ++it;
                }
        }
        for (auto& job : release)
            Dispatch(std::move(job));
    }

    // sendfile has no MSG_NOSIGNAL: to a client that went away it raises SIGPIPE, which ends a process that
    // does not ignore it. The serving thread blocks the signal, so that the write fails with EPIPE instead,
    // and takes the signal back.
    static sigset_t PipeSignal() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        return set;
    }
    static void TakePipeSignal() {
        const sigset_t set = PipeSignal();
        const timespec now{};
        while (sigtimedwait(&set, nullptr, &now) == SIGPIPE) {
        }
    }

    // Each round builds the poll set anew from the connections' states, sleeps until an event or
    // the nearest deadline, takes the workers' answers and new clients, and then serves each
    // polled connection. Connections are changed on this thread only, so they need no lock.
    void Run() {
        const sigset_t pipe = PipeSignal();
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        std::vector<pollfd> fds;
        std::vector<uint64_t> ids;
        while (!Stopping()) {
            fds.clear();
            ids.clear();
            fds.push_back({wakeFd, POLLIN, 0});
            fds.push_back({listenFd, static_cast<short>(POLLIN), 0});
            auto now = SteadyClock::now();
            auto next = now + std::chrono::seconds(1);
            for (auto& [id, c] : connections) {
                // A Waiting connection asks for no events, so pipelined bytes do not wake the loop
                // over and over; poll reports errors and hang-ups even so.
                short events = 0;
                if ((c->state == Connection::State::Reading && c->in.size() < MaxHeaderBytes) ||
                    c->state == Connection::State::Draining)
                    events = POLLIN;
                else if (c->state == Connection::State::Writing)
                    events = POLLOUT;
                fds.push_back({c->fd, events, 0});
                ids.push_back(id);
                if (c->state != Connection::State::Waiting)
                    next = std::min(next, c->deadline);
            }
            // The cast rounds down, so one millisecond is added: with 0.4 ms left the wait is 1
            // and not 0, which would spin. A deadline already past is raised to 0, since a
            // negative timeout makes poll wait without end.
            int wait = static_cast<int>(
                std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1));
            if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR)
                break;
            if (fds[0].revents & POLLIN)
                TakeAnswers();
            if (fds[1].revents & POLLIN)
                Accept();
            now = SteadyClock::now();
            for (size_t i = 0; i < ids.size(); ++i) {
                // TakeAnswers may have closed the connection since the poll, so it is looked up
                // again by its id.
                auto it = connections.find(ids[i]);
                if (it == connections.end())
                    continue;
                Connection& c = *it->second;
                bool keep = true;
                // The first two entries are the eventfd and the listening socket, so ids[i]
                // belongs to fds[i + 2].
                short revents = fds[i + 2].revents;
                if ((revents & (POLLERR | POLLNVAL)) || (c.state == Connection::State::Waiting && (revents & POLLHUP)))
                    keep = false;
                else if ((c.state == Connection::State::Reading || c.state == Connection::State::Draining) &&
                         (revents & (POLLIN | POLLHUP)))
                    keep = Read(ids[i], c);
                else if (c.state == Connection::State::Writing && (revents & (POLLOUT | POLLHUP)))
                    keep = Write(ids[i], c);
                // Reading more bytes does not move the deadline, so a client that sends one byte
                // at a time still has to finish within ReadTimeout. An idle connection with
                // nothing in its buffer is closed without an answer.
                if (keep && c.state != Connection::State::Waiting && now >= c.deadline) {
                    if (c.state == Connection::State::Reading && !c.in.empty()) {
                        // A request that did not arrive whole in time: said so, then closed.
                        Refuse(c, 408,
                               "The request did not arrive within " + std::to_string(ReadTimeout.count()) +
                                   " seconds.");
                        keep = Write(ids[i], c);
                    } else {
                        keep = false;
                    }
                }
                if (!keep)
                    connections.erase(it);
            }
        }
        // Closes the remaining clients, those whose requests are held or still with a worker
        // included.
        connections.clear();
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {}
LoopbackServer::~LoopbackServer() {
    Stop();
}

Result<> LoopbackServer::Start(const std::string& folder, int port) {
    auto fail = [](std::string why) { return Failure{std::move(why)}; };
    if (impl_->running)
        return fail("The server is running already.");
    std::error_code ec;
    // Resolves links in the folder's own path and fails when it does not exist.
    fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec))
        return fail("'" + folder + "' is not a folder.");
    // A stopped server cannot be started again: begin with a fresh one, keeping the test overrides.
    if (impl_->port != 0 || impl_->listenFd >= 0) {
        // The stop flag stays set in the old one, and the request and worker counts begin at zero
        // in the new one.
        auto fresh = std::make_unique<Impl>();
        fresh->statusOverrides = impl_->statusOverrides;
        fresh->stalled = impl_->stalled;
        fresh->servicePrefix = impl_->servicePrefix;
        fresh->serviceStatus = impl_->serviceStatus;
        impl_ = std::move(fresh);
    }
    Impl& s = *impl_;
    s.root = root;
    s.folder = folder;
    if (port < 0 || port > 65535)
        return fail("Cannot listen on 127.0.0.1:" + std::to_string(port) + ".");
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int yes = 1;
    // Lets a restart bind the same port while connections of the previous run are still in
    // TIME_WAIT.
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname overwrites `address` with the port actually bound, which is how port 0 turns
    // into a real number.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return fail("Cannot listen on 127.0.0.1:" + std::to_string(port) + ".");
    }
    // Stored before the eventfd is made, so that a failure there leaves the socket to Impl's
    // destructor; the next Start then sees it and begins with a fresh Impl.
    s.listenFd = fd;
    s.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s.wakeFd < 0)
        return fail("Cannot start the server's loop.");
    s.port = ntohs(address.sin_port);
    s.running = true;
    // The thread refers to this Impl directly. That holds because Start replaces impl_ only when
    // `running` is false, and Stop clears it after joining the threads.
    s.loop = std::thread([&s] { s.Run(); });
    return {};
}

void LoopbackServer::Stop() {
    Impl& s = *impl_;
    if (!s.running)
        return;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    // The flag is set before both wakes, so that the loop and the workers see it as soon as they
    // run.
    s.Wake();
    {
        std::lock_guard lock(s.jobsMutex);
        s.jobsReady.notify_all();
    }
    if (s.loop.joinable())
        s.loop.join();
    // Nobody listens from here on: new connections are refused, not left waiting.
    ::close(s.listenFd);
    // Marks it as closed, so the destructor does not close the number again. The eventfd stays
    // open, because the test setters may still write to it after a stop.
    s.listenFd = -1;
    for (auto& worker : s.workers)
        worker.join();
    s.workers.clear();
    // The workers may have opened files for answers that the loop did not live to take.
    for (auto& [id, answer] : s.answers)
        if (answer.fd >= 0)
            ::close(answer.fd);
    s.answers.clear();
    s.running = false;
}

bool LoopbackServer::IsRunning() const {
    return impl_->running;
}
int LoopbackServer::Port() const {
    // Keeps the last port after a stop and is 0 before the first successful start.
    return impl_->port;
}
std::string LoopbackServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}
const std::string& LoopbackServer::Folder() const {
    return impl_->folder;
}

void LoopbackServer::SetStatusOverride(const std::string& urlPath, int status) {
    // Handle looks the override up when a worker takes the job, so this also reaches requests that
    // are queued already.
    std::lock_guard lock(impl_->mutex);
    if (status == 0)
        impl_->statusOverrides.erase(urlPath);
    else
        impl_->statusOverrides[urlPath] = status;
}

void LoopbackServer::SetStalled(const std::string& urlPath, bool stalled) {
    {
        std::lock_guard lock(impl_->mutex);
        if (stalled)
            impl_->stalled.insert(urlPath);
        else
            impl_->stalled.erase(urlPath);
    }
    // The loop has to wake to look at its held jobs again, or a released one would wait for the
    // next round. Before the first start there is no eventfd to write to.
    if (impl_->wakeFd >= 0)
        impl_->Wake();
}

void LoopbackServer::ClearOverrides() {
    {
        std::lock_guard lock(impl_->mutex);
        // The service prefix and its status are not cleared here; only ServePrefix changes them.
        impl_->statusOverrides.clear();
        impl_->stalled.clear();
    }
    if (impl_->wakeFd >= 0)
        impl_->Wake();
}

void LoopbackServer::ServePrefix(const std::string& urlPrefix, int status) {
    std::lock_guard lock(impl_->mutex);
    impl_->servicePrefix = urlPrefix;
    impl_->serviceStatus = status;
}

size_t LoopbackServer::RequestCount() const {
    // Not lowered by a stop, so it can still be read afterwards.
    return impl_->requests;
}

size_t LoopbackServer::ServiceRequestCount() const {
    return impl_->serviceRequests;
}

int LoopbackServer::WorkerCount() const {
    return impl_->workerCount;
}

std::string LoopbackServer::EncodePath(std::string_view relativePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned, so that a byte above 127 gives a valid index into the digits. Each byte
    // is encoded alone: a space (0x20) gives 2 and 0, so "%20", and the two UTF-8 bytes of "é"
    // give "%C3%A9".
    for (unsigned char c : relativePath) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace host::http
