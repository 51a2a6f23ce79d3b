#include "json/JsonReader.hpp"

#include <iterator>
#include <simdjson.h>
#include <unordered_set>

#include "json/Utf8.hpp"

namespace host {

// One open array or object of the tree being built. Objects of more than a few members find repeated
// names through a hash set of their names, so that an object of n members costs n.
namespace {
// An object's members by name, held as indices into its members: no name is copied.
class NameIndex {
public:
    using Members = Json::object_t::Container;
    explicit NameIndex(const Members& members) : set_(members.size() * 2 + 16, Hash{&members}, Equal{&members}) {
        for (uint32_t i = 0; i < members.size(); ++i)
            set_.insert(i);
    }
    // False when the member at `index` repeats the name of an earlier one.
    bool Add(uint32_t index) { return set_.insert(index).second; }

private:
    struct Hash {
        const Members* members;
        size_t operator()(uint32_t i) const { return std::hash<std::string>()((*members)[i].first); }
    };
    struct Equal {
        const Members* members;
        bool operator()(uint32_t a, uint32_t b) const { return (*members)[a].first == (*members)[b].first; }
    };
    std::unordered_set<uint32_t, Hash, Equal> set_;
};
} // namespace

struct JsonTreeBuilder::Level {
    Json* container;
    std::unique_ptr<NameIndex> names;
};

namespace {

constexpr size_t LinearNameCheck = 16;

// A character pointer that records how far the parser has read, for the place of a refusal.
struct TrackingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at;
    const char** read;

    reference operator*() const { return *at; }
    TrackingIterator& operator++() {
        *read = ++at;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const TrackingIterator& other) const { return at == other.at; }
};

std::string LineAndColumn(std::string_view text, size_t offset) {
    if (offset > text.size())
        offset = text.size();
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Passes the parser's values on to the events, keeping the depth within the limit.
class Adapter {
public:
    Adapter(JsonEvents& events, size_t maxDepth) : events_(events), maxDepth_(maxDepth) {}

    bool null() {
        events_.Null();
        return true;
    }
    bool boolean(bool v) {
        events_.Bool(v);
        return true;
    }
    bool number_integer(int64_t v) {
        events_.Integer(v);
        return true;
    }
    bool number_unsigned(uint64_t v) {
        events_.Unsigned(v);
        return true;
    }
    bool number_float(double v, const std::string&) {
        events_.Double(v);
        return true;
    }
    bool string(std::string& v) {
        events_.String(v);
        return true;
    }
    bool binary(Json::binary_t&) { throw JsonRefusal("binary values are not JSON"); }
    bool start_object(size_t) {
        Open();
        events_.StartObject();
        return true;
    }
    bool key(std::string& name) {
        events_.Key(name);
        return true;
    }
    bool end_object() {
        --depth_;
        events_.EndObject();
        return true;
    }
    bool start_array(size_t) {
        Open();
        events_.StartArray();
        return true;
    }
    bool end_array() {
        --depth_;
        events_.EndArray();
        return true;
    }
    bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // The library's text names the place; bytes that are not printable ASCII are quoted.
        if (e.id == 406)
            error_ = "the number " + QuoteForMessage(token) + " is beyond the range of a double";
        else
            error_ = QuoteForMessage(e.what(), 400);
        position_ = position;
        return false;
    }

    std::string error_;
    size_t position_ = 0;

private:
    void Open() {
        if (++depth_ > maxDepth_)
            throw JsonRefusal("the values nest deeper than " + std::to_string(maxDepth_) + " levels");
    }
    JsonEvents& events_;
    size_t maxDepth_;
    size_t depth_ = 0;
};

[[noreturn]] void Refuse(const JsonLimits& limits, std::string_view source, std::string detail, bool syntax = false) {
    std::string message =
        "The " + std::string(limits.format) + " '" + std::string(source) + "' is not readable: " + detail + ".";
    throw JsonReadError(message, std::move(detail), syntax);
}

// The fast path: simdjson checks the whole text (syntax, UTF-8, number range, depth) before a single event
// is given, then its parsed form is walked with a stack of our own. False, with no event given, when
// simdjson refuses the text: the careful path then reads it again to find and name the fault. Every size
// takes this path: simdjson reserves about fourteen bytes for each byte of text, but only the part a text
// touches takes memory (about three times the text for scene files).
// The parser's buffers are kept for the next text up to this capacity: allocating and first touching them
// again costs about as much as reading a text of a few megabytes. Only the pages a text touched take memory
// (a few times the largest such text).
constexpr size_t KeptCapacity = 4 * 1024 * 1024;

bool ReadQuickly(std::string_view text, const JsonLimits& limits, JsonEvents& events) {
    thread_local simdjson::dom::parser parser;
    size_t capacity = std::max<size_t>(text.size(), 4096);
    if (parser.capacity() < capacity || parser.max_depth() != limits.maxDepth)
        if (parser.allocate(capacity, limits.maxDepth) != simdjson::SUCCESS)
            return false;
    // A large text's buffers are not kept for the next small one, however the walk ends.
    struct Release {
        simdjson::dom::parser& parser;
        ~Release() {
            if (parser.capacity() > KeptCapacity)
                parser = simdjson::dom::parser();
        }
    } release{parser};
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS)
        return false;

    struct Frame {
        bool object;
        simdjson::dom::object::iterator member, memberEnd;
        simdjson::dom::array::iterator item, itemEnd;
    };
    std::vector<Frame> stack;
    auto emit = [&](simdjson::dom::element e) {
        switch (e.type()) {
        case simdjson::dom::element_type::OBJECT: {
            if (stack.size() >= limits.maxDepth)
                throw JsonRefusal("the values nest deeper than " + std::to_string(limits.maxDepth) + " levels");
            simdjson::dom::object o = e.get_object().value_unsafe();
            events.SizeHint(o.size());
            events.StartObject();
            stack.push_back(Frame{true, o.begin(), o.end(), {}, {}});
            break;
        }
        case simdjson::dom::element_type::ARRAY: {
            if (stack.size() >= limits.maxDepth)
                throw JsonRefusal("the values nest deeper than " + std::to_string(limits.maxDepth) + " levels");
            simdjson::dom::array a = e.get_array().value_unsafe();
            events.SizeHint(a.size());
            events.StartArray();
            stack.push_back(Frame{false, {}, {}, a.begin(), a.end()});
            break;
        }
        case simdjson::dom::element_type::INT64: {
            // Like the careful path: integers from zero up are unsigned.
            int64_t v = e.get_int64().value_unsafe();
            if (v >= 0)
                events.Unsigned(static_cast<uint64_t>(v));
            else
                events.Integer(v);
            break;
        }
        case simdjson::dom::element_type::UINT64:
            events.Unsigned(e.get_uint64().value_unsafe());
            break;
        case simdjson::dom::element_type::DOUBLE:
            events.Double(e.get_double().value_unsafe());
            break;
        case simdjson::dom::element_type::STRING:
            events.StringText(e.get_string().value_unsafe());
            break;
        case simdjson::dom::element_type::BOOL:
            events.Bool(e.get_bool().value_unsafe());
            break;
        default:
            events.Null();
        }
    };
    emit(root);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.object) {
            if (top.member == top.memberEnd) {
                stack.pop_back();
                events.EndObject();
                continue;
            }
            auto member = *top.member;
            ++top.member;
            events.KeyText(member.key);
            emit(member.value);
        } else {
            if (top.item == top.itemEnd) {
                stack.pop_back();
                events.EndArray();
                continue;
            }
            simdjson::dom::element item = *top.item;
            ++top.item;
            emit(item);
        }
    }
    return true;
}

} // namespace

JsonTreeBuilder::JsonTreeBuilder() = default;
JsonTreeBuilder::~JsonTreeBuilder() = default;

Json JsonTreeBuilder::Take() {
    Json out = std::move(root_);
    root_ = Json();
    stack_.clear();
    done_ = false;
    return out;
}

Json* JsonTreeBuilder::Place(Json value) {
    if (stack_.empty()) {
        root_ = std::move(value);
        done_ = true;
        return &root_;
    }
    Json& container = *stack_.back().container;
    if (container.is_array()) {
        auto& items = *container.get_ptr<Json::array_t*>();
        items.push_back(std::move(value));
        return &items.back();
    }
    // An object: Key() has appended the member, whose value this is.
    auto& members = *container.get_ptr<Json::object_t*>();
    members.back().second = std::move(value);
    return &members.back().second;
}

void JsonTreeBuilder::Null() {
    Place(Json());
}
void JsonTreeBuilder::Bool(bool value) {
    Place(Json(value));
}
void JsonTreeBuilder::Integer(int64_t value) {
    Place(Json(value));
}
void JsonTreeBuilder::Unsigned(uint64_t value) {
    Place(Json(value));
}
void JsonTreeBuilder::Double(double value) {
    Place(Json(value));
}
void JsonTreeBuilder::String(std::string& value) {
    Place(Json(std::move(value)));
}

void JsonTreeBuilder::StartObject() {
    Json* container = Place(Json::object());
    if (hint_)
        container->get_ptr<Json::object_t*>()->reserve(hint_);
    hint_ = 0;
    stack_.push_back(Level{container, nullptr});
    done_ = false;
}

void JsonTreeBuilder::Key(std::string& name) {
    Level& level = stack_.back();
    auto& members = static_cast<Json::object_t::Container&>(*level.container->get_ptr<Json::object_t*>());
    if (!level.names) {
        for (auto& member : members)
            if (member.first == name)
                throw JsonRefusal("the member '" + QuoteForMessage(name) + "' is given twice");
        members.emplace_back(std::move(name), Json());
        if (members.size() >= LinearNameCheck)
            level.names = std::make_unique<NameIndex>(members);
        return;
    }
    members.emplace_back(std::move(name), Json());
    if (!level.names->Add(static_cast<uint32_t>(members.size() - 1))) {
        std::string repeated = members.back().first;
        members.pop_back();
        throw JsonRefusal("the member '" + QuoteForMessage(repeated) + "' is given twice");
    }
}

void JsonTreeBuilder::EndObject() {
    stack_.pop_back();
    done_ = stack_.empty();
}

void JsonTreeBuilder::StartArray() {
    Json* container = Place(Json::array());
    if (hint_)
        container->get_ptr<Json::array_t*>()->reserve(hint_);
    hint_ = 0;
    stack_.push_back(Level{container, nullptr});
    done_ = false;
}

void JsonTreeBuilder::EndArray() {
    stack_.pop_back();
    done_ = stack_.empty();
}

void ReadJsonEvents(std::string_view text, const JsonLimits& limits, std::string_view source, JsonEvents& events) {
    if (text.size() > limits.maxBytes)
        Refuse(limits, source,
               "it has " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(limits.maxBytes) +
                   " a " + limits.format + " may have");
    try {
        if (ReadQuickly(text, limits, events))
            return;
    } catch (const JsonRefusal& e) {
        // The walk keeps no place in the text.
        Refuse(limits, source, e.what());
    }
    const char* read = text.data();
    TrackingIterator first{text.data(), &read};
    TrackingIterator last{text.data() + text.size(), &read};
    Adapter adapter(events, limits.maxDepth);
    bool ok = false;
    try {
        ok = Json::sax_parse(first, last, &adapter, nlohmann::detail::input_format_t::json, true, false);
    } catch (const JsonRefusal& e) {
        // The parser has read up to the end of the value being refused.
        Refuse(limits, source,
               std::string(e.what()) + " (at " + LineAndColumn(text, read > text.data() ? read - text.data() - 1 : 0) +
                   ")");
    }
    if (!ok)
        Refuse(limits, source,
               adapter.error_.rfind("the number", 0) == 0
                   ? adapter.error_ + " (at " + LineAndColumn(text, adapter.position_ > 0 ? adapter.position_ - 1 : 0) +
                         ")"
                   : adapter.error_,
               adapter.error_.rfind("the number", 0) != 0);
}

Json ReadJson(std::string_view text, const JsonLimits& limits, std::string_view source) {
    JsonTreeBuilder builder;
    ReadJsonEvents(text, limits, source, builder);
    return builder.Take();
}

JsonReadResult TryReadJson(std::string_view text, const JsonLimits& limits, std::string_view source) {
    JsonReadResult result;
    try {
        result.value = ReadJson(text, limits, source);
    } catch (const JsonReadError& e) {
        result.error = e.what();
        result.detail = e.Detail();
        result.syntaxError = e.IsSyntaxError();
    }
    return result;
}

} // namespace host
