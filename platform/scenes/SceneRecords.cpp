/*
 * Turns a scene document, given as text or as a Json value, into flat SceneRecords in a single
 * pass. Both entry points drive the same SceneEvents handler, the text through ReadJsonEvents and
 * the value through EmitEvents, so both forms are judged by the same rules. The handler keeps a
 * stack of open containers and a slot that says what the next value is for: a key or the enclosing
 * array sets the slot, and the value is stored or marked wrong by it. Wrong kinds of value set
 * flags and reading goes on, while a known member given twice throws.
 */
#include "scenes/SceneRecords.hpp"

#include "registry/JsonNumbers.hpp"
#include <string_view>

#include "json/JsonReader.hpp"

namespace host {
namespace {

// Turns the reader's events into records. Each key is looked at once, where it stands, without a copy;
// values the format does not know are skipped whole; a component's fields are laid into the records' tape.
class SceneEvents : public JsonEvents {
public:
    // Fills `out` in place, component fields included, so `out` has to outlive this handler.
    explicit SceneEvents(SceneRecords& out) : out_(out), fields_(out.values) {}

    void Null() override {
        if (Passed(Event::Scalar, [&](JsonEvents& e) { e.Null(); }))
            return;
        // A null parent is the same as no parent; in other slots null is handled as a value of the
        // wrong kind.
        switch (slot_) {
        case Slot::ObjParent:
            Obj().hasParent = false;
            break;
        default:
            Scalar();
            return;
        }
        AfterValue();
    }
    void Bool(bool v) override {
        if (Passed(Event::Scalar, [&](JsonEvents& e) { e.Bool(v); }))
            return;
        switch (slot_) {
        case Slot::ObjActive:
            Obj().active = v;
            break;
        case Slot::CompEnabled:
            Comp().enabled = v;
            break;
        default:
            Scalar();
            return;
        }
        AfterValue();
    }
    void Integer(int64_t v) override {
        if (Passed(Event::Scalar, [&](JsonEvents& e) { e.Integer(v); }))
            return;
        IntegerValue(v, static_cast<double>(v));
    }
    void Unsigned(uint64_t v) override {
        if (Passed(Event::Scalar, [&](JsonEvents& e) { e.Unsigned(v); }))
            return;
        IntegerValue(static_cast<int64_t>(v), static_cast<double>(v));
    }
    void Double(double v) override {
        if (Passed(Event::Scalar, [&](JsonEvents& e) { e.Double(v); }))
            return;
        // Vector items alone accept a double. A layer that arrives as one, even 2.0, is marked
        // bad, and an id that does so leaves hasId false.
        if (slot_ == Slot::VecItem) {
            VecNumber(v);
            AfterValue();
            return;
        }
        Scalar();
    }
    void String(std::string& v) override { StringText(v); }
    void StringText(std::string_view v) override {
        if (Passed(Event::Scalar, [&](JsonEvents& e) { e.StringText(v); }))
            return;
        switch (slot_) {
        case Slot::DocName:
            out_.name = std::string(v);
            break;
        case Slot::ObjName:
            Obj().name = v;
            break;
        case Slot::ObjTag:
            Obj().tag = v;
            break;
        case Slot::CompType:
            Comp().type = v;
            Comp().hasType = true;
            break;
        case Slot::VecItem: {
            // The host writes non-finite numbers as text.
            double d = 0;
            // Text that is no such number still stores 0, so that the count moves on and the later
            // items keep their places.
            float f = 0;
            if (!NonFiniteFromText(v, d))
                vecBad_ = true;
            else
                f = static_cast<float>(d);
            VecStore(f);
            break;
        }
        default:
            Scalar();
            return;
        }
        AfterValue();
    }

    void StartObject() override {
        if (Passed(Event::Start, [](JsonEvents& e) { e.StartObject(); }))
            return;
        switch (slot_) {
        case Slot::Root:
            Push(Ctx::Doc);
            return;
        case Slot::ObjectItem:
            out_.objects.emplace_back();
            // All objects share one component list, so an object owns a range of it: if the
            // objects before it hold 2 and 3 components, this one starts at 5. An index stays
            // valid when the list grows, unlike a pointer.
            Obj().firstComponent = static_cast<uint32_t>(out_.components.size());
            Push(Ctx::Object);
            return;
        case Slot::ObjTransform:
            Push(Ctx::Transform);
            return;
        case Slot::ComponentItem:
            out_.components.emplace_back();
            ++Obj().componentCount;
            Push(Ctx::Component);
            return;
        case Slot::CompFields:
            Comp().hasFields = true;
            // Passed() ran before this flag was set, so the opening brace is handed on here. No
            // level is pushed: the builder follows the nesting itself and Done() tells when the
            // value has closed.
            inFields_ = true;
            fields_.StartObject();
            return;
        default:
            Container();
        }
    }
    void StartArray() override {
        if (Passed(Event::Start, [](JsonEvents& e) { e.StartArray(); }))
            return;
        switch (slot_) {
        case Slot::DocObjects:
            out_.hasObjects = true;
            Push(Ctx::Objects);
            // Array elements have no key to choose their slot, so it is set here for the first one
            // and by AfterValue for the rest.
            slot_ = Slot::ObjectItem;
            return;
        case Slot::ObjComponents:
            Push(Ctx::Components);
            slot_ = Slot::ComponentItem;
            return;
        case Slot::ObjVector:
            // One buffer serves position, rotation and scale in turn, so it is cleared for each.
            vecCount_ = 0;
            vecBad_ = false;
            vec_ = {};
            Push(Ctx::Vector);
            slot_ = Slot::VecItem;
            return;
        default:
            Container();
        }
    }
    void SizeHint(size_t count) override {
        // The hint counts only if it comes before the array's start, while the slot is still
        // DocObjects. Reserving as many components as objects is a first guess; both lists can
        // still grow.
        if (!inFields_ && skip_ == 0 && slot_ == Slot::DocObjects) {
            out_.objects.reserve(count);
            out_.components.reserve(count);
        }
    }
    void Key(std::string& name) override { KeyText(name); }
    void KeyText(std::string_view name) override {
        if (Passed(Event::Key, [&](JsonEvents& e) { e.KeyText(name); }))
            return;
        Level& level = stack_.back();
        int bit = -1;
        switch (level.ctx) {
        case Ctx::Doc:
            bit = Match(name, DocKeys, DocSlots);
            break;
        case Ctx::Object:
            bit = Match(name, ObjectKeys, ObjectSlots);
            break;
        case Ctx::Transform:
            bit = Match(name, TransformKeys, TransformSlots);
            // The three vectors share one slot, so the key's index is kept for EndArray to tell
            // them apart.
            vecWhich_ = bit;
            break;
        case Ctx::Component:
            bit = Match(name, ComponentKeys, ComponentSlots);
            break;
        default:
            break;
        }
        if (bit < 0) {
            slot_ = Slot::Skip;
            return;
        }
        // One bit stands for each known key of this object. In the document object 'name' sets 1
        // and 'objects' makes it 3; a second 'name' finds bit 0 set and throws.
        if (level.seen & (1u << bit))
            throw JsonRefusal("the member '" + std::string(name) + "' is given twice");
        level.seen |= 1u << bit;
    }
    void EndObject() override {
        if (Passed(Event::End, [](JsonEvents& e) { e.EndObject(); }))
            return;
        Ctx ended = stack_.back().ctx;
        stack_.pop_back();
        if (ended == Ctx::Doc)
            return;
        AfterValue();
    }
    void EndArray() override {
        if (Passed(Event::End, [](JsonEvents& e) { e.EndArray(); }))
            return;
        Ctx ended = stack_.back().ctx;
        stack_.pop_back();
        if (ended == Ctx::Vector) {
            auto& o = Obj();
            // Wrong and surplus items are counted too, so [1, 2] ends at 2 and [1, 2, 3, 4] at 4.
            // Both are refused, and the vector's has-flag stays false.
            if (vecBad_ || vecCount_ != 3) {
                o.transformBad = true;
            } else if (vecWhich_ == 0) {
                o.position = vec_;
                o.hasPosition = true;
            } else if (vecWhich_ == 1) {
                o.rotation = vec_;
                o.hasRotation = true;
            } else {
                o.scale = vec_;
                o.hasScale = true;
            }
        }
        AfterValue();
    }

private:
    enum class Ctx : uint8_t { Doc, Objects, Object, Transform, Vector, Components, Component };
    // What the next value is for. Skip also covers the time between a finished member and the next
    // key.
    enum class Slot : uint8_t {
        Root,
        Skip,
        DocName,
        DocObjects,
        ObjectItem,
        ObjId,
        ObjName,
        ObjActive,
        ObjLayer,
        ObjTag,
        ObjParent,
        ObjTransform,
        ObjVector,
        ObjComponents,
        VecItem,
        ComponentItem,
        CompId,
        CompType,
        CompEnabled,
        CompFields,
    };
    enum class Event : uint8_t { Scalar, Start, Key, End };

    // Each key table runs parallel to its slot table. The index of a key also serves as its bit in
    // Level::seen, so a table can hold at most 32 keys.
    static constexpr std::string_view DocKeys[] = {"name", "objects"};
    static constexpr Slot DocSlots[] = {Slot::DocName, Slot::DocObjects};
    static constexpr std::string_view ObjectKeys[] = {"id",  "name",   "active",    "layer",
                                                      "tag", "parent", "transform", "components"};
    static constexpr Slot ObjectSlots[] = {Slot::ObjId,  Slot::ObjName,   Slot::ObjActive,    Slot::ObjLayer,
                                           Slot::ObjTag, Slot::ObjParent, Slot::ObjTransform, Slot::ObjComponents};
    // EndArray relies on this order: 0 is position, 1 is rotation and the remaining one is scale.
    static constexpr std::string_view TransformKeys[] = {"position", "rotation", "scale"};
    static constexpr Slot TransformSlots[] = {Slot::ObjVector, Slot::ObjVector, Slot::ObjVector};
    static constexpr std::string_view ComponentKeys[] = {"id", "type", "enabled", "fields"};
    static constexpr Slot ComponentSlots[] = {Slot::CompId, Slot::CompType, Slot::CompEnabled, Slot::CompFields};
    struct Level {
        Ctx ctx;
        uint32_t seen = 0;
    };

    SceneRecords::Object& Obj() { return out_.objects.back(); }
    SceneRecords::Component& Comp() { return out_.components.back(); }

    // Events inside a component's fields go to the tree builder; those inside a skipped value are counted.
    template <class Forward> bool Passed(Event event, Forward forward) {
        if (inFields_) {
            forward(fields_);
            // Asked after every event, since the one that closes the fields' outermost object must
            // end this mode. Take() yields the index that the component keeps.
            if (fields_.Done()) {
                inFields_ = false;
                Comp().fields = fields_.Take();
                AfterValue();
            }
            return true;
        }
        if (skip_ == 0)
            return false;
        // Skipping {"a": [1]} runs the depth through 1, 2, 1, 0, the first set by Container(). The
        // event that reaches 0 is consumed as well, so EndObject does not pop a level that was
        // never pushed.
        if (event == Event::Start)
            ++skip_;
        else if (event == Event::End)
            --skip_;
        if (skip_ == 0)
            AfterValue();
        return true;
    }

    template <size_t N> int Match(std::string_view name, const std::string_view (&names)[N], const Slot (&slots)[N]) {
        for (size_t i = 0; i < N; ++i)
            if (name == names[i]) {
                slot_ = slots[i];
                return static_cast<int>(i);
            }
        return -1;
    }

    void Push(Ctx ctx) { stack_.push_back(Level{ctx}); }

    // A value is done: the next one of an array has the array's slot; an object's next value gets its slot
    // from its key.
    void AfterValue() {
        // The root value has ended, or never opened a level because it was no object.
        if (stack_.empty())
            return;
        switch (stack_.back().ctx) {
        case Ctx::Objects:
            slot_ = Slot::ObjectItem;
            break;
        case Ctx::Components:
            slot_ = Slot::ComponentItem;
            break;
        case Ctx::Vector:
            slot_ = Slot::VecItem;
            break;
        default:
            slot_ = Slot::Skip;
        }
    }

    // A value of the wrong kind for its slot, or of no slot.
    void MarkWrong() {
        switch (slot_) {
        case Slot::Root:
            out_.documentNotObject = true;
            break;
        case Slot::ObjectItem:
            out_.objects.emplace_back().notObject = true;
            break;
        case Slot::ObjName:
            Obj().nameBad = true;
            break;
        case Slot::ObjActive:
            Obj().activeBad = true;
            break;
        case Slot::ObjLayer:
            Obj().layerBad = true;
            break;
        case Slot::ObjTag:
            Obj().tagBad = true;
            break;
        case Slot::ObjParent:
            Obj().parentBad = true;
            break;
        case Slot::ObjTransform:
        case Slot::ObjVector:
            Obj().transformBad = true;
            break;
        case Slot::ObjComponents:
            Obj().componentsBad = true;
            break;
        case Slot::VecItem:
            vecBad_ = true;
            ++vecCount_;
            break;
        case Slot::ComponentItem:
            out_.components.emplace_back().notObject = true;
            // The entry is counted although it is no object, so that the owner's range still
            // covers all its entries.
            ++Obj().componentCount;
            break;
        case Slot::CompFields:
            Comp().fieldsBad = true;
            break;
        case Slot::CompEnabled:
            Comp().enabledBad = true;
            break;
        default: // a missing id or type, a name that is not text, or a value nobody reads
            break;
        }
    }
    void Scalar() {
        MarkWrong();
        AfterValue();
    }
    // Unlike a scalar, the value is not over yet: AfterValue runs from Passed() when the closing
    // event brings the depth back to 0.
    void Container() {
        MarkWrong();
        skip_ = 1;
    }

    // `v` serves ids, parent and layer, `d` serves vector items. An unsigned 9223372036854775808
    // turns negative as int64_t but keeps its size in `d`.
    void IntegerValue(int64_t v, double d) {
        switch (slot_) {
        case Slot::ObjId:
            Obj().id = v;
            Obj().hasId = true;
            break;
        case Slot::ObjLayer:
            Obj().layer = static_cast<int>(v);
            break;
        case Slot::ObjParent:
            Obj().parent = v;
            Obj().hasParent = true;
            break;
        case Slot::CompId:
            Comp().id = v;
            Comp().hasId = true;
            break;
        case Slot::VecItem:
            VecNumber(d);
            break;
        default:
            Scalar();
            return;
        }
        AfterValue();
    }
    void VecNumber(double d) {
        float f = 0;
        // A number that NarrowToFloat refuses spoils the whole vector, yet it is still counted as
        // an item.
        if (!NarrowToFloat(d, f))
            vecBad_ = true;
        VecStore(f);
    }
    void VecStore(float f) {
        if (vecCount_ == 0)
            vec_.x = f;
        else if (vecCount_ == 1)
            vec_.y = f;
        else if (vecCount_ == 2)
            vec_.z = f;
        ++vecCount_;
    }

    SceneRecords& out_;
    std::vector<Level> stack_;
    Slot slot_ = Slot::Root;
    int skip_ = 0;
    bool inFields_ = false;
    JsonTapeBuilder fields_;
    int vecWhich_ = 0;
    int vecCount_ = 0;
    bool vecBad_ = false;
    Vector3 vec_{};
};

// Gives a value in memory to events as the reader would, with a stack of its own.
void EmitEvents(const Json& root, JsonEvents& events) {
    struct Frame {
        const Json* container;
        size_t next;
    };
    // Nesting is held here and not in recursion, so a deep document does not use up the call
    // stack.
    std::vector<Frame> stack;
    auto emit = [&](const Json& v) {
        switch (v.type()) {
        case Json::value_t::boolean:
            events.Bool(v.get<bool>());
            break;
        case Json::value_t::number_integer:
            events.Integer(v.get<int64_t>());
            break;
        case Json::value_t::number_unsigned:
            events.Unsigned(v.get<uint64_t>());
            break;
        case Json::value_t::number_float:
            events.Double(v.get<double>());
            break;
        case Json::value_t::string: {
            std::string text = v.get<std::string>();
            events.String(text);
            break;
        }
        case Json::value_t::object:
            events.StartObject();
            stack.push_back({&v, 0});
            break;
        case Json::value_t::array:
            events.StartArray();
            stack.push_back({&v, 0});
            break;
        default: // null, and what is no JSON value (discarded, binary)
            events.Null();
        }
    };
    emit(root);
    while (!stack.empty()) {
        const Json& c = *stack.back().container;
        // Advanced before emit, which may push a frame and move the stack's storage; `c` refers to
        // the document itself and stays valid.
        size_t i = stack.back().next++;
        if (c.is_object()) {
            // Viewed as its underlying container, the object can be walked by index in stored
            // order.
            const auto& members = static_cast<const Json::object_t::Container&>(*c.get_ptr<const Json::object_t*>());
            // The end event comes when the items run out, so {"a": [true]} gives StartObject, Key,
            // StartArray, Bool, EndArray, EndObject, and an empty container gives just a start and
            // an end.
            if (i == members.size()) {
                stack.pop_back();
                events.EndObject();
                continue;
            }
            std::string key = members[i].first;
            events.Key(key);
            emit(members[i].second);
        } else {
            const auto& items = *c.get_ptr<const Json::array_t*>();
            if (i == items.size()) {
                stack.pop_back();
                events.EndArray();
                continue;
            }
            emit(items[i]);
        }
    }
}

} // namespace

SceneRecords ReadSceneRecords(std::string_view text, const std::string& source) {
    SceneRecords out;
    SceneEvents events(out);
    // Values of the wrong kind do not throw here; they come back as flags in the records, which
    // the caller has to check.
    ReadJsonEvents(text, json_limits::SceneFile, source, events);
    return out;
}

SceneRecords SceneRecordsOf(const Json& doc) {
    SceneRecords out;
    SceneEvents events(out);
    // This goes round the text reader, so json_limits::SceneFile is not applied.
    EmitEvents(doc, events);
    return out;
}

} // namespace host
