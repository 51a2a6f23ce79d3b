/*
 * Reads whole files, replaces files atomically and opens files confined to a root folder.
 * ReadInside and FindInside both go through OpenInside, which judges the location of the
 * descriptor it has already opened, so a path changed afterwards does not alter the file being
 * read. Descriptors from OpenInside pass to the caller, and FdCloser closes them on every return
 * path.
 */
#include "files/Files.hpp"
#include "files/StoredFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace host::files {

std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets a failure flag on ss only, so it gives an empty string rather than
    // nothing.
    if (in.bad())
        return std::nullopt;
    return ss.str();
}

Result<> WriteAtomically(const std::string& path, const std::string& content, unsigned mode) {
    auto fail = [&](const std::string& what) { return Failure{what + " '" + path + "': " + std::strerror(errno)}; };
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // The temporary file lies in the target's own folder because rename cannot move a file across
    // file systems.
    std::string temp = path + ".tmp";
    ::unlink(temp.c_str()); // a temporary file left by a crash keeps its old mode otherwise
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0)
        return fail("cannot create a temporary file for");
    size_t written = 0;
    // write may accept fewer bytes than asked: if 4096 of 10000 are taken, the next turn continues
    // at offset 4096.
    while (written < content.size()) {
        ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same range is
            // tried again.
            if (errno == EINTR)
                continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
    // Flushed before the rename, so that the new name does not come to stand for content that is
    // not yet on disk.
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("cannot flush");
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return fail("cannot replace");
    }
    return {};
}

namespace {
struct FdCloser {
    int fd;
    // A descriptor of -1 owns nothing, which lets a failed open or a released descriptor pass
    // through here.
    ~FdCloser() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

InsideRead::Status OpenInside(const std::string& root, const std::string& relative, int& fd) {
    fd = -1;
    std::error_code ec;
    // Links in the root are resolved first, because the comparison below is against a real path; a
    // root that does not exist sets ec.
    fs::path base = fs::canonical(root, ec);
    fs::path rel(relative);
    if (ec || relative.empty() || rel.is_absolute())
        return InsideRead::Status::Missing;
    for (auto& part : rel)
        if (part == "..")
            return InsideRead::Status::Missing;
    // Not blocking on a named pipe: anything but a regular file is refused after the open.
    FdCloser opened{::open((base / rel).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (opened.fd < 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? InsideRead::Status::Missing
                                                                     : InsideRead::Status::Unreadable;
    struct stat st {};
    if (::fstat(opened.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return InsideRead::Status::Missing;
    // Where the opened file really is; a file that cannot be placed counts as outside.
    std::error_code linkError;
    // The kernel's link for the descriptor gives the path of the file actually opened, with links
    // already followed.
    fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(opened.fd), linkError);
    const std::string& baseText = base.native();
    const std::string& realText = real.native();
    // The character after the prefix must be a slash: for the root /data/app, /data/app/x is
    // inside but /data/apple is not. A root of "/" already ends in the slash, so it skips that
    // test.
    if (linkError || realText.size() <= baseText.size() || realText.compare(0, baseText.size(), baseText) != 0 ||
        (baseText != "/" && realText[baseText.size()] != '/'))
        return InsideRead::Status::Outside;
    fd = opened.fd;
    // Releases the descriptor from the guard, which would otherwise close it as the caller
    // receives it.
    opened.fd = -1;
    return InsideRead::Status::Read;
}

InsideRead ReadInside(const std::string& root, const std::string& relative, uint64_t maxBytes) {
    InsideRead result;
    int fd;
    result.status = OpenInside(root, relative, fd);
    if (result.status != InsideRead::Status::Read)
        return result;
    FdCloser closer{fd};
    StoredFile read = ReadOpened(fd, maxBytes);
    if (!read)
        result.status =
            read.status == StoredFile::Status::TooLarge ? InsideRead::Status::TooLarge : InsideRead::Status::Unreadable;
    result.content = std::move(read.content);
    return result;
}

InsideRead::Status FindInside(const std::string& root, const std::string& relative) {
    int fd;
    auto status = OpenInside(root, relative, fd);
    // Closes the file at once when it was found; on any other status fd is -1 and nothing happens.
    FdCloser closer{fd};
    return status;
}

std::string FreeNameBeside(const std::string& path, const std::string& suffix) {
    std::error_code ec;
    std::string candidate = path + suffix;
    // For "a" with suffix ".bak", when "a.bak" and "a.bak.1" exist, the result is "a.bak.2". The
    // name is not reserved, so it is free only at the moment of the check.
    for (int i = 1; fs::exists(candidate, ec); ++i)
        candidate = path + suffix + "." + std::to_string(i);
    return candidate;
}

} // namespace host::files
