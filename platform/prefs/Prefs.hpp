#pragma once
#include <cstdint>
#include <string>

namespace host {
namespace files {
class FileWriter;
}

// Preferences: strings, 32-bit integers and floats by key, kept in one JSON file. The file is written
// atomically when saved, at quit, and after every frame in which a value changed: the end of the frame hands
// the file's text to the runtime's writer, which writes it off the main thread, so no frame waits on the disk.
class Prefs {
public:
    // Reads the file; a file that is not readable JSON or lies beyond the preferences file's limits (size,
    // nesting, UTF-8, number range) is kept aside under another name and the preferences start empty. An
    // empty path keeps the preferences in memory only. Saves go through `writer` (written at once without one).
    static void Open(const std::string& filePath, files::FileWriter* writer = nullptr);
    static void Close();
    static const std::string& FilePath();

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now and waits for it; false when it could not be written (logged). A preference whose
    // key or text is not UTF-8 is left out of the file and logged once; the others are written.
    static bool Save();
    // Called by the frame loop at the end of a frame: hands a changed file to the writer without waiting. A
    // failed write is logged when the frame loop collects it, and the changes count as unsaved again.
    static void SaveIfChanged();
    static bool HasUnsavedChanges();
};

} // namespace host
