#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace host {

// A JSON value that keeps the order of an object's members, as the host's files are written.
using Json = nlohmann::ordered_json;

// Appends a member without looking for one of the same name: building an object of n members costs n, not
// n squared (the order-keeping object finds names linearly). The caller knows the name is new.
inline Json& AppendMember(Json& object, std::string name, Json value) {
    if (!object.is_object())
        object = Json::object();
    auto& members = static_cast<Json::object_t::Container&>(*object.get_ptr<Json::object_t*>());
    members.emplace_back(std::move(name), std::move(value));
    return members.back().second;
}

} // namespace host
