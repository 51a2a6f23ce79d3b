#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "errors/Result.hpp"

namespace host::files {

// A stored file read whole within its limit, or why it was not. Only a regular file is read (a link is
// followed to one), and its size is checked before a byte of it is read: a named pipe, a device, a folder or
// a file beyond the limit is refused at once, never waited on or read into memory.
struct StoredFile {
    enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string content;
    // The end of a sentence that names the file: "is not a regular file", "is larger than 16777216 bytes",
    // "cannot be read (Permission denied)"; empty when it was read or is missing.
    std::string reason;
    explicit operator bool() const { return status == Status::Read; }
};

// Reads the file at `path` within `maxBytes`.
StoredFile ReadStored(const std::string& path, uint64_t maxBytes);
// Reads the file open as `fd` (from its current position) within `maxBytes`; the descriptor stays open.
StoredFile ReadOpened(int fd, uint64_t maxBytes);

// Moves a bad stored file (or whatever stands at `path`: a link, a pipe) out of the way, to a free name
// beside it ending in ".unreadable", so that it is kept for a look and never read or written over again.
// The new name, or why it could not be moved.
Result<std::string> SetAside(const std::string& path);

} // namespace host::files
