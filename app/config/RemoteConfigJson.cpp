/*
 * Converts remote-configuration JSON into typed values and writes the aspect-ratio map back as
 * JSON. The list and map readers check the shape first, fill a local container and move it into
 * the output only at the end, so a value that throws halfway leaves the caller's previous content
 * untouched. The numeric readers leave the range check to the host's field codec and turn its
 * faults into exceptions.
 */
#include "app/config/RemoteConfigJson.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "registry/FieldCodec.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App::Backend {

void RemoteConfigJson::From(const Json& j, std::vector<std::string>& out) {
    // Null is accepted as an empty list, whereas text or an object throws.
    if (j.is_null()) {
        out.clear();
        return;
    }
    if (!j.is_array())
        throw std::runtime_error("The value is not a JSON array.");
    std::vector<std::string> list;
    for (auto& item : j) {
        if (!item.is_string())
            throw std::runtime_error("The array holds a value that is not a string.");
        list.push_back(item.get<std::string>());
    }
    out = std::move(list);
}

// Null gives no list at all, which stays distinct from the empty list that [] gives. Anything else
// goes through the plain list reader and its checks.
void RemoteConfigJson::From(const Json& j, std::optional<std::vector<std::string>>& out) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    std::vector<std::string> list;
    From(j, list);
    out = std::move(list);
}

void RemoteConfigJson::From(const Json& j, std::map<Wendle::Engine::VariationTarget, float>& out) {
    if (j.is_null()) {
        out.clear();
        return;
    }
    if (!j.is_object())
        throw std::runtime_error("The value is not a JSON object.");
    std::map<Wendle::Engine::VariationTarget, float> map;
    for (auto& [name, value] : j.items()) {
        Wendle::Engine::VariationTarget target;
        // One unknown name rejects the whole object, including the entries already read. For
        // example, {"Tresk_3_2": 1.5} gives one entry, and adding a name outside the enumeration
        // makes the call throw.
        if (!host::EnumFromString(name, target))
            throw std::runtime_error("'" + name + "' is not a device class.");
        float ratio = 0;
        if (!value.is_number())
            throw std::runtime_error("The ratio of " + name + " is not a number.");
        if (host::FieldDecode(value, ratio, host::CloudRules) != host::FieldFault::None)
            throw std::runtime_error("The ratio of " + name + " is beyond the float range.");
        map[target] = ratio;
    }
    out = std::move(map);
}

void RemoteConfigJson::From(const Json& j, IntroScreenPopup& out) {
    out = IntroScreenPopup::FromJson(j);
}

void RemoteConfigJson::From(const Json& j, int32_t& out) {
    // Tested apart from the decoding so that the messages differ: the text "30" is reported as not
    // a number, while 2147483648 is a number but one above the 32-bit maximum.
    if (!j.is_number())
        throw std::runtime_error("The value is not a JSON number.");
    if (host::FieldDecode(j, out, host::CloudRules) != host::FieldFault::None)
        throw std::runtime_error("The value is not a 32-bit integer.");
}

void RemoteConfigJson::From(const Json& j, float& out) {
    if (host::FieldDecode(j, out, host::CloudRules) != host::FieldFault::None)
        throw std::runtime_error("The value is not a number within the float range.");
}

void RemoteConfigJson::From(const Json& j, double& out) {
    if (host::FieldDecode(j, out, host::CloudRules) != host::FieldFault::None)
        throw std::runtime_error("The value is not a number.");
}

// Keys are the enumeration names that the matching From looks up, so its output can be read back.
// An empty map gives an empty object, not null.
RemoteConfigJson::Json RemoteConfigJson::To(const std::map<Wendle::Engine::VariationTarget, float>& v) {
    Json j = Json::object();
    for (auto& [target, ratio] : v)
        j[host::EnumToString(target)] = host::FloatToJson(ratio);
    return j;
}

} // namespace Orlind::App::Backend
