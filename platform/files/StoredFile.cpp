#include "files/StoredFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/Files.hpp"

namespace host::files {
namespace {

StoredFile Refused(StoredFile::Status status, std::string reason) {
    StoredFile file;
    file.status = status;
    file.reason = std::move(reason);
    return file;
}

StoredFile TooLarge(uint64_t maxBytes) {
    return Refused(StoredFile::Status::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
}

} // namespace

StoredFile ReadOpened(int fd, uint64_t maxBytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Refused(StoredFile::Status::Unreadable, std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode))
        return Refused(StoredFile::Status::NotRegular, "is not a regular file");
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes)
        return TooLarge(maxBytes);
    StoredFile file;
    file.content.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    // The file may grow while it is read: one byte past the limit is enough to refuse it.
    while (true) {
        uint64_t room = maxBytes - file.content.size(); // content never exceeds maxBytes here
        ssize_t n = ::read(fd, buffer, room < sizeof buffer ? static_cast<size_t>(room) + 1 : sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Refused(StoredFile::Status::Unreadable,
                           std::string("cannot be read (") + std::strerror(errno) + ")");
        if (n == 0)
            break;
        file.content.append(buffer, static_cast<size_t>(n));
        if (file.content.size() > maxBytes)
            return TooLarge(maxBytes);
    }
    file.status = StoredFile::Status::Read;
    return file;
}

StoredFile ReadStored(const std::string& path, uint64_t maxBytes) {
    // Never blocking on a named pipe, never taking a terminal: anything but a regular file is refused after
    // the open, by what the opened file is.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Refused(StoredFile::Status::Missing, "");
        if (errno == ELOOP)
            return Refused(StoredFile::Status::NotRegular, "is not a regular file");
        return Refused(StoredFile::Status::Unreadable, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    StoredFile file = ReadOpened(fd, maxBytes);
    ::close(fd);
    return file;
}

Result<std::string> SetAside(const std::string& path) {
    std::string aside = FreeNameBeside(path, ".unreadable");
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        return Failure{std::strerror(errno)};
    return aside;
}

} // namespace host::files
