#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "app/catalogue/records/CloudFieldReader.hpp"
#include "app/catalogue/records/IFirebaseValidate.hpp"
#include "app/catalogue/records/Uri.hpp"
#include "cloud/References.hpp"
#include "hash/Hash128.hpp"
#include "time/DateTime.hpp"

namespace Orlind::App::Backend {

// A reference to one stored file: its cache key, address, size and version time. Its Hash names the
// cached version of the file.
class ContentDataReference : public IFirebaseValidate {
public:
    // The version time of a reference whose document gives none: fixed, so that the reference's hash is
    // the same on every read (1970-01-01 00:00:00, without a zone).
    static const host::DateTime DefaultTimestamp;

    host::cloud::DocumentReference Reference;
    std::string Key;
    host::DateTime Timestamp = DefaultTimestamp;
    std::string path;
    int64_t SizeBytes = 0;

    // `path` parsed as a URI; setting it stores the URI's text.
    Uri Path() const { return Uri(path); }
    void SetPath(const Uri& uri) { path = uri.ToString(); }

    // XXH3-128 of the canonical address, the size in decimal and the version time as HashTimestampText,
    // with nothing between them. An address that is not a URI takes part as written.
    host::Hash128 Hash() const;
    // The version time as the hash reads it: always "yyyy-MM-dd HH:mm:ss" (whole seconds, 24-hour clock,
    // no zone), whatever the device's language or region.
    static std::string HashTimestampText(const host::DateTime& time);

    // Gives a reference without a usable key the path of its document as key (logged as an error).
    // Always true.
    bool Validate() override;
    // True when `key` names a folder inside the file cache: not empty, relative, and no segment that is
    // empty, "." or ".." (and no '\' or NUL).
    static bool IsSafeKey(std::string_view key);

    void CloudFields(CloudFieldReader& r);
    // After it was read as part of a document: a missing or unsafe key becomes the document's path plus
    // the field's place in it, so that no two references of one document share a fallback key.
    void AfterRead(const std::string& place);

private:
    void RepairKey(const std::string& fallbackKey, const std::string& where);
};

} // namespace Orlind::App::Backend
