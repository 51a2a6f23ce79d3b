#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tasks/AsyncOperation.hpp"
#include "web/DownloadHandler.hpp"

namespace host {

class WebRequest;
class WebTransfers;

// The operation of a sent web request: progress and the completion event. It completes in every end of
// the request (success, error, time-out, abort, dispose), so that no awaiter is left waiting; a request
// that did not succeed also marks the operation failed with its error.
class WebRequestAsyncOperation : public AsyncOperation {
public:
    // The request; empty once it has been disposed of or released.
    std::shared_ptr<WebRequest> webRequest() const;

private:
    friend class WebRequest;
    std::weak_ptr<WebRequest> request_;
};

// An HTTP(S) or file request. Transfers run on libcurl's multi interface, polled once a frame by the
// runtime (no thread of ours), so completions arrive in the frame loop. libcurl is loaded with the first
// request sent, off the main thread (web/CurlLibrary); requests sent while it loads start once it has, and
// fail with the reason when it cannot be loaded. Time-outs are measured on the
// runtime's real-time clock (the virtual clock in tests).
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    // GET and POST come with a memory download handler; HEAD with none.
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    // The fields are sent URL-encoded (application/x-www-form-urlencoded), in their order.
    static std::shared_ptr<WebRequest> Post(std::string url, const FormFields& fields);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return url_; }
    const std::string& Method() const { return method_; }

    // Seconds on the runtime's real-time clock from sending to the end; 0 (the default) is no limit.
    double Timeout() const { return timeout_; }
    void SetTimeout(double seconds) { timeout_ = seconds > 0 ? seconds : 0; }
    // Ends the transfer as a connection error when fewer than `bytes` arrive in `seconds` on the runtime's
    // real-time clock, counted from sending, so that a trickle or a server that never answers ends; 0 (the
    // default) is no limit.
    void SetLowSpeedLimit(uint64_t bytes, double seconds);
    // Throws std::invalid_argument for a name or value that would break the header (line breaks, ':').
    void SetRequestHeader(const std::string& name, const std::string& value);

    void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
    DownloadHandler* GetDownloadHandler() const { return handler_.get(); }
    template <class H> H* GetDownloadHandler() const { return dynamic_cast<H*>(handler_.get()); }

    // Starts the transfer. Throws std::logic_error when sent twice, after Dispose, or without a runtime.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Ends a running transfer as a connection error ("Request aborted"); its operation completes.
    void Abort();
    // Aborts a running transfer and releases the download handler.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    bool IsDone() const { return result_ != Result::InProgress; }
    Result GetResult() const { return result_; }
    // The HTTP status of the final response; 0 for a file address or when none arrived.
    long ResponseCode() const { return status_; }
    // Empty after success.
    const std::string& Error() const { return error_; }
    // From 0 to 1 while the body arrives (0 when its length is unknown); 1 once done.
    float DownloadProgress() const;
    uint64_t DownloadedBytes() const { return received_; }
    // The final response's headers by lower-case name.
    const std::map<std::string, std::string>& ResponseHeaders() const { return responseHeaders_; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const;

    // Requests that are running.
    static size_t ActiveCount();
    // For tests and tools that step frames back to back: waits up to `maxMilliseconds` of wall time until
    // a running transfer has data to read or send. Returns at once when none runs.
    static void WaitForActivity(int maxMilliseconds);

private:
    friend class WebTransfers;
    WebRequest(std::string url, std::string method);

    void End(Result result, std::string error, bool complete, bool aborted);
    bool StartTransfer();
    void EndTransfer(int curlCode);
    bool BeginBody();
    bool TooSlow(double now);

    std::string url_;
    std::string method_;
    std::string postBody_;
    std::vector<std::string> requestHeaders_;
    double timeout_ = 0;
    uint64_t lowSpeedBytes_ = 0;
    double lowSpeedSeconds_ = 0;
    double lowSpeedSince_ = 0;
    uint64_t lowSpeedReceived_ = 0;
    long headerStatus_ = 0;      // the status of the response whose headers arrive
    std::string redirectTarget_; // the last redirect's Location
    std::unique_ptr<DownloadHandler> handler_;
    std::shared_ptr<WebRequestAsyncOperation> operation_;

    bool awaitingLibrary_ = false; // sent, and waits for the web library to load
    void* easy_ = nullptr;         // CURL*
    void* headerList_ = nullptr;   // curl_slist*
    std::string curlError_;
    std::string failAtStart_; // a request that cannot start ends with this at the next poll
    double startTime_ = 0;
    bool sent_ = false;
    bool disposed_ = false;
    bool begun_ = false;
    bool refused_ = false;
    std::string refusal_;
    int64_t expected_ = -1;
    uint64_t received_ = 0;
    size_t headerBytes_ = 0;

    Result result_ = Result::InProgress;
    long status_ = 0;
    std::string error_;
    std::map<std::string, std::string> responseHeaders_;

    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
};

} // namespace host
