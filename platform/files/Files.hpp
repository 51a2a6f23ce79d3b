#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "errors/Result.hpp"

namespace host::files {

// The whole file, or nothing when it cannot be read: for files the caller made itself. A stored file, which
// anyone may have changed, is read with ReadStored (files/StoredFile.hpp) and its limit.
std::optional<std::string> ReadAll(const std::string& path);
// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`, so that a reader
// sees either the old or the new content, never a part. A failure says why and keeps the old file.
// `mode` is the new file's permission bits (before the umask), set from its creation on.
Result<> WriteAtomically(const std::string& path, const std::string& content, unsigned mode = 0644);
// Reads the regular file `relative` below the folder `root` such that no link, and no folder swapped for a
// link while it is read, can make it read a file outside `root`: the file is opened first, and the opened
// file's own location is what is checked. Links that stay inside `root` are followed. A file beyond
// `maxBytes` is refused before it is read.
struct InsideRead {
    enum class Status { Read, Missing, Outside, Unreadable, TooLarge };
    Status status = Status::Missing;
    std::string content;
};
InsideRead ReadInside(const std::string& root, const std::string& relative, uint64_t maxBytes = UINT64_MAX);
// Opens the file as ReadInside would; `fd` is the open regular file (the caller closes it) when the
// status is Read, else -1.
InsideRead::Status OpenInside(const std::string& root, const std::string& relative, int& fd);
// What ReadInside would find, without reading the file (Read: it is there and inside).
InsideRead::Status FindInside(const std::string& root, const std::string& relative);
// A name beside `path` that no file has yet: path + suffix, then path + suffix + ".1", ".2" ...
std::string FreeNameBeside(const std::string& path, const std::string& suffix);

} // namespace host::files
