#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "web/DownloadHandler.hpp"

namespace host {

// Writes the body to a file. The bytes go to a temporary file beside it (its folder is created when
// missing), which is flushed and renamed onto the file only after a complete transfer with a success
// status; any other end removes the temporary file, so the file is either the whole new body or as it
// was before. A response with an error status is not written at all. A body beyond `maxBytes` (announced
// or received) is refused and nothing of it stays.
class DownloadHandlerFile : public DownloadHandler {
public:
    static constexpr uint64_t DefaultMaxBytes = 2ull << 30;
    explicit DownloadHandlerFile(std::string path, uint64_t maxBytes = DefaultMaxBytes);
    ~DownloadHandlerFile() override;

    // The first bytes a stored body must begin with: a body whose first HeadBytes (or fewer, when it is
    // shorter) `accept` refuses is not stored, and the download fails with "The download of PATH " +
    // `refusal` + "; nothing was kept.".
    static constexpr size_t HeadBytes = 16;
    void RequireHead(std::function<bool(std::string_view head)> accept, std::string refusal);

    const std::string& Path() const { return path_; }

    bool Begin(long status, int64_t expectedLength) override;
    bool Receive(std::string_view bytes) override;
    bool Finish(bool complete) override;

private:
    void Discard();

    std::string path_;
    uint64_t maxBytes_;
    std::string temp_;
    int fd_ = -1;
    bool writing_ = false;
    int64_t written_ = 0;
    std::string head_;
    std::function<bool(std::string_view)> accept_;
    std::string refusal_;
};

} // namespace host
