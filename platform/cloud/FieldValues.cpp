/*
 * Recognises, reads and builds the one-member tagged objects. The Is tests for timestamps and
 * references look at the tag alone, while the TryGet readers also check the value under it, so a
 * value can pass the first and fail the second.
 */
#include "cloud/FieldValues.hpp"

#include <cmath>

namespace host::cloud {
namespace {
// Exactly one member is required: {"$ref": "a/b", "x": 1} is an ordinary object.
bool HasOnly(const FieldValues::Json& value, const char* tag) {
    return value.is_object() && value.size() == 1 && value.contains(tag);
}
} // namespace

bool FieldValues::IsTagged(const Json& value) {
    return HasOnly(value, "$timestamp") || HasOnly(value, "$ref") || HasOnly(value, "$double");
}
bool FieldValues::IsTimestamp(const Json& value) {
    return HasOnly(value, "$timestamp");
}
bool FieldValues::IsReference(const Json& value) {
    return HasOnly(value, "$ref");
}
bool FieldValues::IsNumber(const Json& value) {
    return value.is_number() || (HasOnly(value, "$double") && value["$double"].is_number());
}

bool FieldValues::TryGetTimestamp(const Json& value, DateTime& out) {
    if (!IsTimestamp(value) || !value["$timestamp"].is_string())
        return false;
    // Parsed into a local, so `out` stays untouched on failure.
    DateTime parsed;
    if (!DateTime::TryParseIso(value["$timestamp"].get<std::string>(), parsed))
        return false;
    out = parsed.WithKind(DateTimeKind::Unspecified);
    return true;
}

bool FieldValues::TryGetReference(const Json& value, DocumentReference& out) {
    if (!IsReference(value) || !value["$ref"].is_string())
        return false;
    DocumentReference ref(value["$ref"].get<std::string>());
    if (!ref.IsValid())
        return false;
    out = std::move(ref);
    return true;
}

FieldValues::Json FieldValues::Timestamp(const DateTime& value) {
    return Json{{"$timestamp", value.WithKind(DateTimeKind::Utc).ToIsoString()}};
}
FieldValues::Json FieldValues::Reference(const DocumentReference& value) {
    return Json{{"$ref", value.Path()}};
}
FieldValues::Json FieldValues::Double(double value) {
    // 2.0 becomes {"$double": 2.0} and 2.5 stays a plain number. NaN and the infinities are not
    // tagged either.
    if (std::isfinite(value) && std::floor(value) == value)
        return Json{{"$double", value}};
    return Json(value);
}

} // namespace host::cloud
