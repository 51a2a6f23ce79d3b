#pragma once
#include <optional>
#include <string>

namespace host::files {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadAll(const std::string& path);
// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`, so that a reader
// sees either the old or the new content, never a part. False (and the old file kept) on failure.
// `mode` is the new file's permission bits (before the umask), set from its creation on.
bool WriteAtomically(const std::string& path, const std::string& content, std::string* error = nullptr,
                     unsigned mode = 0644);
// A name beside `path` that no file has yet: path + suffix, then path + suffix + ".1", ".2" ...
std::string FreeNameBeside(const std::string& path, const std::string& suffix);

} // namespace host::files
