/*
 * Turns scene records into objects and components, and objects back into a JSON document.
 * Instantiate checks the records whole, creates the objects, links parents, makes the components
 * and reads their fields last. Both directions go through Component::Fields with a FieldVisitor;
 * FileRefs turns ids into pointers when reading, and WriteRefs turns pointers into ids when
 * writing. A clone is the two run in turn, with live references allowed. SetFields and GetFields
 * use the same visitors on a single component, and SceneBuilder sets its fields through SetFields.
 */
#include "scenes/SceneFile.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneIds.hpp"
#include "json/JsonReader.hpp"
#include "json/Utf8.hpp"

namespace host {
namespace {

// Reads references for a FieldVisitor. `ids` is borrowed and must outlive the reading. Where it
// stays null, as in SetFields, an {"ref": id} value fails and only a live pair can be resolved.
class FileRefs : public RefContext {
public:
    // The file's objects and components by id: the check's slots (objects, then components, in file
    // order), and what was made in each slot (nothing for a skipped component).
    const SceneIds* ids = nullptr;
    std::vector<Object*> bySlot;
    // While this is off, a "live" value ends in the "expected" failure of Resolve. Cloning and
    // SetFields turn it on.
    bool allowLive = false;
    Object* Find(int64_t id) const {
        uint32_t slot = ids ? ids->Find(id) : SceneIds::None;
        // SceneIds::None must lie beyond the last slot: this one comparison then covers an unknown
        // id and, with `ids` null, the empty list. A skipped component has a slot holding null, so
        // a reference to it fails like one to an unknown id.
        return slot < bySlot.size() ? bySlot[slot] : nullptr;
    }
    Result<Object*> Resolve(const Json& j) override {
        if (j.is_object() && j.contains("ref") && j["ref"].is_number_integer()) {
            if (Object* o = Find(j["ref"].get<int64_t>()))
                return o;
            return Failure{"no object or component with id " + std::to_string(j["ref"].get<int64_t>())};
        }
        if (allowLive && j.is_object() && j.contains("live") && j["live"].is_array() && j["live"].size() == 2) {
            Handle h{j["live"][0].get<uint32_t>(), j["live"][1].get<uint32_t>()};
            if (auto* o = ObjectTable::Lookup(h))
                return o;
            return Failure{"the referenced object has been destroyed"};
        }
        // A rejected value is quoted short: it may be large.
        return Failure{"expected {\"ref\": id}, found " +
                       QuoteForMessage(j.dump(-1, ' ', false, Json::error_handler_t::replace), 200)};
    }
    // {"ref": id} without a Json; anything else as a Json.
    Result<Object*> ResolveValue(const TapeValue& j) override {
        auto ref = j.find("ref");
        if (!ref || !ref->is_number_integer())
            return Resolve(j.ToJson());
        if (Object* o = Find(ref->get<int64_t>()))
            return o;
        return Failure{"no object or component with id " + std::to_string(ref->get<int64_t>())};
    }
    // This context serves reading only, so there is nothing to write.
    Json Encode(const Object*) override { return nullptr; }
};

// Writes a target numbered in `ids` as {"ref": id}, and others through RefTo, as a live pair or
// null. With `ids` empty, as in GetFields, no "ref" is written.
class WriteRefs : public RefContext {
public:
    std::unordered_map<const Object*, int64_t> ids;
    Result<Object*> Resolve(const Json&) override { return Failure{"not readable here"}; }
    Json Encode(const Object* target) override {
        auto it = ids.find(target);
        if (it != ids.end())
            return Json{{"ref", it->second}};
        return RefTo(target);
    }
};

// Gives false so that a caller can log and leave in one return statement.
bool Fail(const std::string& source, const std::string& text) {
    Log::Error("Scene file '" + source + "': " + text);
    return false;
}

} // namespace

Json SceneFile::Parse(const std::string& text, const std::string& source) {
    try {
        return ReadJson(text, json_limits::SceneFile, source);
    } catch (const JsonReadError& e) {
        std::string message = "Scene file '" + source + "' is not valid JSON: " + e.Detail();
        Log::Error(message);
        // A discarded value differs from the null that a file holding just "null" would give, so
        // callers can tell the two apart.
        return Json::value_t::discarded;
    }
}

Result<SceneRecords> SceneFile::Read(std::string_view text, const std::string& source) {
    try {
        return ReadSceneRecords(text, source);
    } catch (const JsonReadError& e) {
        std::string message = "Scene file '" + source + "' is not valid JSON: " + e.Detail();
        Log::Error(message);
        // Carries the same text that was just logged, so a caller that logs it again repeats the
        // message.
        return Failure{message};
    }
}

bool SceneFile::Instantiate(const Json& doc, Scene& scene, const std::string& source, SceneObject* parent,
                            bool allowLiveRefs, std::vector<SceneObject*>* roots) {
    SceneRecords records;
    try {
        // The conversion runs before the scene is touched, so a refused document leaves the scene
        // as it was.
        records = SceneRecordsOf(doc);
    } catch (const JsonRefusal& e) {
        return Fail(source, std::string(e.what()) + ".");
    }
    return Instantiate(records, scene, source, parent, allowLiveRefs, roots);
}

namespace {

// The place of a component's fields, for messages; its text is built only for a message.
class ComponentPlace : public FieldPlace {
public:
    // Keeps references, not copies: the source, object and record must outlive the place, as they
    // do in the field loop of Instantiate.
    ComponentPlace(const std::string& source, const SceneObject& object, const SceneRecords::Component& record)
        : source_(source), object_(object), record_(record) {}
    std::string Text() const override {
        return "Scene file '" + source_ + "': object '" + object_.Name() + "', component '" + record_.type + "' (id " +
               std::to_string(record_.id) + ")";
    }

private:
    const std::string& source_;
    const SceneObject& object_;
    const SceneRecords::Component& record_;
};

// The first structural fault of the records, in the order of the file; empty when there is none.
std::string Check(const SceneRecords& r, std::vector<size_t>& parentIndex, SceneIds& slots) {
    // Besides the text, this fills parentIndex (the parent's object index, or SIZE_MAX for none)
    // and `slots`. Both are complete only when the returned text is empty.
    if (r.documentNotObject)
        return "the document is not a JSON object.";
    if (!r.hasObjects)
        return "'objects' is missing or not an array.";
    // Every id with its slot: an object's index, or the object count plus a component's index. Whether an
    // id repeats, and each parent, are found without a hash table. Only a file with a repeated id is walked
    // with a set of the ids, to name the first repetition in file order.
    constexpr size_t none = SIZE_MAX;
    {
        std::vector<std::pair<int64_t, uint32_t>> byId;
        byId.reserve(r.objects.size() + r.components.size());
        const auto objectCount = static_cast<uint32_t>(r.objects.size());
        for (size_t i = 0; i < r.objects.size(); ++i) {
            const auto& o = r.objects[i];
            if (!o.notObject && o.hasId)
                byId.emplace_back(o.id, static_cast<uint32_t>(i));
            for (uint32_t k = 0; k < o.componentCount; ++k) {
                const auto& c = r.components[o.firstComponent + k];
                // With 2 objects in the file, component index 1 gets slot 2 + 1 = 3. Instantiate
                // fills bySlot by the same sum, so the two must change together. Records without
                // an id are left out here and reported by the walk below.
                if (!c.notObject && c.hasId)
                    byId.emplace_back(c.id, objectCount + o.firstComponent + k);
            }
        }
        slots.Build(std::move(byId));
    }
    const bool repeated = slots.Repeated();
    std::unordered_set<int64_t> ids;
    if (repeated)
        ids.reserve(r.objects.size() + r.components.size());
    // A call stores the id when the file has repeats, so it must be made once per record and in
    // file order; a second call for the same record would report a false repeat.
    auto isRepeat = [&](int64_t id) { return repeated && !ids.insert(id).second; };
    // The place of a fault is named only once a fault is found.
    for (size_t i = 0; i < r.objects.size(); ++i) {
        const auto& o = r.objects[i];
        auto at = [i] { return "object #" + std::to_string(i); };
        if (o.notObject)
            return at() + " is not a JSON object.";
        if (!o.hasId)
            return at() + " has no integer 'id'.";
        if (isRepeat(o.id))
            return at() + ": the id " + std::to_string(o.id) + " is used twice.";
        if (o.nameBad)
            return at() + ": 'name' is not a string.";
        if (o.activeBad)
            return at() + ": 'active' is not a boolean.";
        if (o.layerBad)
            return at() + ": 'layer' is not an integer.";
        if (o.tagBad)
            return at() + ": 'tag' is not a string.";
        if (o.parentBad)
            return at() + ": 'parent' is not an object id.";
        if (o.transformBad)
            return at() + ": 'transform' needs 'position', 'rotation' and 'scale' as [x, y, z].";
        if (o.componentsBad)
            return at() + ": 'components' is not an array.";
        for (uint32_t k = 0; k < o.componentCount; ++k) {
            const auto& c = r.components[o.firstComponent + k];
            auto cat = [&at, k] { return at() + ", component #" + std::to_string(k); };
            // The id is tested before the other members, so a component that is no JSON object
            // gets this message as well.
            if (c.notObject || !c.hasId)
                return cat() + " has no integer 'id'.";
            if (isRepeat(c.id))
                return cat() + ": the id " + std::to_string(c.id) + " is used twice.";
            if (!c.hasType)
                return cat() + " has no 'type'.";
            if (c.fieldsBad)
                return cat() + ": 'fields' is not an object.";
            if (c.enabledBad)
                return cat() + ": 'enabled' is not a boolean.";
        }
    }
    // Parents in the order of the children's ids.
    std::vector<size_t> children;
    parentIndex.assign(r.objects.size(), none);
    for (size_t i = 0; i < r.objects.size(); ++i)
        if (r.objects[i].hasParent)
            children.push_back(i);
    // Files usually list their objects by id already.
    auto byChildId = [&](size_t a, size_t b) { return r.objects[a].id < r.objects[b].id; };
    // The order decides only which bad parent or cycle is reported first; parentIndex itself goes
    // by file position.
    if (!std::is_sorted(children.begin(), children.end(), byChildId))
        std::sort(children.begin(), children.end(), byChildId);
    for (size_t i : children) {
        int64_t parentId = r.objects[i].parent;
        uint32_t p = slots.Find(parentId);
        // One comparison catches two faults. With 3 objects, slots from 3 up belong to components,
        // so a parent id that names a component is refused just like an id found nowhere, for
        // which Find gives None.
        if (p >= r.objects.size())
            return "object " + std::to_string(r.objects[i].id) + " has the parent id " + std::to_string(parentId) +
                   ", which is no object of the file.";
        parentIndex[i] = p;
    }
    // A cycle of parents never reaches a root. Each chain is followed once: a walk stops at an object
    // already known to reach a root, so a long chain costs no more than its length.
    enum : uint8_t { Unknown, OnChain, ReachesRoot };
    std::vector<uint8_t> state(r.objects.size(), Unknown);
    std::vector<size_t> chain;
    for (size_t child : children) {
        chain.clear();
        size_t at = child;
        // With parents 0 -> 1 -> 2 -> 0, the walk marks all three and comes back to 0, which is
        // OnChain: a cycle. With 2 -> 1 -> 0 and 0 a root, the walk from 1 ends at 0, and the
        // later walk from 2 ends at 1, already known to reach a root. An object that is its own
        // parent is caught after one step.
        while (state[at] == Unknown && parentIndex[at] != none) {
            state[at] = OnChain;
            chain.push_back(at);
            at = parentIndex[at];
        }
        if (state[at] == OnChain)
            return "the parents of object " + std::to_string(r.objects[child].id) + " form a cycle.";
        // Leaves no OnChain mark behind, so a walk that meets one has met its own chain and not an
        // earlier one.
        for (size_t i : chain)
            state[i] = ReachesRoot;
    }
    return {};
}

} // namespace

std::string SceneFile::Fault(const SceneRecords& records) {
    // The same check that Instantiate makes, with its tables thrown away: records that give an
    // empty text here are not refused there.
    std::vector<size_t> parentIndex;
    SceneIds ids;
    return Check(records, parentIndex, ids);
}

bool SceneFile::Instantiate(const SceneRecords& r, Scene& scene, const std::string& source, SceneObject* parent,
                            bool allowLiveRefs, std::vector<SceneObject*>* roots) {
    // Check the records whole before creating anything.
    std::vector<size_t> parentIndex;
    // Declared before `refs`, which keeps a pointer to it until the fields are read.
    SceneIds ids;
    if (std::string fault = Check(r, parentIndex, ids); !fault.empty())
        return Fail(source, fault);

    // Create the objects, then their parents, then the components, then read the fields.
    World& world = World::Current();
    FileRefs refs;
    refs.allowLive = allowLiveRefs;
    refs.ids = &ids;
    // One place per record, objects first. A place stays null until its object or component is
    // made.
    refs.bySlot.assign(r.objects.size() + r.components.size(), nullptr);
    std::vector<SceneObject*> created(r.objects.size());
    for (size_t i = 0; i < r.objects.size(); ++i) {
        const auto& o = r.objects[i];
        SceneObject& so = world.CreateObject(o.name, &scene, parent);
        so.activeSelf_ = o.active;
        so.layer_ = o.layer;
        so.tag_ = o.tag;
        // A part missing from the record leaves the value that CreateObject gave the object.
        if (o.hasPosition)
            so.localPosition_ = o.position;
        if (o.hasScale)
            so.localScale_ = o.scale;
        if (o.hasRotation)
            so.SetLocalEulerAngles(o.rotation);
        created[i] = &so;
        refs.bySlot[i] = &so;
    }
    // Every object was made at the top (a root, or a child of `parent`); move the children under their
    // parents in file order, then drop them from the top list in one pass.
    bool moved = false;
    for (size_t i = 0; i < r.objects.size(); ++i) {
        // SIZE_MAX is the mark Check leaves for an object with no parent in the file; it stays at
        // the top.
        if (parentIndex[i] == SIZE_MAX)
            continue;
        SceneObject* child = created[i];
        SceneObject* newParent = created[parentIndex[i]];
        child->parent_ = newParent;
        newParent->children_.push_back(child);
        moved = true;
    }
    // A moved child is still in the top list, but its parent_ now names another object, which is
    // what the filter looks for. Entries that were there before keep parent_ == parent and stay. A
    // single pass avoids searching the list once per child.
    if (moved)
        std::erase_if(parent ? parent->children_ : scene.roots_, [&](SceneObject* o) { return o->parent_ != parent; });
    std::vector<std::pair<Component*, const SceneRecords::Component*>> withFields;
    withFields.reserve(r.components.size());
    // Components of one type often follow each other: its entry is looked up once for the run.
    const ComponentRegistry::Entry* entry = nullptr;
    for (size_t i = 0; i < r.objects.size(); ++i) {
        const auto& o = r.objects[i];
        SceneObject* so = created[i];
        for (uint32_t k = 0; k < o.componentCount; ++k) {
            const auto& c = r.components[o.firstComponent + k];
            if (!entry || entry->name != c.type)
                entry = ComponentRegistry::Find(c.type);
            // A factory that gives nothing is handled like an unknown type: the component is
            // skipped and the rest of the file still loads.
            auto component = entry ? entry->factory() : nullptr;
            if (!component) {
                Log::Warning("Scene file '" + source + "': object '" + so->Name() + "' (id " + std::to_string(o.id) +
                             "): unknown component type '" + c.type + "', skipped.");
                continue;
            }
            component->owner_ = so;
            component->enabled_ = c.enabled;
            // Taken before the move below, after which so->components_ owns the component and
            // `component` is empty.
            Component* raw = component.get();
            so->components_.push_back(std::move(component));
            refs.bySlot[r.objects.size() + o.firstComponent + k] = raw;
            // Fields wait until the whole file's components exist, so that a field may refer to
            // something further down. A component without a "fields" record is not visited and
            // keeps its defaults.
            if (c.hasFields)
                withFields.push_back({raw, &c});
        }
    }
    for (auto& [component, c] : withFields) {
        ComponentPlace place(source, component->GetObject(), *c);
        FieldVisitor visitor(r.values.At(c->fields), &refs, place);
        component->Fields(visitor);
        for (auto& name : visitor.UnknownFields())
            visitor.ReportWarning("unknown field '" + name + "', skipped");
    }
    // Appends in file order, without clearing the caller's list. Only objects made by this call
    // are looked at, so older children of `parent` are not reported.
    if (roots) {
        for (SceneObject* so : created)
            if (so->parent_ == parent)
                roots->push_back(so);
    }
    // Success means that the structure was sound. Components may still have been skipped and field
    // values rejected, with only the log to tell.
    return true;
}

namespace {
// The live objects of the subtree, parent first and children in order. A list of its own, not the call
// stack: a hierarchy may be deeper than the stack allows.
std::vector<const SceneObject*> Subtree(const SceneObject& top) {
    std::vector<const SceneObject*> out;
    // The top goes in untested, so an object marked DontSave can still be serialized or cloned
    // itself; SerializeScene filters its roots for that reason.
    std::vector<const SceneObject*> stack{&top};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& children = o->Children();
        // Pushed in reverse because the last one in comes out first: for children A and B, B is
        // pushed, then A, so A and its whole subtree are listed before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->IsAlive() && !(*it)->HasHideFlag(HideFlags::DontSave))
                stack.push_back(*it);
    }
    return out;
}

void SerializeObject(const SceneObject& o, const SceneObject* top, WriteRefs& refs, Json& out,
                     std::vector<std::pair<Component*, size_t>>& pending) {
    Json j;
    // The ids must be assigned before this runs: operator[] would quietly add an id of 0 for an
    // object not yet numbered.
    j["id"] = refs.ids[&o];
    j["name"] = o.Name();
    j["active"] = o.ActiveSelf();
    j["layer"] = o.Layer();
    j["tag"] = o.Tag();
    // The top is written without a parent even when it has one, since that parent is not in the
    // document and its id could not be found on reading.
    j["parent"] = (&o == top || !o.Parent()) ? Json(nullptr) : Json(refs.ids[o.Parent()]);
    auto vec = [](const Vector3& v) { return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}); };
    j["transform"] = {
        {"position", vec(o.LocalPosition())}, {"rotation", vec(o.LocalEulerAngles())}, {"scale", vec(o.LocalScale())}};
    j["components"] = Json::array();
    for (auto* c : o.GetComponents()) {
        j["components"].push_back({{"id", refs.ids[c]}, {"type", c->TypeName()}, {"enabled", c->Enabled()}});
        // out.size() is read before the push_back below, so it is the index this object is about
        // to get. SerializeRoots uses it to add the "fields" later.
        pending.push_back({c, out.size()});
    }
    out.push_back(std::move(j));
}

// Works in three passes: number everything, write the objects, then write the fields. The numbers
// have to come first, because a field may refer to an object or component that is written later.
Json SerializeRoots(const std::vector<SceneObject*>& roots, const std::string& name) {
    WriteRefs refs;
    int64_t next = 1;
    std::vector<std::vector<const SceneObject*>> subtrees;
    for (auto* r : roots)
        subtrees.push_back(Subtree(*r));
    for (auto& subtree : subtrees)
        for (auto* o : subtree) {
            // An object with two components takes 1, 2 and 3, and the next object starts at 4.
            // Parents come before children, so the objects' ids rise in file order and Check needs
            // no sort when the document is read back.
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
        // Ids are unique in the document, so exactly one component record of the object gets these
        // fields.
        for (auto& entry : objects[index]["components"])
            if (entry["id"] == refs.ids[c])
                entry["fields"] = fields;
    }
    return Json{{"name", name}, {"objects", objects}};
}
} // namespace

Json SceneFile::Serialize(const SceneObject& root) {
    // The cast only fits the list's element type; Subtree takes the object as const again. An
    // object outside a scene gives an empty document name.
    return SerializeRoots({const_cast<SceneObject*>(&root)}, root.GetScene() ? root.GetScene()->Name() : "");
}

Json SceneFile::SerializeScene(const Scene& scene) {
    std::vector<SceneObject*> roots;
    for (auto* r : scene.RootObjects())
        if (!r->HasHideFlag(HideFlags::DontSave))
            roots.push_back(r);
    return SerializeRoots(roots, scene.Name());
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    Json doc = SceneFile::Serialize(original);
    World& world = World::Current();
    // Without a parent the copy goes to the active scene, even if the original is in another; the
    // original's own scene is the last resort.
    Scene* scene = parent ? parent->GetScene() : world.ActiveScene();
    if (!scene)
        scene = original.GetScene();
    std::vector<SceneObject*> roots;
    // Live references are allowed so that fields pointing outside the subtree keep pointing at the
    // same objects. The document has one top, so success gives a single root.
    if (!SceneFile::Instantiate(doc, *scene, "clone of '" + original.Name() + "'", parent, true, &roots) ||
        roots.empty())
        throw std::runtime_error("Cloning '" + original.Name() + "' failed.");
    // Comes last, when the copy is complete and its fields are read. A copy that is not live is
    // returned without being activated.
    if (Lifecycle::IsLive(*roots[0]))
        Lifecycle::Activate({roots[0]});
    return *roots[0];
}

Json RefTo(const Object* target) {
    // A destroyed target is written as null, like no target at all.
    if (!target || !target->IsAlive())
        return nullptr;
    // The pair is what FileRefs looks up when live references are allowed. It holds only while the
    // target exists in this run of the program.
    return Json{{"live", {target->GetHandle().slot, target->GetHandle().generation}}};
}

void SetFields(Component& component, const Json& fields, const std::string& place) {
    FileRefs refs;
    refs.allowLive = true;
    // The visitor takes a Json it can also write to, as in GetFields, so it works on a copy and
    // the caller's fields stay unchanged.
    Json copy = fields;
    FieldVisitor visitor(true, copy, &refs, place + " of " + component.DebugName());
    component.Fields(visitor);
    for (auto& name : visitor.UnknownFields())
        visitor.ReportWarning("unknown field '" + name + "', skipped");
}

Json GetFields(Component& component) {
    // With no ids given, references come out as live pairs, which SetFields can read back while
    // their targets exist.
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
    // Stricter than a scene file, where an unknown type is only skipped with a warning.
    if (!c)
        throw std::runtime_error("Unknown component type '" + std::string(typeName) + "'.");
    if (!fields.empty())
        SetFields(*c, fields, "builder");
    return *c;
}

Scene& SceneBuilder::Build() {
    // Objects, components and fields should be in place by now, since this runs the creation and
    // enable steps.
    World::Current().GoLive(*scene_);
    return *scene_;
}

} // namespace host
