/*
 * Reads and writes text files in the app data folder and parses their JSON. Paths are built by
 * AppDataPath, whose empty result means there is no folder. Writes may be queued with the
 * runtime's writer, so a read first waits for a pending write of the same path. Failures to read,
 * parse or write are logged and returned as nothing or false.
 */
#include "app/codecs/StoredJson.hpp"

#include <filesystem>

#include "device/Device.hpp"
#include "files/FileWriter.hpp"
#include "files/Files.hpp"
#include "files/StoredFile.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "json/JsonLimits.hpp"
#include "json/JsonReader.hpp"

namespace Orlind::App::Utility {

namespace fs = std::filesystem;

std::optional<host::Json> ParseStoredJson(const std::string& text, const std::string& source) {
    auto read = host::TryReadJson(text, host::json_limits::StoredRecord, source);
    if (!read) {
        host::Log::Warning("The file '" + source + "' is not JSON (or nests too deeply); it is ignored.");
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return, so without std::move the parsed tree
    // could be copied.
    return std::move(read.value);
}

std::string AppDataPath(const std::string& relativePath) {
    std::string folder = host::Device::AppDataFolder();
    // relativePath must not be absolute, since the path operator then drops the folder. Without a
    // folder the result is empty, because the bare relative path would point into the working
    // directory.
    return folder.empty() ? std::string() : (fs::path(folder) / relativePath).string();
}

std::optional<std::string> ReadAppDataFile(const std::string& relativePath) {
    std::string path = AppDataPath(relativePath);
    if (path.empty())
        return std::nullopt;
    WaitForAppDataWrite(path); // a write still pending would be read as the old file
    auto stored = host::files::ReadStored(path, host::json_limits::StoredRecord.maxBytes);
    if (stored)
        return std::move(stored.content);
    // A missing file is a normal case and gives nothing without a warning.
    if (stored.status != host::files::StoredFile::Status::Missing) {
        // A pipe, a device or a huge file there is kept aside, so that it is not met again at every start.
        std::optional<std::string> aside;
        // An unreadable file stays where it is, so a later start can try it again.
        if (stored.status != host::files::StoredFile::Status::Unreadable)
            aside = host::files::SetAside(path);
        host::Log::Warning("The file '" + path + "' " + stored.reason + "; it is ignored" +
                           (aside ? " and kept as '" + *aside + "'." : "."));
    }
    return std::nullopt;
}

bool WriteAppDataFile(const std::string& relativePath, const std::string& text) {
    std::string path = AppDataPath(relativePath);
    if (path.empty()) {
        host::Log::Warning("'" + relativePath + "' cannot be written: there is no app data folder.");
        return false;
    }
    if (host::Runtime::Exists()) {
        // The callback captures the path by value because it may run after this function has
        // returned.
        host::Runtime::Current().Writer().Submit(path, text, 0644, [path](bool written, const std::string& error) {
            if (!written)
                host::Log::Warning("'" + path + "' cannot be written: " + error);
        });
        // True means only that the write was accepted; a later failure reaches the log, not the
        // caller.
        return true;
    }
    // Without a runtime the write happens before returning, so here the result tells whether it
    // succeeded.
    if (auto written = host::files::WriteAtomically(path, text); !written) {
        host::Log::Warning("'" + path + "' cannot be written: " + written.error);
        return false;
    }
    return true;
}

// Expects the full path as AppDataPath builds it, the same text that was given to Submit. Without
// a runtime nothing is queued, so there is nothing to wait for.
void WaitForAppDataWrite(const std::string& path) {
    if (host::Runtime::Exists())
        host::Runtime::Current().Writer().WaitFor(path);
}

} // namespace Orlind::App::Utility
