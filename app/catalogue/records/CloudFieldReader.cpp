/*
 * Names the kind of a JSON value for the "holds" part of a conversion error's message.
 */
#include "app/catalogue/records/CloudFieldReader.hpp"

namespace Orlind::App::Backend {

std::string CloudFieldReader::Describe(const Json& j) {
    using host::cloud::FieldValues;
    if (j.is_null())
        return "null";
    if (j.is_boolean())
        return "a boolean";
    if (j.is_number())
        return "a number";
    if (j.is_string())
        return "a text";
    if (j.is_array())
        return "a list";
    if (FieldValues::IsTimestamp(j))
        return "a timestamp";
    if (FieldValues::IsReference(j))
        return "a document reference";
    // Must follow the timestamp and reference tests: whatever tagged value is left, such as a
    // "$double" object, counts as a number.
    if (FieldValues::IsTagged(j))
        return "a number";
    return "a map";
}

} // namespace Orlind::App::Backend
