#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "app/catalogue/offline/OfflineObjects.hpp"
#include "json/Json.hpp"

namespace Orlind::App {

// The top-level wrapper of the offline catalogue files: {"Items": [...]}.
template <class T> class JsonHelper {
public:
    struct Wrapper {
        std::vector<T> Items;
    };

    // The member after "Items" that names the write a pair of files belongs to; readers that know only
    // "Items" pass over it.
    static constexpr const char* GenerationMember = "Generation";

    static std::string ToJson(const std::vector<T>& items) { return ToJson(items, false); }
    // Throws std::runtime_error when a text is not UTF-8. A non-empty `generation` is written after the items.
    static std::string ToJson(const std::vector<T>& items, bool prettyPrint, const std::string& generation = "") {
        host::Json array = host::Json::array();
        for (const T& item : items)
            array.push_back(ToJsonValue(item));
        host::Json root = host::Json::object();
        host::AppendMember(root, "Items", std::move(array));
        if (!generation.empty())
            host::AppendMember(root, GenerationMember, generation);
        try {
            return root.dump(prettyPrint ? 4 : -1, ' ', false, host::Json::error_handler_t::strict);
        } catch (const host::Json::exception& e) {
            throw std::runtime_error(std::string("a text to be written is not UTF-8 (") + e.what() + ")");
        }
    }
    // The items of a value read by the host's reader; throws std::runtime_error naming the place.
    static std::vector<T> FromJson(const host::Json& json) {
        if (!json.is_object())
            throw std::runtime_error("the file is not a JSON object");
        auto it = json.find("Items");
        if (it == json.end())
            throw std::runtime_error("the member Items is missing");
        if (!it->is_array())
            throw std::runtime_error("Items is not an array");
        std::vector<T> items(it->size());
        for (size_t i = 0; i < items.size(); ++i)
            FromJsonValue((*it)[i], "Items[" + std::to_string(i) + "]", items[i]);
        return items;
    }
    // The generation of a value read by the host's reader; empty when it has none (a file of an older
    // version, or one written alone). Throws std::runtime_error when it is not a text.
    static std::string GenerationOf(const host::Json& json) {
        auto it = json.is_object() ? json.find(GenerationMember) : json.end();
        if (!json.is_object() || it == json.end())
            return {};
        if (!it->is_string())
            throw std::runtime_error(std::string("the member ") + GenerationMember + " is not a text");
        return it->template get<std::string>();
    }
};

} // namespace Orlind::App
