/*
 * Remembers the result of a full bundle check under the bundle's path, so that a later open can
 * skip that work. A lookup tries the runtime's memory first and then the record file that a cached
 * version may have, and accepts either only if the file's stamp and directory hash still match.
 * Keeping a record updates the memory first and then the file. A missing, malformed or outdated
 * record gives nothing rather than an error.
 */
#include "bundles/BundleCheckRecord.hpp"

#include <sys/stat.h>

#include <memory>
#include <unordered_map>

#include "bundles/BundleCache.hpp"
#include "files/FileWriter.hpp"
#include "files/Files.hpp"
#include "files/StoredFile.hpp"
#include "log/Log.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "json/JsonReader.hpp"

namespace host {
namespace {

// The records of full checks made while this runtime lives, by bundle path.
struct BundleChecks {
    // Entries are replaced but not removed when a file changes; an outdated one stays until a
    // newer record for the same path takes its place, and Matches passes over it meanwhile.
    std::unordered_map<std::string, BundleCheckRecord> byPath;
    EventToken keep;
    static void Install(Runtime& runtime, const std::shared_ptr<BundleChecks>& state) {
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};

// The scene names are not compared: they are what the record delivers, not part of the file's
// identity.
bool Matches(const BundleCheckRecord& r, const BundleCheckRecord::Stamp& stamp, const Hash128& directory) {
    return r.stamp == stamp && r.directory == directory;
}

// The member names must stay the same as those FromText reads; a member missing there makes the
// whole record count as absent.
std::string ToText(const BundleCheckRecord& r) {
    Json doc = Json::object();
    doc["size"] = r.stamp.size;
    doc["modifiedNs"] = r.stamp.modifiedNs;
    doc["inode"] = r.stamp.inode;
    doc["device"] = r.stamp.device;
    doc["directory"] = r.directory.ToString();
    doc["scenes"] = r.sceneNames;
    return doc.dump() + "\n";
}

// Accepts whole numbers only: 1.5 or "1" is refused. `out` is left untouched on failure.
template <class T> bool Take(const Json& doc, const char* member, T& out) {
    auto it = doc.find(member);
    if (it == doc.end() || !it->is_number_integer())
        return false;
    out = it->get<T>();
    return true;
}

std::optional<BundleCheckRecord> FromText(const std::string& text, const std::string& source) {
    Json doc;
    try {
        doc = ReadJson(text, json_limits::BundleCheckRecord, source);
    } catch (const JsonReadError& e) {
        Log::Warning(std::string(e.what()) + " The bundle is checked whole again.");
        return std::nullopt;
    }
    // Filled step by step and given out only when every member has the right type, so a partly
    // read record does not escape.
    BundleCheckRecord r;
    if (!doc.is_object() || !Take(doc, "size", r.stamp.size) || !Take(doc, "modifiedNs", r.stamp.modifiedNs) ||
        !Take(doc, "inode", r.stamp.inode) || !Take(doc, "device", r.stamp.device))
        return std::nullopt;
    auto directory = doc.find("directory");
    auto scenes = doc.find("scenes");
    if (directory == doc.end() || !directory->is_string() ||
        !Hash128::TryParse(directory->get_ref<const std::string&>(), r.directory) || scenes == doc.end() ||
        !scenes->is_array())
        return std::nullopt;
    for (const Json& name : *scenes) {
        if (!name.is_string())
            return std::nullopt;
        r.sceneNames.push_back(name.get<std::string>());
    }
    return r;
}

} // namespace

std::optional<BundleCheckRecord::Stamp> BundleCheckRecord::StampOf(const std::string& path) {
    // stat follows links, so a link to a regular file gives the stamp of its target. A folder or a
    // missing file gives nothing.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020. The cast comes
    // before the multiplication so that it is done in 64 bits.
    return Stamp{static_cast<uint64_t>(st.st_size),
                 static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                 static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_dev)};
}

std::optional<BundleCheckRecord> BundleCheckRecord::Find(const std::string& path, const Stamp& stamp,
                                                         const Hash128& directory) {
    auto* checks = RuntimeLocal<BundleChecks>::Get();
    // A record in memory that does not match does not end the search; the file beside the version
    // may still hold one that does.
    if (checks) {
        auto it = checks->byPath.find(path);
        if (it != checks->byPath.end() && Matches(it->second, stamp, directory))
            return it->second;
    }
    // For a bundle outside the cache the path is empty and the search ends, as its record lives in
    // memory only.
    std::string recordPath = BundleCache::CheckRecordPath(path);
    if (recordPath.empty())
        return std::nullopt;
    files::StoredFile stored = files::ReadStored(recordPath, json_limits::BundleCheckRecord.maxBytes);
    if (!stored)
        return std::nullopt;
    auto record = FromText(stored.content, recordPath);
    if (!record || !Matches(*record, stamp, directory))
        return std::nullopt;
    // Spares the next open in this runtime from reading the record file, and replaces an outdated
    // entry.
    if (checks)
        checks->byPath[path] = *record;
    return record;
}

void BundleCheckRecord::Keep(const std::string& path, const BundleCheckRecord& record) {
    // Done before the write, so Find can use the record in this runtime even if the file is never
    // written.
    if (auto* checks = RuntimeLocal<BundleChecks>::Get())
        checks->byPath[path] = record;
    std::string recordPath = BundleCache::CheckRecordPath(path);
    if (recordPath.empty())
        return;
    // Losing the record only costs a full check on the next open, so a failed write is logged and left.
    if (Runtime::Exists()) {
        // The callback holds its own copy of the path, so it does not depend on this call's local
        // variables when it runs.
        Runtime::Current().Writer().Submit(
            recordPath, ToText(record), 0644, [recordPath](bool written, const std::string& error) {
                if (!written)
                    Log::Warning("The bundle check record '" + recordPath + "' was not written: " + error);
            });
        return;
    }
    // Without a runtime there is no writer to hand the text to, so it is written within this call.
    if (auto written = files::WriteAtomically(recordPath, ToText(record)); !written)
        Log::Warning("The bundle check record '" + recordPath + "' was not written: " + written.error);
}

} // namespace host
