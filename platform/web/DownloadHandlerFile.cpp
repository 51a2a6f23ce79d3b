/*
 * Streams a response body into a temporary file and renames it over the target once the transfer
 * is complete, flushed and accepted. Begin opens the file, Receive appends to it and Finish
 * commits it. Failures along the way go through Discard, which leaves fd_ at -1 and temp_ empty.
 */
#include "web/DownloadHandlerFile.hpp"
#include "files/UnfinishedDownloads.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace host {

DownloadHandlerFile::DownloadHandlerFile(std::string path, uint64_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

DownloadHandlerFile::~DownloadHandlerFile() {
    Discard();
}

void DownloadHandlerFile::RequireHead(std::function<bool(std::string_view)> accept, std::string refusal) {
    accept_ = std::move(accept);
    refusal_ = std::move(refusal);
}

// Can be called repeatedly: the descriptor and the name are each released only when held, then
// reset.
void DownloadHandlerFile::Discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

bool DownloadHandlerFile::Begin(long status, int64_t expectedLength) {
    Discard();
    written_ = 0;
    head_.clear();
    // Status 0 is a file address. For other statuses outside 2xx, Receive swallows the body and
    // reports success.
    writing_ = status == 0 || (status >= 200 && status < 300);
    if (!writing_)
        return true;
    if (expectedLength > 0 && static_cast<uint64_t>(expectedLength) > maxBytes_)
        return Refuse("The download of '" + path_ + "' is " + std::to_string(expectedLength) +
                      " bytes, more than the limit of " + std::to_string(maxBytes_) + ".");
    fs::path target(path_);
    std::error_code ec;
    // An error here is not reported by itself; creating the temporary file then fails and gives
    // the reason.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // A fresh, unique name created here (never an existing file or a link someone placed).
    std::string pattern = path_ + UnfinishedDownloadSuffix + "XXXXXX";
    // Lies in the target's own folder, so the final rename stays within one file system; mkostemp
    // fills in the X characters.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return Refuse("Cannot create a temporary file beside '" + path_ + "': " + std::strerror(errno) + ".");
    ::fchmod(fd, 0644);
    fd_ = fd;
    temp_ = pattern;
    return true;
}

bool DownloadHandlerFile::Receive(std::string_view bytes) {
    if (!writing_)
        return true;
    if (fd_ < 0)
        return Refuse("The download of '" + path_ + "' was refused already.");
    // written_ never exceeds maxBytes_, so the subtraction cannot wrap. With a limit of 100 and 90
    // written, 10 more bytes pass and 11 are refused.
    if (bytes.size() > maxBytes_ - static_cast<uint64_t>(written_)) {
        Discard();
        return Refuse("The download of '" + path_ + "' is more than the limit of " + std::to_string(maxBytes_) +
                      " bytes; it was cut and nothing was kept.");
    }
    // The head may arrive in several pieces: after 10 bytes, the next piece adds at most 6.
    if (head_.size() < HeadBytes)
        head_.append(bytes.substr(0, HeadBytes - head_.size()));
    // write may take fewer bytes than asked, so the rest is offered again.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Copied before Discard, whose close and unlink may change errno.
            std::string why = std::strerror(errno);
            Discard();
            return Refuse("Cannot write '" + path_ + "': " + why + ".");
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        written_ += n;
    }
    return true;
}

bool DownloadHandlerFile::Finish(bool complete) {
    MarkDone();
    if (!complete || !writing_ || fd_ < 0) {
        Discard();
        return true;
    }
    bool flushed = ::fsync(fd_) == 0;
    // Saved because the close that follows may overwrite errno.
    int flushError = errno;
    bool closed = ::close(fd_) == 0;
    // The descriptor is given up even if close failed, so Discard does not close it a second time.
    fd_ = -1;
    if (!flushed || !closed) {
        std::string why = std::strerror(flushed ? errno : flushError);
        Discard();
        return Refuse("Cannot flush '" + path_ + "': " + why + ".");
    }
    if (accept_ && !accept_(head_)) {
        Discard();
        return Refuse("The download of '" + path_ + "' " + refusal_ + "; nothing was kept.");
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        std::string why = std::strerror(errno);
        Discard();
        return Refuse("Cannot store '" + path_ + "': " + why + ".");
    }
    // The temporary name no longer exists; forgetting it keeps the destructor from trying to
    // unlink it.
    temp_.clear();
    return true;
}

} // namespace host
