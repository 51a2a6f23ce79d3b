/*
 * Answers requests from a map of scripts, on a thread of its own and a port the system picks, and
 * keeps a record of each request. Handle copies the script under the mutex and returns; the body
 * goes out afterwards through a provider callback that httplib calls. Stepped bodies block in that
 * callback on a condition variable until Release raises a counter or the destructor sets the stop
 * flag. A path must be given to Serve before it is requested, or the answer is 404.
 */
#pragma once
// A loopback HTTP server for tests whose answers are scripted per path: a status, a body sent in steps
// that the test releases one by one, a transfer cut after some bytes, and POST requests with their form
// fields and headers recorded.
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace webtest {

// Tests fill this by position, as in {200, body, 0, 5000}, so a new field belongs at the end. A
// chunked answer ignores stepBytes and cutAfter.
struct Script {
    int status = 200;
    std::string body;
    // 0: the whole body at once; else pieces of this size, each sent once the test released it.
    size_t stepBytes = 0;
    // The connection is closed after this many bytes of the body.
    size_t cutAfter = std::string::npos;
    std::vector<std::pair<std::string, std::string>> headers = {};
    // Sent in chunks without announcing a length.
    bool chunked = false;
};

struct Recorded {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> fields;
    httplib::Headers headers;
};

class ScriptedServer {
public:
    ScriptedServer() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Returns once the loop runs, so that the destructor's stop() meets a server that is
        // listening.
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~ScriptedServer() {
        {
            // The flag changes under the mutex, so a provider between its check and its sleep
            // cannot miss the wake-up. Without the flag, join() would wait on a body whose next
            // step is never released.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void Serve(const std::string& path, Script script) {
        std::lock_guard lock(mutex_);
        scripts_[path] = std::move(script);
    }
    // Lets `steps` more pieces of stepped bodies go out.
    void Release(size_t steps = 1) {
        {
            std::lock_guard lock(mutex_);
            // The counter covers the whole server and is never reset: after two releases, a
            // stepped body requested later sends its first two pieces without waiting.
            released_ += steps;
        }
        changed_.notify_all();
    }
    std::vector<Recorded> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

private:
    static std::string Decode(std::string_view s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+')
                out += ' ';
            else if (s[i] == '%' && i + 2 < s.size()) {
                // "%26" becomes '&'; a '%' with fewer than two characters after it is kept as it
                // stands.
                out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else
                out += s[i];
        }
        return out;
    }
    // Splits at '&' and '=' before decoding, so escaped separators stay inside a field:
    // a%26b=%3D%3F%25 gives the name a&b and the value =?%. A pair without '=' gets an empty
    // value.
    static std::multimap<std::string, std::string> ParseForm(std::string_view body) {
        std::multimap<std::string, std::string> fields;
        while (!body.empty()) {
            size_t amp = body.find('&');
            std::string_view pair = body.substr(0, amp);
            size_t eq = pair.find('=');
            fields.emplace(Decode(pair.substr(0, eq)), eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1)));
            body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        }
        return fields;
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        Script script;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the lookup, so requests answered with 404 count too.
            requests_.push_back({req.method, req.path, ParseForm(req.body), req.headers});
            auto it = scripts_.find(req.path);
            if (it == scripts_.end()) {
                res.status = 404;
                return;
            }
            script = it->second;
        }
        res.status = script.status;
        for (auto& [name, value] : script.headers)
            res.set_header(name, value);
        // The provider runs after Handle has returned, so it shares ownership of the body.
        auto body = std::make_shared<std::string>(script.body);
        if (script.chunked) {
            res.set_chunked_content_provider(
                "application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(body->data() + offset, std::min<size_t>(body->size() - offset, 65536));
                });
            return;
        }
        // Announces the full size even when cutAfter is smaller, so that the client can tell the
        // body ended short.
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [this, body, script](size_t offset, size_t length, httplib::DataSink& sink) {
                                     size_t limit = std::min(body->size(), script.cutAfter);
                                     if (offset >= limit)
                                         return false; // cut: the connection closes before the announced length
                                     size_t piece = std::min(length, limit - offset);
                                     if (script.stepBytes > 0) {
                                         // With steps of 1000, offset 2000 is step 2 and waits for
                                         // a third release. Offset 2500 may then send at most 500
                                         // bytes, up to the step's end.
                                         size_t step = offset / script.stepBytes;
                                         std::unique_lock lock(mutex_);
                                         changed_.wait(lock, [&] { return stopping_ || released_ > step; });
                                         if (stopping_)
                                             return false;
                                         piece = std::min(piece, (step + 1) * script.stepBytes - offset);
                                     }
                                     return sink.write(body->data() + offset, piece);
                                 });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    size_t released_ = 0;
    std::map<std::string, Script> scripts_;
    std::vector<Recorded> requests_;
};

} // namespace webtest
