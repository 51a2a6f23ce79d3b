#include "scenes/SceneFile.hpp"

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "json/JsonReader.hpp"

namespace host {
namespace {

class FileRefs : public RefContext {
public:
    std::map<int64_t, Object*> byId;
    bool allowLive = false;
    Object* Resolve(const Json& j, std::string& error) override {
        if (j.is_object() && j.contains("ref") && j["ref"].is_number_integer()) {
            auto it = byId.find(j["ref"].get<int64_t>());
            if (it != byId.end())
                return it->second;
            error = "no object or component with id " + std::to_string(j["ref"].get<int64_t>());
            return nullptr;
        }
        if (allowLive && j.is_object() && j.contains("live") && j["live"].is_array() && j["live"].size() == 2) {
            Handle h{j["live"][0].get<uint32_t>(), j["live"][1].get<uint32_t>()};
            if (auto* o = ObjectTable::Lookup(h))
                return o;
            error = "the referenced object has been destroyed";
            return nullptr;
        }
        error = "expected {\"ref\": id}, found " + j.dump();
        return nullptr;
    }
    Json Encode(const Object*) override { return nullptr; }
};

class WriteRefs : public RefContext {
public:
    std::unordered_map<const Object*, int64_t> ids;
    Object* Resolve(const Json&, std::string& error) override {
        error = "not readable here";
        return nullptr;
    }
    Json Encode(const Object* target) override {
        auto it = ids.find(target);
        if (it != ids.end())
            return Json{{"ref", it->second}};
        return RefTo(target);
    }
};

bool Fail(const std::string& source, const std::string& text) {
    Log::Error("Scene file '" + source + "': " + text);
    return false;
}

bool ReadVec3(const Json& t, const char* key, Vector3& out) {
    if (!t.contains(key))
        return true;
    auto& a = t[key];
    if (!a.is_array() || a.size() != 3)
        return false;
    // Numbers beyond the float range are refused: converting them would be undefined.
    Vector3 v;
    if (!FloatFromJson(a[0], v.x) || !FloatFromJson(a[1], v.y) || !FloatFromJson(a[2], v.z))
        return false;
    out = v;
    return true;
}

} // namespace

Json SceneFile::Parse(const std::string& text, const std::string& source, std::string* error) {
    try {
        return ReadJson(text, json_limits::SceneFile, source);
    } catch (const JsonReadError& e) {
        std::string message = "Scene file '" + source + "' is not valid JSON: " + e.Detail();
        Log::Error(message);
        if (error)
            *error = message;
        return Json::value_t::discarded;
    }
}

bool SceneFile::Instantiate(const Json& doc, Scene& scene, const std::string& source, SceneObject* parent,
                            bool allowLiveRefs, std::vector<SceneObject*>* roots) {
    // Check the structure completely before creating anything.
    if (!doc.is_object())
        return Fail(source, "the document is not a JSON object.");
    if (!doc.contains("objects") || !doc["objects"].is_array())
        return Fail(source, "'objects' is missing or not an array.");
    const Json& objects = doc["objects"];
    std::set<int64_t> ids;
    std::map<int64_t, int64_t> parentOf;
    for (size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        std::string at = "object #" + std::to_string(i);
        if (!o.is_object())
            return Fail(source, at + " is not a JSON object.");
        if (!o.contains("id") || !o["id"].is_number_integer())
            return Fail(source, at + " has no integer 'id'.");
        int64_t id = o["id"].get<int64_t>();
        if (!ids.insert(id).second)
            return Fail(source, at + ": the id " + std::to_string(id) + " is used twice.");
        if (o.contains("name") && !o["name"].is_string())
            return Fail(source, at + ": 'name' is not a string.");
        if (o.contains("active") && !o["active"].is_boolean())
            return Fail(source, at + ": 'active' is not a boolean.");
        if (o.contains("layer") && !o["layer"].is_number_integer())
            return Fail(source, at + ": 'layer' is not an integer.");
        if (o.contains("tag") && !o["tag"].is_string())
            return Fail(source, at + ": 'tag' is not a string.");
        if (o.contains("parent") && !o["parent"].is_null()) {
            if (!o["parent"].is_number_integer())
                return Fail(source, at + ": 'parent' is not an object id.");
            parentOf[id] = o["parent"].get<int64_t>();
        }
        if (o.contains("transform")) {
            const Json& t = o["transform"];
            Vector3 v;
            if (!t.is_object() || !ReadVec3(t, "position", v) || !ReadVec3(t, "rotation", v) ||
                !ReadVec3(t, "scale", v))
                return Fail(source, at + ": 'transform' needs 'position', 'rotation' and 'scale' as [x, y, z].");
        }
        if (o.contains("components")) {
            if (!o["components"].is_array())
                return Fail(source, at + ": 'components' is not an array.");
            for (size_t k = 0; k < o["components"].size(); ++k) {
                const Json& c = o["components"][k];
                std::string cat = at + ", component #" + std::to_string(k);
                if (!c.is_object() || !c.contains("id") || !c["id"].is_number_integer())
                    return Fail(source, cat + " has no integer 'id'.");
                if (!ids.insert(c["id"].get<int64_t>()).second)
                    return Fail(source, cat + ": the id " + std::to_string(c["id"].get<int64_t>()) + " is used twice.");
                if (!c.contains("type") || !c["type"].is_string())
                    return Fail(source, cat + " has no 'type'.");
                if (c.contains("fields") && !c["fields"].is_object())
                    return Fail(source, cat + ": 'fields' is not an object.");
                if (c.contains("enabled") && !c["enabled"].is_boolean())
                    return Fail(source, cat + ": 'enabled' is not a boolean.");
            }
        }
    }
    std::set<int64_t> objectIds;
    for (auto& o : objects)
        objectIds.insert(o["id"].get<int64_t>());
    for (auto& [child, p] : parentOf) {
        if (!objectIds.count(p))
            return Fail(source, "object " + std::to_string(child) + " has the parent id " + std::to_string(p) +
                                    ", which is no object of the file.");
    }
    // A cycle of parents never reaches a root. Each chain is followed once: a walk stops at an object
    // already known to reach a root, so a long chain costs no more than its length.
    std::map<int64_t, bool> reachesRoot; // false while on the chain being followed
    for (auto& [child, p] : parentOf) {
        std::vector<int64_t> chain;
        int64_t at = child;
        while (!reachesRoot.count(at) && parentOf.count(at)) {
            reachesRoot[at] = false;
            chain.push_back(at);
            at = parentOf[at];
        }
        if (auto known = reachesRoot.find(at); known != reachesRoot.end() && !known->second)
            return Fail(source, "the parents of object " + std::to_string(child) + " form a cycle.");
        for (int64_t id : chain)
            reachesRoot[id] = true;
    }

    // Create the objects, then their parents, then the components, then read the fields.
    World& world = World::Current();
    FileRefs refs;
    refs.allowLive = allowLiveRefs;
    std::map<int64_t, SceneObject*> created;
    for (auto& o : objects) {
        int64_t id = o["id"].get<int64_t>();
        SceneObject& so = world.CreateObject(o.value("name", std::string("Object")), &scene, parent);
        so.activeSelf_ = o.value("active", true);
        so.layer_ = o.value("layer", 0);
        so.tag_ = o.value("tag", std::string("Untagged"));
        if (o.contains("transform")) {
            const Json& t = o["transform"];
            Vector3 euler{};
            ReadVec3(t, "position", so.localPosition_);
            ReadVec3(t, "scale", so.localScale_);
            if (ReadVec3(t, "rotation", euler) && t.contains("rotation"))
                so.SetLocalEulerAngles(euler);
        }
        created[id] = &so;
        refs.byId[id] = &so;
    }
    // Every object was made at the top (a root, or a child of `parent`); move the children under their
    // parents in file order, then drop them from the top list in one pass.
    std::unordered_set<SceneObject*> moved;
    for (auto& o : objects) {
        int64_t id = o["id"].get<int64_t>();
        auto p = parentOf.find(id);
        if (p != parentOf.end()) {
            SceneObject* child = created[id];
            SceneObject* newParent = created[p->second];
            child->parent_ = newParent;
            newParent->children_.push_back(child);
            moved.insert(child);
        }
    }
    if (!moved.empty())
        std::erase_if(parent ? parent->children_ : scene.roots_, [&](SceneObject* o) { return moved.count(o) > 0; });
    std::vector<std::pair<Component*, const Json*>> withFields;
    for (auto& o : objects) {
        SceneObject* so = created[o["id"].get<int64_t>()];
        if (!o.contains("components"))
            continue;
        for (auto& c : o["components"]) {
            std::string type = c["type"].get<std::string>();
            auto component = ComponentRegistry::Create(type);
            if (!component) {
                Log::Warning("Scene file '" + source + "': object '" + so->Name() + "' (id " +
                             std::to_string(o["id"].get<int64_t>()) + "): unknown component type '" + type +
                             "', skipped.");
                continue;
            }
            component->owner_ = so;
            component->enabled_ = c.value("enabled", true);
            Component* raw = component.get();
            so->components_.push_back(std::move(component));
            refs.byId[c["id"].get<int64_t>()] = raw;
            if (c.contains("fields"))
                withFields.push_back({raw, &c});
        }
    }
    for (auto& [component, c] : withFields) {
        // Read only: the visitor does not change the data it reads.
        Json& fields = const_cast<Json&>((*c)["fields"]);
        std::string place = "Scene file '" + source + "': object '" + component->GetObject().Name() + "', component '" +
                            (*c)["type"].get<std::string>() + "' (id " + std::to_string((*c)["id"].get<int64_t>()) +
                            ")";
        FieldVisitor visitor(true, fields, &refs, place);
        component->Fields(visitor);
        for (auto& name : visitor.UnknownFields())
            visitor.ReportWarning("unknown field '" + name + "', skipped");
    }
    if (roots) {
        for (auto& o : objects) {
            SceneObject* so = created[o["id"].get<int64_t>()];
            if (so->parent_ == parent)
                roots->push_back(so);
        }
    }
    return true;
}

namespace {
// The live objects of the subtree, parent first and children in order. A list of its own, not the call
// stack: a hierarchy may be deeper than the stack allows.
std::vector<const SceneObject*> Subtree(const SceneObject& top) {
    std::vector<const SceneObject*> out;
    std::vector<const SceneObject*> stack{&top};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& children = o->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->IsAlive())
                stack.push_back(*it);
    }
    return out;
}

void SerializeObject(const SceneObject& o, const SceneObject* top, WriteRefs& refs, Json& out,
                     std::vector<std::pair<Component*, size_t>>& pending) {
    Json j;
    j["id"] = refs.ids[&o];
    j["name"] = o.Name();
    j["active"] = o.ActiveSelf();
    j["layer"] = o.Layer();
    j["tag"] = o.Tag();
    j["parent"] = (&o == top || !o.Parent()) ? Json(nullptr) : Json(refs.ids[o.Parent()]);
    auto vec = [](const Vector3& v) { return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}); };
    j["transform"] = {
        {"position", vec(o.LocalPosition())}, {"rotation", vec(o.LocalEulerAngles())}, {"scale", vec(o.LocalScale())}};
    j["components"] = Json::array();
    for (auto* c : o.GetComponents()) {
        j["components"].push_back({{"id", refs.ids[c]}, {"type", c->TypeName()}, {"enabled", c->Enabled()}});
        pending.push_back({c, out.size()});
    }
    out.push_back(std::move(j));
}

Json SerializeRoots(const std::vector<SceneObject*>& roots, const std::string& name) {
    WriteRefs refs;
    int64_t next = 1;
    std::vector<std::vector<const SceneObject*>> subtrees;
    for (auto* r : roots)
        subtrees.push_back(Subtree(*r));
    for (auto& subtree : subtrees)
        for (auto* o : subtree) {
            refs.ids[o] = next++;
            for (auto* c : o->GetComponents())
                refs.ids[c] = next++;
        }
    Json objects = Json::array();
    std::vector<std::pair<Component*, size_t>> pending;
    for (size_t i = 0; i < roots.size(); ++i)
        for (auto* o : subtrees[i])
            SerializeObject(*o, roots[i], refs, objects, pending);
    for (auto& [c, index] : pending) {
        Json fields = Json::object();
        FieldVisitor writer(false, fields, &refs, c->DebugName());
        c->Fields(writer);
        for (auto& entry : objects[index]["components"])
            if (entry["id"] == refs.ids[c])
                entry["fields"] = fields;
    }
    return Json{{"name", name}, {"objects", objects}};
}
} // namespace

Json SceneFile::Serialize(const SceneObject& root) {
    return SerializeRoots({const_cast<SceneObject*>(&root)}, root.GetScene() ? root.GetScene()->Name() : "");
}

Json SceneFile::SerializeScene(const Scene& scene) {
    return SerializeRoots(scene.RootObjects(), scene.Name());
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    Json doc = SceneFile::Serialize(original);
    World& world = World::Current();
    Scene* scene = parent ? parent->GetScene() : world.ActiveScene();
    if (!scene)
        scene = original.GetScene();
    std::vector<SceneObject*> roots;
    if (!SceneFile::Instantiate(doc, *scene, "clone of '" + original.Name() + "'", parent, true, &roots) ||
        roots.empty())
        throw std::runtime_error("Cloning '" + original.Name() + "' failed.");
    if (Lifecycle::IsLive(*roots[0]))
        Lifecycle::Activate({roots[0]});
    return *roots[0];
}

Json RefTo(const Object* target) {
    if (!target || !target->IsAlive())
        return nullptr;
    return Json{{"live", {target->GetHandle().slot, target->GetHandle().generation}}};
}

void SetFields(Component& component, const Json& fields, const std::string& place) {
    FileRefs refs;
    refs.allowLive = true;
    Json copy = fields;
    FieldVisitor visitor(true, copy, &refs, place + " of " + component.DebugName());
    component.Fields(visitor);
    for (auto& name : visitor.UnknownFields())
        visitor.ReportWarning("unknown field '" + name + "', skipped");
}

Json GetFields(Component& component) {
    WriteRefs refs;
    Json out = Json::object();
    FieldVisitor visitor(false, out, &refs, component.DebugName());
    component.Fields(visitor);
    return out;
}

SceneBuilder::SceneBuilder(std::string sceneName) : scene_(&World::Current().CreateScene(std::move(sceneName))) {}

SceneObject& SceneBuilder::Object(std::string name, SceneObject* parent, bool active) {
    auto& o = World::Current().CreateObject(std::move(name), scene_, parent);
    if (!active)
        o.SetActive(false);
    return o;
}

Component& SceneBuilder::Add(SceneObject& object, std::string_view typeName, const Json& fields) {
    Component* c = object.AddComponent(typeName);
    if (!c)
        throw std::runtime_error("Unknown component type '" + std::string(typeName) + "'.");
    if (!fields.empty())
        SetFields(*c, fields, "builder");
    return *c;
}

Scene& SceneBuilder::Build() {
    World::Current().GoLive(*scene_);
    return *scene_;
}

} // namespace host
