/*
 * Lays JSON values out in a flat array of nodes with one shared text buffer, and reads them back.
 * The builder appends a node for each event it is given. A container's node comes first, its
 * contents follow, and its `next` index is set once it ends, so a reader can step over a whole
 * value without visiting what it holds. In an object each key node is directly followed by its
 * value: {"a":[1,2],"b":3} at index 0 puts keys at 1 and 5 and values at 2 and 6, and the object's
 * `next` is 7. Call Take() after each whole value to get its index and start another on the same
 * tape.
 */
#include "json/JsonTape.hpp"

#include <limits>
#include <unordered_set>

#include "json/Utf8.hpp"

namespace host {

const char* TapeValue::type_name() const {
    switch (Kind()) {
    case JsonTape::Kind::Null:
        return "null";
    case JsonTape::Kind::Bool:
        return "boolean";
    case JsonTape::Kind::String:
        return "string";
    case JsonTape::Kind::Object:
        return "object";
    case JsonTape::Kind::Array:
        return "array";
    // Integer, Unsigned and Double share one name.
    default:
        return "number";
    }
}

// Costs i hops, as items differ in how many nodes they take. In [[1,2],5,6] at index 0, item 2 is
// reached by going from 1 to 4 to 5. The index is not checked against the size.
TapeValue TapeValue::operator[](size_t i) const {
    uint32_t at = index_ + 1;
    for (; i > 0; --i)
        at = tape_->nodes_[at].next;
    return TapeValue(tape_, at);
}

// Compares the names one by one in text order, so each lookup costs up to the number of members.
std::optional<TapeValue> TapeValue::find(std::string_view name) const {
    if (!is_object())
        return std::nullopt;
    for (auto it = begin(), last = end(); it != last; ++it)
        if (it.key() == name)
            return *it;
    return std::nullopt;
}

Json TapeValue::ToJson() const {
    const auto& n = Node();
    switch (n.kind) {
    case JsonTape::Kind::Bool:
        return Json(n.boolean);
    case JsonTape::Kind::Integer:
        return Json(n.integer);
    case JsonTape::Kind::Unsigned:
        return Json(n.unsignedInteger);
    case JsonTape::Kind::Double:
        return Json(n.number);
    case JsonTape::Kind::String:
        return Json(std::string(text()));
    case JsonTape::Kind::Object: {
        // The reader refused repeated names, and nesting is within the reader's limit.
        Json out = Json::object();
        for (auto it = begin(), last = end(); it != last; ++it)
            AppendMember(out, std::string(it.key()), (*it).ToJson());
        return out;
    }
    case JsonTape::Kind::Array: {
        Json out = Json::array();
        for (TapeValue item : *this)
            out.push_back(item.ToJson());
        return out;
    }
    default:
        return Json();
    }
}

// One open object or array. Objects of more than a few members find repeated names through a hash set of
// their key nodes.
struct JsonTapeBuilder::Level {
    explicit Level(uint32_t at) : node(at) {}
    uint32_t node;
    uint32_t firstKey = 0; // objects: the first member's key node
    // Hash and Equal go through the tape by index, because growing the nodes or the text may move
    // them in memory while an index stays good.
    struct Hash {
        const JsonTape* tape;
        size_t operator()(uint32_t key) const { return std::hash<std::string_view>()(tape->TextOf(tape->nodes_[key])); }
    };
    struct Equal {
        const JsonTape* tape;
        bool operator()(uint32_t a, uint32_t b) const {
            return tape->TextOf(tape->nodes_[a]) == tape->TextOf(tape->nodes_[b]);
        }
    };
    // Null while the object is small; KeyText() then compares names directly.
    std::unique_ptr<std::unordered_set<uint32_t, Hash, Equal>> names;
};

namespace {
constexpr uint32_t LinearNameCheck = 16;
}

JsonTapeBuilder::JsonTapeBuilder(JsonTape& tape) : tape_(tape) {}
JsonTapeBuilder::~JsonTapeBuilder() = default;

// Leaves the tape as it is: values taken earlier keep their indices. Containers still open are
// forgotten.
uint32_t JsonTapeBuilder::Take() {
    uint32_t root = root_;
    stack_.clear();
    started_ = false;
    done_ = false;
    return root;
}

JsonTape::Node& JsonTapeBuilder::Add(JsonTape::Kind kind) {
    auto& nodes = tape_.nodes_;
    // Keeps index + 1, stored in `next`, within 32 bits.
    if (nodes.size() >= std::numeric_limits<uint32_t>::max() - 1)
        throw JsonRefusal("the text holds too many values");
    uint32_t index = static_cast<uint32_t>(nodes.size());
    if (!started_) {
        root_ = index;
        started_ = true;
    }
    // Only array items are counted here; KeyText() counts an object's members.
    if (!stack_.empty() && tape_.nodes_[stack_.back().node].kind == JsonTape::Kind::Array)
        ++tape_.nodes_[stack_.back().node].size;
    JsonTape::Node& n = nodes.emplace_back();
    n.kind = kind;
    // Final for a scalar or an empty container; EndObject() overwrites it for the rest.
    n.next = index + 1;
    return n;
}

// A scalar is done at once; a container when it ends.
void JsonTapeBuilder::Close() {
    if (stack_.empty())
        done_ = true;
}

void JsonTapeBuilder::Null() {
    Add(JsonTape::Kind::Null);
    Close();
}
void JsonTapeBuilder::Bool(bool value) {
    Add(JsonTape::Kind::Bool).boolean = value;
    Close();
}
void JsonTapeBuilder::Integer(int64_t value) {
    Add(JsonTape::Kind::Integer).integer = value;
    Close();
}
void JsonTapeBuilder::Unsigned(uint64_t value) {
    Add(JsonTape::Kind::Unsigned).unsignedInteger = value;
    Close();
}
void JsonTapeBuilder::Double(double value) {
    Add(JsonTape::Kind::Double).number = value;
    Close();
}
void JsonTapeBuilder::StringText(std::string_view value) {
    // An offset, not a pointer, since later appends may move the buffer.
    uint64_t offset = tape_.text_.size();
    tape_.text_.append(value);
    JsonTape::Node& n = Add(JsonTape::Kind::String);
    n.text = offset;
    n.size = static_cast<uint32_t>(value.size());
    Close();
}

void JsonTapeBuilder::StartObject() {
    Add(JsonTape::Kind::Object);
    // Pushed only after Add(), so that the new container counts as an item of its parent array and
    // not of itself.
    stack_.emplace_back(static_cast<uint32_t>(tape_.nodes_.size() - 1));
    done_ = false;
}

void JsonTapeBuilder::KeyText(std::string_view name) {
    Level& level = stack_.back();
    auto& nodes = tape_.nodes_;
    uint32_t members = nodes[level.node].size;
    if (!level.names) {
        // The earlier members are whole: walk them by their next nodes.
        for (uint32_t k = 0, at = level.firstKey; k < members; ++k) {
            if (tape_.TextOf(nodes[at]) == name)
                throw JsonRefusal("the member '" + QuoteForMessage(name) + "' is given twice");
            // `at` is a key and at + 1 its value, whose `next` is the following key.
            at = nodes[at + 1].next;
        }
    }
    uint64_t offset = tape_.text_.size();
    tape_.text_.append(name);
    uint32_t key = static_cast<uint32_t>(nodes.size());
    if (key >= std::numeric_limits<uint32_t>::max() - 1)
        throw JsonRefusal("the text holds too many values");
    JsonTape::Node& n = nodes.emplace_back();
    n.kind = JsonTape::Kind::Key;
    n.text = offset;
    n.size = static_cast<uint32_t>(name.size());
    n.next = key + 1;
    if (members == 0)
        level.firstKey = key;
    ++nodes[level.node].size;
    // The set hashes a key by reading the tape, so the node and its text must be in place before
    // the insert. A repeated name takes the node, the text and the count back out before refusing.
    if (level.names) {
        if (!level.names->insert(key).second) {
            nodes.pop_back();
            tape_.text_.resize(offset);
            --nodes[level.node].size;
            throw JsonRefusal("the member '" + QuoteForMessage(name) + "' is given twice");
        }
    } else if (members + 1 >= LinearNameCheck) {
        // Reached at the sixteenth member: the fifteen earlier keys go in, then the new one. The
        // walk above has already shown that they all differ.
        level.names = std::make_unique<std::unordered_set<uint32_t, Level::Hash, Level::Equal>>(64, Level::Hash{&tape_},
                                                                                                Level::Equal{&tape_});
        for (uint32_t k = 0, at = level.firstKey; k < members; ++k) {
            level.names->insert(at);
            at = nodes[at + 1].next;
        }
        level.names->insert(key);
    }
}

void JsonTapeBuilder::EndObject() {
    // Everything the container holds is now laid out, so the next free index is the node after it.
    tape_.nodes_[stack_.back().node].next = static_cast<uint32_t>(tape_.nodes_.size());
    stack_.pop_back();
    Close();
}

void JsonTapeBuilder::StartArray() {
    Add(JsonTape::Kind::Array);
    stack_.emplace_back(static_cast<uint32_t>(tape_.nodes_.size() - 1));
    done_ = false;
}

void JsonTapeBuilder::EndArray() {
    // Closing is the same for both kinds: set `next`, drop the level, and mark the value done if
    // it was the outermost.
    EndObject();
}

} // namespace host
