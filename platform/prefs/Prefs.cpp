#include "prefs/Prefs.hpp"

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "files/Files.hpp"
#include "log/Log.hpp"
#include "registry/JsonNumbers.hpp"

namespace host {
namespace {
using Value = std::variant<std::string, int32_t, float>;
struct PrefsState {
    std::string path;
    std::map<std::string, Value> values;
    bool dirty = false;
    // The last save failed and nothing changed since: the end of a frame does not try again (and log
    // again) every frame; the next change, an explicit save or quitting does.
    bool failed = false;
};
PrefsState& P() {
    static PrefsState state;
    return state;
}

Json Encode(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return {{"type", "string"}, {"value", *s}};
    if (auto* i = std::get_if<int32_t>(&v))
        return {{"type", "int"}, {"value", *i}};
    return {{"type", "float"}, {"value", FloatToJson(std::get<float>(v))}};
}

bool Decode(const Json& j, Value& out) {
    if (!j.is_object() || !j.contains("type") || !j.contains("value"))
        return false;
    auto type = j["type"];
    auto& v = j["value"];
    if (type == "string" && v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    if (type == "int" && v.is_number_integer()) {
        auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX)
            return false;
        out = static_cast<int32_t>(n);
        return true;
    }
    float f = 0;
    if (type == "float" && FloatFromJson(v, f)) {
        out = f;
        return true;
    }
    return false;
}

void Set(const std::string& key, Value v) {
    auto& p = P();
    auto it = p.values.find(key);
    if (it != p.values.end() && it->second == v)
        return;
    p.values[key] = std::move(v);
    p.dirty = true;
    p.failed = false;
}
} // namespace

void Prefs::Open(const std::string& filePath) {
    auto& p = P();
    p = PrefsState{};
    p.path = filePath;
    if (filePath.empty())
        return;
    auto text = files::ReadAll(filePath);
    if (!text) {
        std::error_code ec;
        if (std::filesystem::exists(filePath, ec)) {
            // There but not readable: never save over it.
            Log::Error("The preferences file '" + filePath +
                       "' cannot be read; the preferences start with their defaults and are not saved.");
            p.path.clear();
        }
        return;
    }
    Json doc = Json::parse(*text, nullptr, false);
    bool ok = doc.is_object() && doc.contains("values") && doc["values"].is_object();
    std::map<std::string, Value> values;
    if (ok) {
        for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
            Value v;
            if (!Decode(it.value(), v)) {
                ok = false;
                break;
            }
            values[it.key()] = std::move(v);
        }
    }
    if (!ok) {
        std::string aside = files::FreeNameBeside(filePath, ".unreadable");
        std::error_code ec;
        std::filesystem::rename(filePath, aside, ec);
        if (ec) {
            // It stays where it is; saving over it would lose it, so these preferences live in memory only.
            Log::Error("The preferences file '" + filePath + "' is unreadable and could not be kept aside (" +
                       ec.message() + "); the preferences start with their defaults and are not saved.");
            p.path.clear();
            return;
        }
        Log::Warning("The preferences file '" + filePath + "' is unreadable; it was kept as '" + aside +
                     "' and the preferences start with their defaults.");
        return;
    }
    p.values = std::move(values);
}

void Prefs::Close() {
    if (P().dirty)
        Save(); // quitting tries once more, even after a failed save

    P() = PrefsState{};
}

const std::string& Prefs::FilePath() { return P().path; }

void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void Prefs::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = P().values.find(key);
    if (it == P().values.end())
        return defaultValue;
    auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : defaultValue;
}
int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) {
    auto it = P().values.find(key);
    if (it == P().values.end())
        return defaultValue;
    auto* i = std::get_if<int32_t>(&it->second);
    return i ? *i : defaultValue;
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = P().values.find(key);
    if (it == P().values.end())
        return defaultValue;
    auto* f = std::get_if<float>(&it->second);
    return f ? *f : defaultValue;
}
bool Prefs::HasKey(const std::string& key) { return P().values.count(key) > 0; }
void Prefs::DeleteKey(const std::string& key) {
    if (P().values.erase(key)) {
        P().dirty = true;
        P().failed = false;
    }
}
void Prefs::DeleteAll() {
    if (!P().values.empty()) {
        P().dirty = true;
        P().failed = false;
    }
    P().values.clear();
}

bool Prefs::Save() {
    auto& p = P();
    if (p.path.empty()) {
        p.dirty = false;
        return true;
    }
    Json doc;
    doc["values"] = Json::object();
    for (auto& [k, v] : p.values)
        doc["values"][k] = Encode(v);
    std::string error;
    if (!files::WriteAtomically(p.path, doc.dump(1), &error)) {
        Log::Error("The preferences could not be saved: " + error);
        p.failed = true;
        return false;
    }
    p.dirty = false;
    p.failed = false;
    return true;
}

void Prefs::SaveIfChanged() {
    if (P().dirty && !P().failed)
        Save();
}
bool Prefs::HasUnsavedChanges() { return P().dirty; }

} // namespace host
