/*
 * Turns the four typed containers into one JSON object and back. Writing gives each container two
 * parallel lists, keys and values, which are paired by position. Reading goes container by
 * container, checks each list element by element and then hands both lists to the container
 * together. Wrong shapes and types end in UnreadableSavedStateError, and a partly read collection
 * is never returned.
 */
#include "engine/session/SaveDataContainerCollection.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include <vector>

#include "registry/FieldCodec.hpp"
#include "json/JsonReader.hpp"

namespace Wendle::Engine {
namespace {

using Json = nlohmann::ordered_json;

// Position alone ties a value to its key, so Keys() and Values() must run in the same order. Keys
// a and b with values 1 and 2 become {"keys":["a","b"],"values":[1,2]}.
template <class Container, class ToJson> Json ContainerToJson(const Container& container, ToJson toJson) {
    Json values = Json::array();
    for (const auto& value : container.Values())
        values.push_back(toJson(value));
    Json result = Json::object();
    result["keys"] = container.Keys();
    result["values"] = std::move(values);
    return result;
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Reads one array member of a container object; a missing member is an empty list.
template <class T, class Read>
std::vector<T> ReadList(const Json& container, std::string_view containerName, const char* member, const char* expected,
                        Read read) {
    std::vector<T> result;
    auto it = container.find(member);
    if (it == container.end())
        return result;
    std::string where = Quoted(containerName) + "." + Quoted(member);
    if (!it->is_array())
        throw UnreadableSavedStateError(where + " is not an array");
    result.reserve(it->size());
    for (const auto& element : *it) {
        T value{};
        // The first bad element ends the whole read. A string among the integers is reported as
        // "ints"."values" holds string where a 32-bit integer belongs.
        if (!read(element, value))
            throw UnreadableSavedStateError(where + " holds " + element.type_name() + " where " + expected +
                                            " belongs");
        result.push_back(std::move(value));
    }
    return result;
}

template <class Container, class Read>
void ReadContainer(const Json& root, const char* name, const char* expected, Container& into, Read read) {
    using T = typename std::decay_t<decltype(into.Values())>::value_type;
    auto it = root.find(name);
    if (it == root.end())
        return;
    if (!it->is_object())
        throw UnreadableSavedStateError(Quoted(name) + " is not an object");
    auto keys = ReadList<std::string>(*it, name, "keys", "a string", [](const Json& j, std::string& out) {
        if (!j.is_string())
            return false;
        out = j.get<std::string>();
        return true;
    });
    auto values = ReadList<T>(*it, name, "values", expected, read);
    // The sizes are taken before the lists are moved into Assign, because the error text needs
    // them and a moved-from vector no longer gives them reliably.
    size_t keyCount = keys.size();
    size_t valueCount = values.size();
    // A missing list has been read as empty, so two keys without a "values" member arrive here as
    // 2 against 0 and are refused.
    if (!into.Assign(std::move(keys), std::move(values)))
        throw UnreadableSavedStateError(Quoted(name) + " has " + std::to_string(keyCount) + " keys but " +
                                        std::to_string(valueCount) + " values");
}

// The values by the host's one field codec; a value of another kind or beyond its type's range is refused.
template <class T> bool ReadValue(const Json& j, T& out) {
    // The JSON number 5 passes and 5.0 does not, whatever the field codec itself would accept.
    if constexpr (std::is_same_v<T, int32_t>)
        if (!j.is_number_integer())
            return false; // integers are written without a fraction
    if constexpr (std::is_same_v<T, std::string>)
        if (!j.is_string())
            return false;
    return host::FieldDecode(j, out) == host::FieldFault::None;
}

} // namespace

std::string SaveDataContainerCollection::ToJson() const {
    Json root = Json::object();
    root["bools"] = ContainerToJson(bools, [](bool b) { return Json(b); });
    root["ints"] = ContainerToJson(ints, [](int32_t i) { return Json(i); });
    // Floats go through the codec because JSON has no number for NaN or infinity; a plain Json
    // value would be dumped as null.
    root["floats"] = ContainerToJson(floats, [](float f) { return host::FieldEncode(f); });
    root["strings"] = ContainerToJson(strings, [](const std::string& s) { return Json(s); });
    // Text that is not valid UTF-8 cannot be written as JSON; such bytes become U+FFFD instead of failing
    // the whole save.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

SaveDataContainerCollection SaveDataContainerCollection::FromJson(std::string_view json) {
    Json root;
    try {
        root = host::ReadJson(json, host::json_limits::SavedState, "saved state");
    } catch (const host::JsonReadError& e) {
        // The reader's own exception is translated, so that callers meet the same error type for
        // bad syntax as for bad content.
        throw UnreadableSavedStateError("the text is not JSON (" + e.Detail() + ")");
    }
    if (!root.is_object())
        throw UnreadableSavedStateError(std::string("the text is JSON ") + root.type_name() + ", not an object");
    SaveDataContainerCollection result;
    ReadContainer(root, "bools", "a boolean", result.bools, ReadValue<bool>);
    ReadContainer(root, "ints", "a 32-bit integer", result.ints, ReadValue<int32_t>);
    ReadContainer(root, "floats", "a float", result.floats, ReadValue<float>);
    ReadContainer(root, "strings", "a string", result.strings, ReadValue<std::string>);
    return result;
}

} // namespace Wendle::Engine
