#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <netinet/in.h>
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
        if (i % 2 == 1) // every other one sends headers that never end
            ASSERT_EQ(::send(fd, half.data(), half.size(), MSG_NOSIGNAL), static_cast<ssize_t>(half.size()));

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

} // namespace
