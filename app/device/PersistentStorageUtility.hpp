#pragma once
#include <any>
#include <map>
#include <string>

#include "app/codecs/StoredJson.hpp"
#include "log/Log.hpp"
#include "registry/FieldVisitor.hpp"
#include "store/RuntimeValue.hpp"
#include "text/Text.hpp"

namespace Orlind::App::Utility {

// A store of objects as JSON files in the app data folder, by relative path. T is any type with serialised
// fields (a Fields(host::FieldVisitor&) member); the last object saved under a path is held in memory for
// the app's lifetime.
class PersistentStorageUtility {
public:
    // The object saved under the path in this run when it is a T; else the file read as a T; else the
    // fallback (also for a blank, unreadable or malformed file). A read from the file is not held.
    template <class T> static T LoadObject(const std::string& relativePath, T fallback) {
        if (auto it = cachedObjects->find(relativePath); it != cachedObjects->end())
            if (const T* held = std::any_cast<T>(&it->second))
                return *held;
        auto text = ReadAppDataFile(relativePath);
        if (!text || host::text::IsBlank(*text))
            return fallback;
        auto doc = ParseStoredJson(*text, relativePath);
        if (!doc || !doc->is_object()) {
            if (doc)
                host::Log::Warning("The file '" + relativePath + "' holds no object; it is ignored.");
            return fallback;
        }
        T value{};
        host::FieldVisitor reader(true, *doc, nullptr, "'" + relativePath + "'");
        value.Fields(reader);
        return reader.ErrorCount() == 0 ? value : fallback;
    }

    // Holds the value under the path, then writes its JSON (not indented), replacing the file.
    template <class T> static void SaveObject(const std::string& relativePath, const T& value) {
        cachedObjects[relativePath] = value;
        host::Json doc = host::Json::object();
        host::FieldVisitor writer(false, doc, nullptr, "'" + relativePath + "'");
        T copy = value;
        copy.Fields(writer);
        WriteAppDataFile(relativePath, doc.dump(-1, ' ', false, host::Json::error_handler_t::replace));
    }

    // Held in memory or stored as a file.
    static bool ObjectExists(const std::string& relativePath);
    // Forgets the held object and deletes the file; true when a file was deleted.
    static bool DeleteObject(const std::string& relativePath);

    // Forgets every held object (tests).
    static void Reset() { cachedObjects.Reset(); }

private:
    static inline host::RuntimeValue<std::map<std::string, std::any>> cachedObjects;
};

} // namespace Orlind::App::Utility
