/*
 * Resolves relative paths under the app data folder, reads and writes text files there, and turns
 * stored text into JSON. Reading and parsing are separate steps: ReadAppDataFile returns raw text,
 * and ParseStoredJson scans the text it is given before the parser sees it. An empty result from
 * AppDataPath means there is no folder, and both the reader and the writer stop on it. Writing and
 * parsing log their failures; a file that is not there is reported by an empty optional alone.
 */
#include "app/services/device/StoredJson.hpp"

#include <filesystem>

#include "device/Device.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"

namespace Orlind::App::Utility {

namespace fs = std::filesystem;

namespace {
// The stored files are small, flat lists and records. Deeper nesting is refused before parsing, as the parser
// and every later copy of the value recurse once per level.
constexpr size_t kMaxBytes = 64 * 1024 * 1024;
constexpr int kMaxDepth = 32;

// Scans once without building anything, so the cost of refusing a text is one pass at most. With
// the limit at 32, thirty-two nested arrays pass and the thirty-third opening bracket ends the
// scan.
bool WithinLimits(const std::string& text) {
    if (text.size() > kMaxBytes)
        return false;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that the quote in \" does not end the string and
            // brackets later in it are not counted as nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}
} // namespace

std::optional<host::Json> ParseStoredJson(const std::string& text, const std::string& source) {
    // With its third argument false the parser returns a discarded value instead of throwing. A
    // refused text gets the same value, so one test below covers both cases.
    host::Json doc =
        WithinLimits(text) ? host::Json::parse(text, nullptr, false) : host::Json(host::Json::value_t::discarded);
    if (doc.is_discarded()) {
        host::Log::Warning("The file '" + source + "' is not JSON (or nests too deeply); it is ignored.");
        return std::nullopt;
    }
    return doc;
}

std::string AppDataPath(const std::string& relativePath) {
    std::string folder = host::Device::AppDataFolder();
    return folder.empty() ? std::string() : (fs::path(folder) / relativePath).string();
}

std::optional<std::string> ReadAppDataFile(const std::string& relativePath) {
    std::string path = AppDataPath(relativePath);
    std::error_code ec;
    // The overload with an error code keeps a missing or unreadable path from throwing.
    if (path.empty() || !fs::is_regular_file(path, ec))
        return std::nullopt;
    return host::files::ReadAll(path);
}

bool WriteAppDataFile(const std::string& relativePath, const std::string& text) {
    std::string path = AppDataPath(relativePath);
    if (path.empty()) {
        host::Log::Warning("'" + relativePath + "' cannot be written: there is no app data folder.");
        return false;
    }
    // A failure to create the folders is not reported here; the write that follows has its own
    // result and message.
    std::error_code ec;
    if (fs::path(path).has_parent_path())
        fs::create_directories(fs::path(path).parent_path(), ec);
    std::string error;
    if (!host::files::WriteAtomically(path, text, &error)) {
        host::Log::Warning("'" + path + "' cannot be written: " + error);
        return false;
    }
    return true;
}

} // namespace Orlind::App::Utility
