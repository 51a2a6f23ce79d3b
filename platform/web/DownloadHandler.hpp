#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Receives the body of a web response. The request calls Begin once the status is known and before any
// data, Receive for each piece, and Finish once at the end: `complete` is true only for a transfer that
// ended without error and with a success status (2xx, or a file read). A handler that refuses data (too
// large, cannot be stored) or cannot finish returns false with the reason in Error(), and the request
// ends as a data-processing error.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    // `status` is 0 for a file address; `expectedLength` is -1 when the response announces none.
    virtual bool Begin(long status, int64_t expectedLength) = 0;
    virtual bool Receive(std::string_view bytes) = 0;
    virtual bool Finish(bool complete) = 0;

    bool IsDone() const { return done_; }
    const std::string& Error() const { return error_; }

protected:
    bool Refuse(std::string reason) {
        error_ = std::move(reason);
        return false;
    }
    void MarkDone() { done_ = true; }

private:
    bool done_ = false;
    std::string error_;
};

// Keeps the body in memory, up to a limit.
class DownloadHandlerBuffer : public DownloadHandler {
public:
    static constexpr size_t DefaultMaxBytes = 256u << 20;
    explicit DownloadHandlerBuffer(size_t maxBytes = DefaultMaxBytes) : maxBytes_(maxBytes) {}

    const std::string& Data() const { return data_; }
    const std::string& Text() const { return data_; }

    bool Begin(long status, int64_t expectedLength) override;
    bool Receive(std::string_view bytes) override;
    bool Finish(bool complete) override;

private:
    size_t maxBytes_;
    std::string data_;
};

} // namespace host
