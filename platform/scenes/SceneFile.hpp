#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/Result.hpp"
#include "objects/World.hpp"
#include "registry/FieldVisitor.hpp"
#include "scenes/SceneRecords.hpp"

namespace host {

// The JSON scene-file format:
// {"name": "...", "objects": [{"id", "name", "active", "layer", "tag", "parent",
//   "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z]},
//   "components": [{"id", "type", "enabled", "fields": {...}}]}]}
class SceneFile {
public:
    // Builds the objects of `doc` into `scene` (under `parent` when given). On a malformed document nothing
    // is created, the error is logged naming `source`, and false is returned. Unknown types and fields are
    // skipped with a warning; a bad field value or reference is logged and keeps the field's default.
    static bool Instantiate(const Json& doc, Scene& scene, const std::string& source, SceneObject* parent = nullptr,
                            bool allowLiveRefs = false, std::vector<SceneObject*>* roots = nullptr);
    // The same from records read in one pass from a file's text.
    static bool Instantiate(const SceneRecords& records, Scene& scene, const std::string& source,
                            SceneObject* parent = nullptr, bool allowLiveRefs = false,
                            std::vector<SceneObject*>* roots = nullptr);
    // Reads text into records; an error (not JSON, or beyond the scene file's limits) is logged naming
    // `source` and gives nothing but the logged message.
    static Result<SceneRecords> Read(std::string_view text, const std::string& source);
    // What keeps the records from being built as a scene, or empty when nothing does.
    static std::string Fault(const SceneRecords& records);
    // Parses text; a parse error is logged naming `source` and gives a discarded value.
    static Json Parse(const std::string& text, const std::string& source);
    // The subtree as a scene-file document; references outside it are written as live references. Objects
    // marked HideFlags::DontSave below the top (and, for a scene, such roots) are left out with their subtrees.
    static Json Serialize(const SceneObject& root);
    static Json SerializeScene(const Scene& scene);
};

// Copies an object and its subtree; references inside the subtree point into the copy.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

// Reads or writes a component's serialised fields as JSON through its field list.
void SetFields(Component& component, const Json& fields, const std::string& place = "fields");
Json GetFields(Component& component);
// A reference to an existing object or component, for fields set from code (builders, clones).
Json RefTo(const Object* target);

// Builds a scene in code for tests: objects and components through the registry, then Build() makes it live.
class SceneBuilder {
public:
    explicit SceneBuilder(std::string sceneName);
    SceneObject& Object(std::string name, SceneObject* parent = nullptr, bool active = true);
    Component& Add(SceneObject& object, std::string_view typeName, const Json& fields = Json::object());
    template <class T> T& Add(SceneObject& object, const Json& fields = Json::object()) {
        auto& c = object.AddComponent<T>();
        if (!fields.empty())
            SetFields(c, fields, "builder");
        return c;
    }
    Scene& GetScene() const { return *scene_; }
    // Runs creation and enable steps; the scene counts as loaded from now on.
    Scene& Build();

private:
    Scene* scene_;
};

} // namespace host
