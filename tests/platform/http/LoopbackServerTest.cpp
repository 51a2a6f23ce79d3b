#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <httplib.h>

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

    for (const char* path : {"/a/missing.bin", "/a", "/", "/../secret.txt", "/a/../../secret.txt", "/%2e%2e/secret.txt",
                             "/a//file.bin", "/link.txt"}) {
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

} // namespace
