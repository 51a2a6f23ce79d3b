/*
 * Runs web requests over one curl multi handle per runtime, driven in the PollIO phase.
 * SendWebRequest checks the address and queues the request in WebTransfers, which waits for
 * libcurl to load, then builds an easy handle and adds it to the multi handle. Curl's callbacks
 * feed headers and body into the request during Poll, which afterwards settles finished, failed,
 * timed-out and slow requests. All endings meet in WebRequest::End, which detaches the request
 * from curl, finishes its download handler and then settles the operation.
 */
#include "web/WebRequest.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "store/RuntimeStore.hpp"
#include "text/Text.hpp"
#include "time/Clock.hpp"
#include "web/CurlLibrary.hpp"
#include "web/Network.hpp"

namespace host {

namespace {
// Limits the header lines of one response; OnHeader restarts the count at each status line.
constexpr size_t kMaxHeaderBytes = 256u << 10;
constexpr long kReceiveBufferBytes = 256L << 10;
constexpr long kMaxRedirects = 10;
// How long a frame on the virtual clock waits for the web library at most; it loads in milliseconds.
constexpr int kVirtualClockLoadWaitMilliseconds = 10000;

std::string SchemeOf(const std::string& url) {
    size_t colon = url.find("://");
    return colon == std::string::npos ? std::string() : text::ToLower(url.substr(0, colon));
}

// "%41" -> "A"; a '%' not followed by two hex digits stays as it is, as the transfer library reads it.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int high = -1, low = -1;
        // Both digits must lie inside the text: in "a%4" the '%' is at 1, and 1 + 2 < 3 fails, so
        // it is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && (high = text::HexDigit(text[i + 1])) >= 0 &&
            (low = text::HexDigit(text[i + 2])) >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Every byte but letters, digits and "-._~" as %XX, for form fields.
std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A plain char may be negative for bytes from 0x80 up, which would break the shift and the
        // table index. A space, 0x20, gives digits 2 and 0, so "%20".
        auto u = static_cast<unsigned char>(c);
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved)
            out += c;
        else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// The library's functions; only called once it has loaded (a request has a transfer handle only then).
const CurlFunctions& Curl() {
    return *CurlLibrary::Functions();
}

// A file address names a regular file (or a link to one): a folder, a pipe or a device could block the
// frame loop or never end, so they are refused before the transfer starts.
bool IsReadableFileAddress(const std::string& url) {
    std::string rest = url.substr(url.find("://") + 3);
    size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return false;
    std::string path = PercentDecoded(std::string_view(rest).substr(slash));
    std::error_code ec;
    // A decoded zero byte would cut the path short in calls that take C strings, so the name
    // checked would differ from the one opened. The error code makes a missing file return false
    // rather than throw.
    return path.find('\0') == std::string::npos && std::filesystem::is_regular_file(path, ec);
}
} // namespace

// The running transfers of the current runtime: one curl multi handle, polled in the runtime's I/O phase.
class WebTransfers {
public:
    static WebTransfers& Instance() {
        // The address of this static is the key, not its value.
        static const char key = 0;
        return RuntimeStore::Current().Get<WebTransfers>(
            &key, [] { return std::shared_ptr<WebTransfers>(new WebTransfers); });
    }
    ~WebTransfers() {
        // A multi handle exists only once the library has loaded, so Curl() has its functions
        // here.
        if (multi_)
            Curl().multi_cleanup(multi_);
    }
    WebTransfers(const WebTransfers&) = delete;
    WebTransfers& operator=(const WebTransfers&) = delete;

    // A request that may start waits for the library, which starts loading with the first one; once it is
    // loaded, a request starts as it is sent.
    void Add(std::shared_ptr<WebRequest> request) {
        Hook();
        // A request already known to fail does not cause the library to load. It is still queued,
        // so its error arrives from Poll, after the caller has received the operation to listen
        // to.
        if (request->failAtStart_.empty()) {
            request->awaitingLibrary_ = true;
            CurlLibrary::Request();
        }
        // Queued before StartWaiting, which looks only through active_; with the library ready,
        // the transfer is set up within this call.
        active_.push_back(std::move(request));
        StartWaiting();
    }

    // Takes the request out of the transfers; the caller keeps it alive.
    void Remove(WebRequest& request) {
        request.awaitingLibrary_ = false;
        // The order matters to curl: an easy handle leaves the multi handle before it is cleaned
        // up, and the header list is freed only after the handle that refers to it.
        if (request.easy_) {
            Curl().multi_remove_handle(multi_, static_cast<CURL*>(request.easy_));
            Curl().easy_cleanup(static_cast<CURL*>(request.easy_));
            request.easy_ = nullptr;
        }
        if (request.headerList_) {
            Curl().slist_free_all(static_cast<curl_slist*>(request.headerList_));
            request.headerList_ = nullptr;
        }
        active_.erase(std::remove_if(active_.begin(), active_.end(),
                                     [&](const std::shared_ptr<WebRequest>& r) { return r.get() == &request; }),
                      active_.end());
    }

    // Drives the transfers, then settles requests in two passes: first those curl reports as done,
    // then start failures, time-outs and progress.
    void Poll() {
        if (active_.empty())
            return;
        StartWaiting();
        // Results are gathered first because ending a request removes its easy handle, which
        // invalidates curl's message, and erases it from active_. The shared pointers keep the
        // requests alive meanwhile.
        std::vector<std::pair<std::shared_ptr<WebRequest>, CURLcode>> ended;
        if (multi_) {
            int running = 0;
            Curl().multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = Curl().multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE)
                    continue;
                for (auto& r : active_)
                    if (r->easy_ == msg->easy_handle)
                        ended.emplace_back(r, msg->data.result);
            }
        }
        // Runs before the time-out checks, so a transfer that finished in this frame keeps its
        // result even if its time is also up.
        for (auto& [request, code] : ended)
            request->EndTransfer(code);

        // Requests that could not start, and time-outs, on the runtime's clock.
        double now = Clock::RealtimeSinceStartup();
        // Ending a request erases it from active_, so the loop needs its own copy.
        auto snapshot = active_;
        for (auto& request : snapshot) {
            // Ending an earlier request may have run handlers that ended this one too.
            if (request->IsDone())
                continue;
            // A start failure takes precedence over a time-out. The 1e-9 absorbs rounding in the
            // clock: ten steps of 0.1 add up to 0.9999999999999999, which still counts as a
            // time-out of 1 second.
            if (!request->failAtStart_.empty())
                request->End(WebRequest::Result::ConnectionError, request->failAtStart_, false, false);
            else if (request->timeout_ > 0 && now - request->startTime_ >= request->timeout_ - 1e-9)
                request->End(WebRequest::Result::ConnectionError, "Request timeout", false, false);
            else if (request->TooSlow(now))
                request->End(WebRequest::Result::ConnectionError,
                             "Request timeout: the transfer was too slow (fewer than " +
                                 std::to_string(request->lowSpeedBytes_) + " bytes in " +
                                 text::Float(static_cast<float>(request->lowSpeedSeconds_)) + " seconds)",
                             false, false);
            else if (request->operation_)
                request->operation_->SetProgress(request->DownloadProgress());
        }
    }

    void AbortAll() {
        // Copied for the same reason as in Poll: each Abort shrinks active_.
        auto snapshot = active_;
        for (auto& request : snapshot)
            request->Abort();
    }

    // Blocks until there is something for Poll to do or the time is up; it settles no request
    // itself.
    void Wait(int maxMilliseconds) {
        if (active_.empty())
            return;
        for (auto& r : active_)
            if (r->awaitingLibrary_) {
                // One waiting request is enough to wait on the loader instead of the sockets.
                CurlLibrary::WaitWhileLoading(maxMilliseconds);
                return;
            }
        // A request without a handle at this point is due to fail in the next Poll, so waiting for
        // network activity would only delay its error.
        for (auto& r : active_)
            if (!r->easy_)
                return;
        Curl().multi_poll(multi_, nullptr, 0, maxMilliseconds, nullptr);
    }

    size_t Count() const { return active_.size(); }

private:
    WebTransfers() = default;

    // Starts the requests that wait for the library once it has loaded, or fails them when it cannot load.
    void StartWaiting() {
        // Called from both Add and Poll: the first starts requests at once when the library is
        // ready, the second picks up those that had to wait.
        bool waiting = std::any_of(active_.begin(), active_.end(), [](auto& r) { return r->awaitingLibrary_; });
        if (!waiting)
            return;
        CurlLibrary::State state = CurlLibrary::Current();
        // On the virtual clock a frame stands for no real time: it waits for the load as it waits for the
        // file reads the library makes, so that what tests and scripts see does not depend on the machine's
        // speed. On the wall clock no frame waits; the requests start in the frame after the load.
        if (state == CurlLibrary::State::Loading && !Runtime::Current().OnWallClock()) {
            CurlLibrary::WaitWhileLoading(kVirtualClockLoadWaitMilliseconds);
            // Read again, since the wait may have ended in success, failure or expiry.
            state = CurlLibrary::Current();
        }
        // The requests are only marked here, not ended, because End would erase them from active_
        // during this loop; Poll ends them from the mark.
        if (state == CurlLibrary::State::Failed) {
            std::string failure = CurlLibrary::Failure();
            // One log entry per WebTransfers instance, however many requests fail.
            if (!failureLogged_)
                Log::Error(failure + "; web transfers fail.");
            failureLogged_ = true;
            for (auto& r : active_)
                if (r->awaitingLibrary_) {
                    r->awaitingLibrary_ = false;
                    r->failAtStart_ = "Cannot start the transfer: " + failure;
                }
            return;
        }
        // Still loading: the waiting flags stay set, and the next Poll tries again.
        if (state != CurlLibrary::State::Ready)
            return;
        // Made on first need, and again after Unhook has dropped it.
        if (!multi_)
            multi_ = Curl().multi_init();
        for (auto& r : active_) {
            if (!r->awaitingLibrary_)
                continue;
            // Cleared before the attempt, so each request gets one try. If it fails, the mark
            // below lets Poll end the request, and Remove frees a handle that was made but never
            // added.
            r->awaitingLibrary_ = false;
            if (r->StartTransfer() && multi_)
                Curl().multi_add_handle(multi_, static_cast<CURL*>(r->easy_));
            else if (r->failAtStart_.empty())
                r->failAtStart_ = "Cannot start the transfer";
        }
    }

    // Polls in the I/O phase of the runtime that runs now; a runtime that shuts down aborts what runs.
    void Hook() {
        Runtime& rt = Runtime::Current();
        // Further requests on the same runtime must not add a second hook, which would poll twice
        // a frame.
        if (hooked_ == &rt)
            return;
        hooked_ = &rt;
        // Looks the instance up at each call instead of capturing this.
        pollToken_ = rt.AddHook(FramePhase::PollIO, [] { Instance().Poll(); });
        quitToken_ = rt.quitting.Subscribe([] { Instance().Unhook(); });
    }
    void Unhook() {
        if (hooked_) {
            hooked_->RemoveHook(FramePhase::PollIO, pollToken_);
            hooked_->quitting.Unsubscribe(quitToken_);
        }
        hooked_ = nullptr;
        // Comes before the multi handle is dropped, because each aborted request must first take
        // its easy handle out of it.
        AbortAll();
        // Dropping the multi handle closes the connections kept for reuse, so that servers are not left
        // waiting; the next transfer makes a fresh one.
        if (multi_)
            Curl().multi_cleanup(multi_);
        multi_ = nullptr;
    }

    // Null until the first start after the library has loaded, and null again after Unhook.
    CURLM* multi_ = nullptr;
    bool failureLogged_ = false;
    // Strong references from sending to ending, so a request that its caller has let go of still
    // runs to its end.
    std::vector<std::shared_ptr<WebRequest>> active_;
    Runtime* hooked_ = nullptr;
    EventToken pollToken_;
    EventToken quitToken_;
};

std::shared_ptr<WebRequest> WebRequestAsyncOperation::webRequest() const {
    // The operation holds the request weakly, since the request owns the operation and two strong
    // references would keep both alive for good.
    auto request = request_.lock();
    return request && !request->IsDisposed() ? request : nullptr;
}

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() {
    // Remove has usually freed both already. This covers a request released without it, as when
    // WebTransfers is destroyed with requests still in active_.
    if (easy_)
        Curl().easy_cleanup(static_cast<CURL*>(easy_));
    if (headerList_)
        Curl().slist_free_all(static_cast<curl_slist*>(headerList_));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), "GET"));
    r->handler_ = std::make_unique<DownloadHandlerBuffer>();
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    // Has no download handler, as a HEAD response carries no body.
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "HEAD"));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const FormFields& fields) {
    std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), "POST"));
    r->handler_ = std::make_unique<DownloadHandlerBuffer>();
    // The fields {"a b", "1&2"} and {"c", "3"} give "a%20b=1%262&c=3". Encoding turns '&' and '='
    // inside names and values into %XX, so the separators stay unambiguous.
    for (auto& [name, value] : fields) {
        if (!r->postBody_.empty())
            r->postBody_ += '&';
        r->postBody_ += PercentEncoded(name) + "=" + PercentEncoded(value);
    }
    return r;
}

void WebRequest::SetLowSpeedLimit(uint64_t bytes, double seconds) {
    if (sent_)
        throw std::logic_error("The request was sent already.");
    // If either argument disables the limit, both members become 0, which lets TooSlow test the
    // seconds alone.
    lowSpeedBytes_ = seconds > 0 ? bytes : 0;
    lowSpeedSeconds_ = seconds > 0 && bytes > 0 ? seconds : 0;
}

// Measures in consecutive windows, not a sliding one. With 1000 bytes per 10 seconds and 4000
// bytes received at second 10, the window restarts there; 4600 at second 20 is only 600 more, so
// the transfer is too slow. A stall early in a window therefore shows only at a window's end.
bool WebRequest::TooSlow(double now) {
    if (lowSpeedSeconds_ <= 0 || now - lowSpeedSince_ < lowSpeedSeconds_ - 1e-9)
        return false;
    if (received_ - lowSpeedReceived_ < lowSpeedBytes_)
        return true;
    lowSpeedSince_ = now;
    lowSpeedReceived_ = received_;
    return false;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // A line break would end the header and begin another, and a zero byte would cut the C string
    // given to curl. A colon in the name would move the split between name and value.
    auto bad = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    if (name.empty() || std::any_of(name.begin(), name.end(), bad) || name.find(':') != std::string::npos ||
        name.find(' ') != std::string::npos || std::any_of(value.begin(), value.end(), bad))
        throw std::invalid_argument("'" + name + "' is not a usable request header.");
    if (sent_)
        throw std::logic_error("The request was sent already.");
    requestHeaders_.push_back(name + ": " + value);
}

void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) {
    if (sent_)
        throw std::logic_error("The request was sent already.");
    // Null is accepted: the body is then counted and dropped.
    handler_ = std::move(handler);
}

float WebRequest::DownloadProgress() const {
    if (IsDone())
        return 1.0f;
    // An unknown (-1) or zero length reports 0 until the request is done.
    if (expected_ <= 0)
        return 0.0f;
    // 300 of 1200 bytes gives 0.25; the cap holds when more arrives than was announced.
    return std::min(1.0f, static_cast<float>(static_cast<double>(received_) / static_cast<double>(expected_)));
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    // OnHeader stores names in lower case, so the lookup ignores case. A header repeated in one
    // response keeps its last value.
    auto it = responseHeaders_.find(text::ToLower(name));
    if (it == responseHeaders_.end())
        return std::nullopt;
    return it->second;
}

size_t WebRequest::ActiveCount() {
    return WebTransfers::Instance().Count();
}
void WebRequest::WaitForActivity(int maxMilliseconds) {
    WebTransfers::Instance().Wait(maxMilliseconds);
}

// A request can be sent once. Misuse throws, whereas a bad address or a missing network is
// recorded in failAtStart_ and reported through the operation.
std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (disposed_)
        throw std::logic_error("The request was disposed of.");
    if (sent_)
        throw std::logic_error("The request was sent already.");
    if (!Runtime::Exists())
        throw std::logic_error("A web request needs a running host::Runtime.");
    sent_ = true;
    operation_ = std::make_shared<WebRequestAsyncOperation>();
    operation_->request_ = weak_from_this();
    startTime_ = Clock::RealtimeSinceStartup();
    // The first low-speed window opens at sending, so time spent waiting for the library counts
    // towards it, as it does towards the time-out.
    lowSpeedSince_ = startTime_;

    std::string scheme = SchemeOf(url_);
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        failAtStart_ = "Unsupported protocol";
    } else if (scheme == "file" && !IsReadableFileAddress(url_)) {
        failAtStart_ = "Couldn't read a file: the address names no regular file";
    } else if (scheme != "file" && !Network::IsReachable()) {
        failAtStart_ = "Cannot resolve destination host";
    }
    WebTransfers::Instance().Add(shared_from_this());
    return operation_;
}

// Makes the transfer's handle; false when the library cannot make one.
bool WebRequest::StartTransfer() {
    const CurlFunctions& curl = Curl();
    CURL* easy = curl.easy_init();
    if (!easy)
        return false;
    // Stored at once, so Remove frees the handle whatever happens later.
    easy_ = easy;
    // Curl writes into this buffer during the transfer, so it must not be resized while the handle
    // lives. The zero fill makes an unused buffer read as empty.
    curlError_.assign(CURL_ERROR_SIZE, '\0');
    curl.easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError_.data());
    // Keeps curl from using signals, which would affect the whole process.
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A redirect may never lead to a local file.
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl.easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnWrite);
    // A raw pointer suffices because active_ keeps the request alive until Remove has cleaned up
    // the handle.
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (method_ == "HEAD") {
        curl.easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method_ == "POST") {
        // The size must be set before the body: curl then copies exactly that many bytes instead
        // of measuring a C string.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody_.size()));
        curl.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody_.c_str());
    }
    curl_slist* list = nullptr;
    for (auto& h : requestHeaders_)
        list = curl.slist_append(list, h.c_str());
    // Curl does not copy the list, so the request keeps it until the handle is gone.
    headerList_ = list;
    if (list)
        curl.easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    return true;
}

// Does nothing before sending or after the end, so repeated calls are harmless.
void WebRequest::Abort() {
    if (sent_ && !IsDone())
        End(Result::ConnectionError, "Request aborted", false, true);
}

void WebRequest::Dispose() {
    // Aborting comes first because End still calls the handler's Finish, which lets it drop
    // partial data; only then is the handler released.
    Abort();
    disposed_ = true;
    handler_.reset();
}

// Starts the handler once, from the first piece of body or, for an empty body, from End. Later
// calls only report whether the data has been refused.
bool WebRequest::BeginBody() {
    if (begun_)
        return !refused_;
    begun_ = true;
    if (easy_) {
        Curl().easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &status_);
        // Stays -1 when the response announces no length.
        curl_off_t length = -1;
        Curl().easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        expected_ = length;
    }
    if (handler_ && !handler_->Begin(status_, expected_)) {
        refused_ = true;
        refusal_ = handler_->Error();
    }
    return !refused_;
}

// Returning a count other than the one offered makes curl stop the transfer with a write error;
// refused_ then tells EndTransfer that the cause was here.
size_t WebRequest::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto& r = *static_cast<WebRequest*>(self);
    size_t length = size * count;
    if (!r.BeginBody())
        return 0;
    r.received_ += length;
    if (r.handler_ && !r.handler_->Receive(std::string_view(data, length))) {
        r.refused_ = true;
        r.refusal_ = r.handler_->Error();
        return 0;
    }
    return length;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& r = *static_cast<WebRequest*>(self);
    size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or an interim answer): only the final one's headers count.
        r.responseHeaders_.clear();
        r.headerBytes_ = 0;
        size_t space = line.find(' ');
        // In "HTTP/1.1 302 Found" the space is at 8, so the three characters from 9 give 302. A
        // status line without a space counts as 0.
        r.headerStatus_ =
            space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
    }
    r.headerBytes_ += length;
    if (r.headerBytes_ > kMaxHeaderBytes) {
        r.refused_ = true;
        r.refusal_ = "The response headers are larger than " + std::to_string(kMaxHeaderBytes) + " bytes.";
        return 0;
    }
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && !line.starts_with("HTTP/")) {
        std::string_view value = line.substr(colon + 1);
        // "Content-Type: text/html\r\n" is stored as "content-type" with the value "text/html".
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.remove_suffix(1);
        std::string name = text::ToLower(line.substr(0, colon));
        // Kept apart from the headers, which the next response clears, so that EndTransfer can
        // still name the last target in its error.
        if (name == "location" && r.headerStatus_ >= 300 && r.headerStatus_ < 400)
            r.redirectTarget_ = std::string(value);
        r.responseHeaders_[name] = std::string(value);
    }
    return length;
}

// Translates curl's code into a result. Curl reports OK for a 404 too, so the HTTP status is
// judged separately.
void WebRequest::EndTransfer(int curlCode) {
    if (IsDone())
        return;
    CURL* easy = static_cast<CURL*>(easy_);
    if (curlCode == CURLE_OK) {
        Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status_);
        if (status_ >= 400) {
            End(Result::ProtocolError,
                "HTTP/1.1 " + std::to_string(status_) + ": the server answered with an error status", false, false);
            return;
        }
        // Status 0 is a file read. A 304 ends as Success but not complete, so the handler is told
        // to finish without a full body.
        bool complete = status_ == 0 || (status_ >= 200 && status_ < 300);
        End(Result::Success, "", complete, false);
        return;
    }
    // Checked before the generic texts, since curl only knows that a callback stopped the
    // transfer.
    if (refused_) {
        End(Result::DataProcessingError, refusal_, false, false);
        return;
    }
    // Goes through c_str to drop the zero padding of the fixed-size buffer.
    std::string detail = curlError_.c_str();
    std::string text = Curl().easy_strerror(static_cast<CURLcode>(curlCode));
    if (curlCode == CURLE_TOO_MANY_REDIRECTS)
        detail = "a redirect loop, more than " + std::to_string(kMaxRedirects) + " redirects (the last to '" +
                 text::Excerpt(redirectTarget_) + "')";
    else if (curlCode == CURLE_UNSUPPORTED_PROTOCOL && !redirectTarget_.empty() &&
             SchemeOf(redirectTarget_) != "http" && SchemeOf(redirectTarget_) != "https")
        detail = "a redirect to '" + text::Excerpt(redirectTarget_) +
                 "' was refused: redirects lead to http and https addresses only";
    End(Result::ConnectionError, detail.empty() ? text : text + ": " + detail, false, false);
}

void WebRequest::End(Result result, std::string error, bool complete, bool aborted) {
    if (IsDone())
        return;
    auto self = shared_from_this(); // the transfers may hold the last reference
    // Must precede Remove, because BeginBody reads the status and length from the easy handle.
    if (easy_ && result == Result::Success && complete)
        BeginBody(); // an empty body still reaches the handler
    // A refusal by that late BeginBody arrives after curl has already reported success, so the
    // result is corrected here.
    if (refused_ && result == Result::Success) {
        result = Result::DataProcessingError;
        error = refusal_;
        complete = false;
    }
    // Detached from curl before the handler finishes, so no callback can deliver more data to it.
    WebTransfers::Instance().Remove(*this);
    // Finish runs for failed and aborted requests too, with complete false. Its own failure
    // replaces only a success; an earlier error is kept as the real cause.
    if (handler_ && !handler_->Finish(complete) && result == Result::Success) {
        result = Result::DataProcessingError;
        error = handler_->Error();
    }
    // Result and error are stored before the operation is settled, so its listeners read the final
    // values.
    result_ = result;
    error_ = result == Result::Success ? std::string() : std::move(error);
    if (!operation_)
        return;
    operation_->SetProgress(1.0f);
    if (aborted)
        operation_->Abort();
    else if (result_ == Result::Success)
        operation_->Complete();
    else
        operation_->Fail(error_);
}

} // namespace host
