#pragma once
#include <nlohmann/json.hpp>

#include "cloud/References.hpp"
#include "time/DateTime.hpp"

namespace host::cloud {

// Document fields are JSON values; the kinds JSON lacks are tagged objects with one member:
//   {"$timestamp": "2023-11-01T00:00:00Z"}  a timestamp (read as a date-time without a zone)
//   {"$ref": "environments/prod/titles/t1"}  a document reference
//   {"$double": 1}                           a double whose value is integral
class FieldValues {
public:
    using Json = nlohmann::ordered_json;

    static bool IsTagged(const Json& value);
    static bool IsTimestamp(const Json& value);
    static bool IsReference(const Json& value);
    // A number, or a tagged double.
    static bool IsNumber(const Json& value);

    // False when `value` is not a well-formed value of that kind.
    static bool TryGetTimestamp(const Json& value, DateTime& out);
    static bool TryGetReference(const Json& value, DocumentReference& out);

    static Json Timestamp(const DateTime& value);
    static Json Reference(const DocumentReference& value);
    static Json Double(double value);
};

} // namespace host::cloud
