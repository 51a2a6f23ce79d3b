#include "prefs/Prefs.hpp"

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include <set>

#include "files/FileWriter.hpp"
#include "files/Files.hpp"
#include "files/StoredFile.hpp"
#include "log/Log.hpp"
#include "registry/FieldCodec.hpp"
#include "store/RuntimeValue.hpp"
#include "json/JsonReader.hpp"
#include "json/Utf8.hpp"

namespace host {
namespace {
using Value = std::variant<std::string, int32_t, float>;
struct PrefsState {
    std::string path;
    files::FileWriter* writer = nullptr;
    // Each opening and each handed-over text has its number, so that a write's late completion only
    // counts for the latest text of the same opening.
    uint64_t opening = 0;
    uint64_t version = 0;
    std::map<std::string, Value> values;
    bool dirty = false;
    // The last save failed and nothing changed since: the end of a frame does not try again (and log
    // again) every frame; the next change, an explicit save or quitting does.
    bool failed = false;
    // Keys whose key or text is not UTF-8, which JSON cannot hold: they stay in memory, are left out of the
    // file and are logged once.
    std::set<std::string> unwritable;
};
// The current runtime's preferences.
PrefsState& P() {
    static const RuntimeValue<PrefsState> state;
    return state.Value();
}

Json Encode(const Value& v) {
    Json j = Json::object();
    if (auto* s = std::get_if<std::string>(&v)) {
        AppendMember(j, "type", "string");
        AppendMember(j, "value", FieldEncode(*s));
    } else if (auto* i = std::get_if<int32_t>(&v)) {
        AppendMember(j, "type", "int");
        AppendMember(j, "value", FieldEncode(*i));
    } else {
        AppendMember(j, "type", "float");
        AppendMember(j, "value", FieldEncode(std::get<float>(v)));
    }
    return j;
}

bool Decode(const Json& j, Value& out) {
    if (!j.is_object())
        return false;
    auto type = j.find("type");
    auto value = j.find("value");
    if (type == j.end() || value == j.end() || !type->is_string())
        return false;
    const auto& name = type->get_ref<const std::string&>();
    if (name == "string" && value->is_string()) {
        out = value->get<std::string>();
        return true;
    }
    if (name == "int" && value->is_number_integer()) {
        int32_t n = 0;
        if (FieldDecode(*value, n) != FieldFault::None)
            return false;
        out = n;
        return true;
    }
    float f = 0;
    if (name == "float" && FieldDecode(*value, f) == FieldFault::None) {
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

void Prefs::Open(const std::string& filePath, files::FileWriter* writer) {
    auto& p = P();
    uint64_t opening = p.opening + 1;
    p = PrefsState{};
    p.opening = opening;
    p.writer = writer;
    p.path = filePath;
    if (filePath.empty())
        return;
    // Checked before it is read: a pipe, a device or a huge file in its place never holds up the start.
    auto stored = files::ReadStored(filePath, json_limits::Prefs.maxBytes);
    if (stored.status == files::StoredFile::Status::Missing)
        return;
    if (stored.status == files::StoredFile::Status::Unreadable) {
        // There but not readable: never save over it.
        Log::Error("The preferences file '" + filePath +
                   "' cannot be read; the preferences start with their defaults and are not saved.");
        p.path.clear();
        return;
    }
    // Too deep, too big, not UTF-8 or not JSON: unreadable like any other bad file.
    JsonReadResult read;
    if (stored)
        read = TryReadJson(stored.content, json_limits::Prefs, filePath);
    std::string reason = !stored ? "it " + stored.reason : read ? "" : read.detail;
    const Json* entries = nullptr;
    if (read && read.value->is_object())
        if (auto it = read.value->find("values"); it != read.value->end() && it->is_object())
            entries = &*it;
    bool ok = entries != nullptr;
    std::map<std::string, Value> values;
    if (ok) {
        for (auto it = entries->begin(); it != entries->end(); ++it) {
            Value v;
            if (!Decode(it.value(), v)) {
                ok = false;
                reason = "the value of '" + QuoteForMessage(it.key()) + "' is not a preference";
                break;
            }
            values.emplace_hint(values.end(), it.key(), std::move(v));
        }
    } else if (reason.empty()) {
        reason = "it has no object 'values'";
    }
    if (!ok) {
        auto aside = files::SetAside(filePath);
        if (!aside) {
            // It stays where it is; saving over it would lose it, so these preferences live in memory only.
            Log::Error("The preferences file '" + filePath + "' is unreadable and could not be kept aside (" +
                       aside.error + "); the preferences start with their defaults and are not saved.");
            p.path.clear();
            return;
        }
        Log::Warning("The preferences file '" + filePath + "' is unreadable; it was kept as '" + *aside +
                     "' and the preferences start with their defaults.");
        Log::Info("The preferences file '" + filePath + "': " + reason + ".");
        return;
    }
    p.values = std::move(values);
}

void Prefs::Close() {
    auto& p = P();
    if (p.dirty)
        Save(); // quitting tries once more, even after a failed save
    else if (p.writer && !p.path.empty())
        p.writer->WaitFor(p.path); // the last handed-over text is on disk (or its failure logged)
    uint64_t opening = p.opening;
    p = PrefsState{};
    p.opening = opening;
}

const std::string& Prefs::FilePath() {
    return P().path;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}
void Prefs::SetInt(const std::string& key, int32_t value) {
    Set(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}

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
bool Prefs::HasKey(const std::string& key) {
    return P().values.count(key) > 0;
}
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

namespace {
// The file's text: every preference that JSON can hold.
std::string FileText() {
    auto& p = P();
    Json doc = Json::object();
    Json& entries = AppendMember(doc, "values", Json::object());
    for (auto& [k, v] : p.values) {
        auto* text = std::get_if<std::string>(&v);
        if (!IsValidUtf8(k) || (text && !IsValidUtf8(*text))) {
            if (p.unwritable.insert(k).second)
                Log::Error("The preference '" + QuoteForMessage(k) +
                           "' is not saved: its key or text is not UTF-8. The other preferences are saved.");
            continue;
        }
        AppendMember(entries, k, Encode(v));
    }
    return doc.dump(1);
}

// A write has ended. Only the latest text counts: a failure of an older one is mended by the newer write.
void Written(uint64_t opening, uint64_t version, bool ok, const std::string& error) {
    auto& p = P();
    if (p.opening != opening || p.version != version)
        return;
    if (ok) {
        p.failed = false;
        return;
    }
    Log::Error("The preferences could not be saved: " + error);
    p.dirty = true;
    p.failed = true;
}

// Hands the current text to the writer (or writes it at once without one).
void Hand() {
    auto& p = P();
    std::string text = FileText();
    p.dirty = false;
    uint64_t version = ++p.version;
    uint64_t opening = p.opening;
    if (!p.writer) {
        auto written = files::WriteAtomically(p.path, text);
        Written(opening, version, written.ok, written.error);
        return;
    }
    p.writer->Submit(p.path, std::move(text), 0644,
                     [opening, version](bool ok, const std::string& error) { Written(opening, version, ok, error); });
}
} // namespace

bool Prefs::Save() {
    auto& p = P();
    if (p.path.empty()) {
        p.dirty = false;
        return true;
    }
    Hand();
    if (p.writer)
        p.writer->WaitFor(p.path);
    return !p.failed;
}

void Prefs::SaveIfChanged() {
    auto& p = P();
    if (p.dirty && !p.failed) {
        if (p.path.empty())
            p.dirty = false;
        else
            Hand();
    }
}
bool Prefs::HasUnsavedChanges() {
    return P().dirty;
}

} // namespace host
