#pragma once
#include <optional>
#include <string>

#include "registry/FieldVisitor.hpp"

namespace Orlind::App::Utility {

// The one place where the stored-data services parse their files. Text that is not JSON, or that nests more
// than 32 levels deep, gives nothing (logged as a warning naming `source`), never an exception.
std::optional<host::Json> ParseStoredJson(const std::string& text, const std::string& source);

// Reads or writes a file of the app data folder, by its path relative to that folder. Without an app data
// folder there is no file: reads give nothing and writes fail.
std::string AppDataPath(const std::string& relativePath);
std::optional<std::string> ReadAppDataFile(const std::string& relativePath);
// Replaces the file atomically (a reader sees the old or the new text, never a part). With a runtime the
// runtime's writer writes it off the main thread and a failure is logged when it is collected; false when it
// cannot be written at all (logged). Reads and deletes here wait for a pending write of the same file.
bool WriteAppDataFile(const std::string& relativePath, const std::string& text);
// Waits until a write of the file handed to the writer is done (the file's path, not relative).
void WaitForAppDataWrite(const std::string& path);

} // namespace Orlind::App::Utility
