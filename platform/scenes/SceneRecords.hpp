#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "math/Math.hpp"
#include "json/Json.hpp"
#include "json/JsonTape.hpp"

namespace host {

// A scene file as read in one pass: what each object and component holds and what was wrong with it, in
// file order. The components' fields are laid out in one tape, not a JSON tree each; nothing is live.
// SceneFile::Instantiate checks the records whole and then builds them.
struct SceneRecords {
    struct Component {
        int64_t id = 0;
        std::string type;
        uint32_t fields = 0; // the fields' value in `values`, when hasFields
        bool notObject = false;
        bool hasId = false;
        bool hasType = false;
        bool hasFields = false;
        bool fieldsBad = false;
        bool enabled = true;
        bool enabledBad = false;
    };
    struct Object {
        int64_t id = 0;
        int64_t parent = 0;
        std::string name = "Object";
        std::string tag = "Untagged";
        Vector3 position{};
        Vector3 rotation{};
        Vector3 scale{};
        int layer = 0;
        uint32_t firstComponent = 0;
        uint32_t componentCount = 0;
        bool active = true;
        bool notObject = false;
        bool hasId = false;
        bool hasParent = false;
        bool hasPosition = false;
        bool hasRotation = false;
        bool hasScale = false;
        bool nameBad = false;
        bool activeBad = false;
        bool layerBad = false;
        bool tagBad = false;
        bool parentBad = false;
        bool transformBad = false;
        bool componentsBad = false;
    };

    bool documentNotObject = false;
    bool hasObjects = false; // 'objects' is there and an array
    std::optional<std::string> name;
    std::vector<Object> objects;
    std::vector<Component> components;
    JsonTape values; // every component's fields
};

// Reads a scene file's text within the scene file's limits. Throws JsonReadError.
SceneRecords ReadSceneRecords(std::string_view text, const std::string& source);
// The records of a document already in memory (clones, code).
SceneRecords SceneRecordsOf(const Json& doc);

} // namespace host
