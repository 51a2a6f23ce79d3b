#include "http/LoopbackServer.hpp"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <httplib.h>

#include "files/Files.hpp"

namespace fs = std::filesystem;

namespace host::http {
namespace {

// The relative path that `urlPath` names, or empty when it is not a plain relative path ("..", "." and
// empty segments are refused). Whether it is a file inside the folder is checked when it is opened.
fs::path RelativePathOf(const std::string& urlPath) {
    if (urlPath.size() < 2 || urlPath[0] != '/')
        return {};
    fs::path rel;
    size_t start = 1;
    while (start <= urlPath.size()) {
        size_t end = urlPath.find('/', start);
        if (end == std::string::npos)
            end = urlPath.size();
        std::string segment = urlPath.substr(start, end - start);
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
    auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

} // namespace

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    fs::path root;
    std::string folder;
    int port = 0;
    std::atomic<bool> running{false};
    std::atomic<size_t> requests{0};

    std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, int> statusOverrides;
    std::set<std::string> stalled;

    void Handle(const httplib::Request& req, httplib::Response& res) {
        ++requests;
        {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return stopping || !stalled.count(req.path); });
            if (stopping) {
                res.status = 503;
                return;
            }
            auto it = statusOverrides.find(req.path);
            if (it != statusOverrides.end()) {
                res.status = it->second;
                return;
            }
        }
        fs::path rel = RelativePathOf(req.path);
        // Opened first and then checked, so that a folder swapped for a link in between serves nothing.
        auto read = rel.empty() ? files::InsideRead{} : files::ReadInside(root.string(), rel.string());
        if (read.status == files::InsideRead::Status::Unreadable) {
            res.status = 500;
            return;
        }
        if (read.status != files::InsideRead::Status::Read) {
            res.status = 404;
            res.set_content("Not Found", "text/plain");
            return;
        }
        res.status = 200;
        res.set_content(std::move(read.content), ContentTypeOf(rel).c_str());
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {}
LoopbackServer::~LoopbackServer() {
    Stop();
}

bool LoopbackServer::Start(const std::string& folder, int port, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (impl_->running)
        return fail("The server is running already.");
    std::error_code ec;
    fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec))
        return fail("'" + folder + "' is not a folder.");
    // A stopped server cannot be started again: begin with a fresh one, keeping the test overrides.
    if (impl_->port != 0) {
        auto fresh = std::make_unique<Impl>();
        fresh->statusOverrides = impl_->statusOverrides;
        fresh->stalled = impl_->stalled;
        impl_ = std::move(fresh);
    }
    Impl& s = *impl_;
    s.root = root;
    s.folder = folder;
    s.server.Get(".*", [&s](const httplib::Request& req, httplib::Response& res) { s.Handle(req, res); });
    s.server.set_keep_alive_max_count(100);
    // A client that connects and sends nothing, or half a request, holds a worker only until the time-out,
    // and enough workers are there that a few such clients never make the others wait.
    s.server.set_read_timeout(ReadTimeout);
    s.server.set_write_timeout(ReadTimeout);
    s.server.set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(ReadTimeout).count());
    s.server.new_task_queue = [] { return new httplib::ThreadPool(WorkerThreads); };
    int bound =
        port == 0 ? s.server.bind_to_any_port("127.0.0.1") : (s.server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        return fail("Cannot listen on 127.0.0.1:" + std::to_string(port) + ".");
    s.port = bound;
    s.running = true;
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    while (!s.server.is_running() && s.running)
        std::this_thread::yield();
    return true;
}

void LoopbackServer::Stop() {
    Impl& s = *impl_;
    if (!s.running)
        return;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.released.notify_all();
    s.server.stop();
    if (s.thread.joinable())
        s.thread.join();
    s.running = false;
}

bool LoopbackServer::IsRunning() const {
    return impl_->running;
}
int LoopbackServer::Port() const {
    return impl_->port;
}
std::string LoopbackServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}
const std::string& LoopbackServer::Folder() const {
    return impl_->folder;
}

void LoopbackServer::SetStatusOverride(const std::string& urlPath, int status) {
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
    impl_->released.notify_all();
}

void LoopbackServer::ClearOverrides() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->statusOverrides.clear();
        impl_->stalled.clear();
    }
    impl_->released.notify_all();
}

size_t LoopbackServer::RequestCount() const {
    return impl_->requests;
}

std::string LoopbackServer::EncodePath(std::string_view relativePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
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
