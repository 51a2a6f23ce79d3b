#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "http/LoopbackServer.hpp"

namespace fs = std::filesystem;

namespace {

class LoopbackServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("orlind-http-" + std::to_string(::getpid()));
        fs::create_directories(root / "served" / "a");
        std::ofstream(root / "served" / "a" / "file.bin", std::ios::binary) << std::string("one\0two", 7);
        std::ofstream(root / "secret.txt") << "outside";
        fs::create_symlink(root / "secret.txt", root / "served" / "link.txt");
        fs::create_directories(root / "outside");
        std::ofstream(root / "outside" / "file.bin") << "outside";
        fs::create_directory_symlink(root / "outside", root / "served" / "out");
        fs::create_symlink(root / "served" / "a" / "file.bin", root / "served" / "alias.bin");
        ASSERT_TRUE(server.Start((root / "served").string()));
    }
    void TearDown() override {
        server.Stop();
        fs::remove_all(root);
    }
    int Connect() {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(server.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }
    // Everything the server sends until it closes the connection, waiting at most `limit`.
    static std::string ReadToClose(int fd, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
        std::string out;
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buffer[4096];
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return out;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out + "[still open]";
    }
    // Sends `request` on a fresh connection and reads the answers until the server closes it.
    std::string Exchange(const std::string& request) {
        int fd = Connect();
        size_t sent = 0;
        while (sent < request.size()) {
            ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break; // the server refused the rest
            sent += static_cast<size_t>(n);
        }
        std::string answer = ReadToClose(fd);
        ::close(fd);
        return answer;
    }
    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", server.Port());
        return client.Get(path);
    }
    fs::path root;
    host::http::LoopbackServer server;
};

TEST_F(LoopbackServerTest, ServesTheFilesOfItsFolderAndNothingElse) {
    auto ok = Get("/a/file.bin");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, std::string("one\0two", 7));
    auto alias = Get("/alias.bin");
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->status, 200) << "a link that stays inside the folder is served";

    for (const char* path : {"/a/missing.bin", "/a", "/", "/../secret.txt", "/a/../../secret.txt", "/%2e%2e/secret.txt",
                             "/a//file.bin", "/link.txt", "/out/file.bin"}) {
        SCOPED_TRACE(path);
        auto res = Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
        EXPECT_EQ(res->body.find("outside"), std::string::npos);
    }
}

TEST_F(LoopbackServerTest, TestsCanSetTheStatusOfAPath) {
    server.SetStatusOverride("/a/file.bin", 500);
    auto res = Get("/a/file.bin");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    EXPECT_TRUE(res->body.empty());
    server.SetStatusOverride("/a/file.bin", 0);
    EXPECT_EQ(Get("/a/file.bin")->status, 200);
    EXPECT_GE(server.RequestCount(), 2u);
    EXPECT_EQ(host::http::LoopbackServer::EncodePath("a b/ü.png"), "a%20b/%C3%BC.png");
}

// A folder swapped for a link out of the served folder, again and again while it is requested, never
// serves the file outside: the file is checked after it is opened, not before.
TEST_F(LoopbackServerTest, AFolderSwappedForALinkNeverServesAFileOutside) {
    fs::create_directories(root / "served" / "d");
    std::ofstream(root / "served" / "d" / "file.bin") << "inside";
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        std::error_code ec;
        while (!done) {
            fs::rename(root / "served" / "d", root / "served" / "d.real", ec);
            fs::create_directory_symlink(root / "outside", root / "served" / "d", ec);
            fs::remove(root / "served" / "d", ec);
            fs::rename(root / "served" / "d.real", root / "served" / "d", ec);
        }
    });
    httplib::Client client("127.0.0.1", server.Port());
    int served = 0, leaked = 0;
    for (int i = 0; i < 1000; ++i) {
        auto res = client.Get("/d/file.bin");
        if (res && res->status == 200)
            ++served;
        if (res && res->body.find("outside") != std::string::npos)
            ++leaked;
    }
    done = true;
    swapper.join();
    EXPECT_EQ(leaked, 0);
    EXPECT_GT(served, 0) << "the file inside is served while the folder is in place";
}

// Connections that send nothing, or a request cut short, hold a worker only until the read time-out, and
// the other clients are answered meanwhile: after each such connection a real request still answers
// at once (which also lets the server accept the silent ones one by one).
TEST_F(LoopbackServerTest, IdleAndHalfSentConnectionsDoNotStallOtherClients) {
    const std::string half = "GET /a/file.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::vector<int> sockets;
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockets.push_back(fd);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(server.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (i % 2 == 1) { // every other one sends headers that never end
            ASSERT_EQ(::send(fd, half.data(), half.size(), MSG_NOSIGNAL), static_cast<ssize_t>(half.size()));
        }

        auto start = std::chrono::steady_clock::now();
        httplib::Client client("127.0.0.1", server.Port());
        client.set_read_timeout(std::chrono::seconds(30));
        auto res = client.Get("/a/file.bin");
        auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        ASSERT_LT(took, host::http::LoopbackServer::ReadTimeout) << "the silent clients made it wait";
    }
    for (int fd : sockets)
        ::close(fd);
}

// Hostile requests: each gets its own refusal and the connection closes, never reading a body or more
// header than the limit; pipelined requests are answered one by one in their order.
TEST_F(LoopbackServerTest, HostileRequestsAreRefusedAndPipelinedOnesAnsweredInOrder) {
    std::ofstream(root / "served" / "b.txt") << "bee";
    const std::string get = "GET /a/file.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::string manyLines = get;
    for (int i = 0; i < 2000; ++i)
        manyLines += "X-" + std::to_string(i) + ": v\r\n";
    struct Case {
        const char* name;
        std::string request;
        std::string answer; // the answers' start lines and bodies, in order
    } cases[] = {
        {"one long header", get + "X-Long: " + std::string(20000, 'a') + "\r\n\r\n",
         "HTTP/1.1 431|The request's headers are larger than 16384 bytes."},
        {"many header lines", manyLines + "\r\n", "HTTP/1.1 431|The request's headers are larger than 16384 bytes."},
        {"a GET with a body", get + "Content-Length: 5\r\n\r\nhello",
         "HTTP/1.1 400|A GET or HEAD request carries no body."},
        {"a HEAD with a chunked body",
         "HEAD /b.txt HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "HTTP/1.1 400|A GET or HEAD request carries no body."},
        {"a bad length", get + "Content-Length: -1\r\n\r\n", "HTTP/1.1 400|The Content-Length is not a number."},
        {"a POST", "POST /b.txt HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc",
         "HTTP/1.1 405|Only GET and HEAD are served."},
        {"no request line", "hello\r\n\r\n", "HTTP/1.1 400|The request line is malformed."},
        {"another protocol", "GET /b.txt SPDY/3\r\n\r\n", "HTTP/1.1 400|Only HTTP/1.0 and HTTP/1.1 are served."},
        {"pipelined",
         "GET /b.txt HTTP/1.1\r\n\r\nGET /missing HTTP/1.1\r\n\r\nHEAD /b.txt HTTP/1.1\r\n\r\n"
         "GET /b.txt HTTP/1.1\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 200|bee|HTTP/1.1 404|Not Found|HTTP/1.1 200||HTTP/1.1 200|bee"},
        {"HTTP/1.0 closes after one", "GET /b.txt HTTP/1.0\r\n\r\nGET /b.txt HTTP/1.0\r\n\r\n", "HTTP/1.1 200|bee"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string raw = Exchange(c.request);
        // Each answer as its start line and its body, the server having closed the connection after the last.
        EXPECT_EQ(raw.find("[still open]"), std::string::npos);
        std::string summary;
        size_t at = 0;
        while (at < raw.size()) {
            size_t headEnd = raw.find("\r\n\r\n", at);
            ASSERT_NE(headEnd, std::string::npos) << raw;
            std::string head = raw.substr(at, headEnd - at);
            size_t lengthAt = head.find("Content-Length: ");
            ASSERT_NE(lengthAt, std::string::npos) << head;
            size_t length = std::stoul(head.substr(lengthAt + 16));
            // An answer to HEAD announces its length but sends no body: the next answer follows at once.
            if (raw.compare(headEnd + 4, 9, "HTTP/1.1 ") == 0)
                length = 0;
            summary += (summary.empty() ? "" : "|") + head.substr(0, 12) + "|" + raw.substr(headEnd + 4, length);
            at = headEnd + 4 + length;
        }
        EXPECT_EQ(summary, c.answer);
    }
    auto after = Get("/b.txt");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->body, "bee") << "the server goes on";
}

// Clients that trickle a header byte every 100 ms hold no worker and make nobody wait: a good request
// is answered at once meanwhile, and each trickling one is closed once the whole request has not
// arrived in the read time-out, though bytes keep coming.
TEST_F(LoopbackServerTest, TricklingClientsAreCutAtTheWholeRequestTimeOut) {
    EXPECT_EQ(server.WorkerCount(), 0) << "no worker before a request";
    std::vector<int> slow;
    for (int i = 0; i < 70; ++i)
        slow.push_back(Connect());
    const std::string header = "GET /a/file.bin HTTP/1.1\r\nX-Slow: ";
    auto start = std::chrono::steady_clock::now();
    std::vector<bool> open(slow.size(), true);
    bool answeredAtOnce = false;
    for (size_t tick = 0; std::chrono::steady_clock::now() - start <
                          host::http::LoopbackServer::ReadTimeout + std::chrono::milliseconds(800);
         ++tick) {
        for (size_t i = 0; i < slow.size(); ++i)
            if (open[i] && ::send(slow[i], tick < header.size() ? &header[tick] : "a", 1, MSG_NOSIGNAL) != 1)
                open[i] = false;
        if (tick == 3) {
            auto before = std::chrono::steady_clock::now();
            auto res = Get("/a/file.bin");
            answeredAtOnce =
                res && res->status == 200 && std::chrono::steady_clock::now() - before < std::chrono::milliseconds(500);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(answeredAtOnce);
    for (int fd : slow) {
        std::string answer = ReadToClose(fd, std::chrono::milliseconds(500));
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 408") << answer;
        ::close(fd);
    }
    EXPECT_GE(server.WorkerCount(), 1);
    EXPECT_LE(server.WorkerCount(), host::http::LoopbackServer::MaxWorkers);
}

// Clients that leave in the middle of a large file: the server's writes fail with a broken pipe, which must
// neither end the process (this test binary does not ignore SIGPIPE) nor stop the server.
TEST_F(LoopbackServerTest, AClientThatLeavesDuringAFileEndsNeitherTheProcessNorTheServer) {
    std::ofstream(root / "served" / "big.bin", std::ios::binary) << std::string(16u << 20, 'x');
    for (int i = 0; i < 100; ++i) {
        int fd = Connect();
        const std::string request = "GET /big.bin HTTP/1.1\r\n\r\n";
        ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        // Read while the server writes, then go at once with a reset: the server is cut in the middle of a write.
        size_t received = 0;
        char buffer[65536];
        while (received < (256u << 10)) {
            pollfd p{fd, POLLIN, 0};
            ASSERT_EQ(::poll(&p, 1, 3000), 1);
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            ASSERT_GT(n, 0);
            received += static_cast<size_t>(n);
        }
        linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto ok = Get("/a/file.bin");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
}

} // namespace
