/*
 * Gives a stored file's reference a usable cache key and a hash built from its address, size and
 * version time. Validate covers a reference that is a whole document, AfterRead one nested in a
 * document; both go through RepairKey, which leaves a usable key alone.
 */
#include "app/catalogue/records/ContentDataReference.hpp"

#include <cstdio>

#include "files/CacheKey.hpp"
#include "log/Log.hpp"

namespace Orlind::App::Backend {

const host::DateTime ContentDataReference::DefaultTimestamp(1970, 1, 1);

std::string ContentDataReference::HashTimestampText(const host::DateTime& time) {
    char buf[32];
    // A four-digit year gives 19 characters plus the terminator, which fits the 32 bytes.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", time.Year(), time.Month(), time.Day(), time.Hour(),
                  time.Minute(), time.Second());
    return buf;
}

host::Hash128 ContentDataReference::Hash() const {
    return host::Hash128::Of(Path().ToString() + std::to_string(SizeBytes) + HashTimestampText(Timestamp));
}

bool ContentDataReference::IsSafeKey(std::string_view key) {
    return host::files::IsSafeCacheKey(key);
}

void ContentDataReference::RepairKey(const std::string& fallbackKey, const std::string& where) {
    if (IsSafeKey(Key))
        return;
    if (Key.empty())
        host::Log::Error("ContentDataReference " + where + " has empty key, using path as backup key");
    else
        host::Log::Error("ContentDataReference " + where + " has an unusable key, using path as backup key");
    // A reference read from no document falls back to a key made from its address.
    Key = IsSafeKey(fallbackKey) ? fallbackKey : "content/" + host::Hash128::Of(path).ToString();
}

bool ContentDataReference::Validate() {
    RepairKey(Reference.Path(), Reference.Path());
    return true;
}

void ContentDataReference::AfterRead(const std::string& place) {
    // In the document environments/e/flags/nl, the field "ImageTexture" falls back to the key
    // "environments/e/flags/nl/ImageTexture".
    if (Reference.IsSet())
        RepairKey(Reference.Path() + "/" + place, Reference.Path());
    else
        RepairKey(std::string(), place);
}

// Runs before either repair, which needs Reference and path filled in.
void ContentDataReference::CloudFields(CloudFieldReader& r) {
    r.DocumentReference(Reference);
    r.Field("key", Key);
    r.Field("timestamp", Timestamp);
    r.Field("path", path);
    r.Field("sizeBytes", SizeBytes);
}

} // namespace Orlind::App::Backend
