#pragma once
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/Json.hpp"
#include "json/JsonReader.hpp"

namespace host {

class TapeValue;

// JSON values laid out flat: one array of nodes and one buffer of text for many values, so that reading
// thousands of small values (a scene's component fields) allocates nothing per value. Filled by a
// JsonTapeBuilder from the reader's events; read through TapeValue.
class JsonTape {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Double, String, Object, Array, Key };
    struct Node {
        Kind kind = Kind::Null;
        uint32_t size = 0; // members or items; the length of a text or a key
        uint32_t next = 0; // the node after this value and all it holds
        union {
            bool boolean;
            int64_t integer;
            uint64_t unsignedInteger;
            double number;
            uint64_t text; // offset into the text buffer
        };
        Node() : integer(0) {}
    };

    TapeValue At(uint32_t index) const;
    void Clear() {
        nodes_.clear();
        text_.clear();
    }

private:
    friend class TapeValue;
    friend class JsonTapeBuilder;
    std::string_view TextOf(const Node& n) const { return std::string_view(text_.data() + n.text, n.size); }
    std::vector<Node> nodes_;
    std::string text_;
};

// One value of a tape, read as the field codec reads a Json: the same questions and type names. Cheap to
// copy; valid while its tape lives and is not added to.
class TapeValue {
public:
    TapeValue() = default;
    TapeValue(const JsonTape* tape, uint32_t index) : tape_(tape), index_(index) {}

    bool is_null() const { return Kind() == JsonTape::Kind::Null; }
    bool is_boolean() const { return Kind() == JsonTape::Kind::Bool; }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    // As in Json: integers of either sign.
    bool is_number_integer() const { return Kind() == JsonTape::Kind::Integer || Kind() == JsonTape::Kind::Unsigned; }
    bool is_number_unsigned() const { return Kind() == JsonTape::Kind::Unsigned; }
    bool is_number_float() const { return Kind() == JsonTape::Kind::Double; }
    bool is_string() const { return Kind() == JsonTape::Kind::String; }
    bool is_object() const { return Kind() == JsonTape::Kind::Object; }
    bool is_array() const { return Kind() == JsonTape::Kind::Array; }
    // Json's name of the value's type, for messages.
    const char* type_name() const;

    // Members of an object, items of an array; zero for a scalar.
    size_t size() const { return is_object() || is_array() ? Node().size : 0; }
    // The text of a string.
    std::string_view text() const { return tape_->TextOf(Node()); }

    // The value as T: bool, a number type (converted as Json converts) or std::string.
    template <class T> T get() const {
        const auto& n = Node();
        if constexpr (std::is_same_v<T, bool>) {
            return n.boolean;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return std::string(text());
        } else {
            switch (n.kind) {
            case JsonTape::Kind::Integer:
                return static_cast<T>(n.integer);
            case JsonTape::Kind::Unsigned:
                return static_cast<T>(n.unsignedInteger);
            case JsonTape::Kind::Double:
                return static_cast<T>(n.number);
            default:
                return T{};
            }
        }
    }

    // The item at `i` of an array (i < size()).
    TapeValue operator[](size_t i) const;
    // The member named `name` of an object.
    std::optional<TapeValue> find(std::string_view name) const;

    // Items of an array, or an object's members' values.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TapeValue;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TapeValue;
        Iterator(const JsonTape* tape, uint32_t at, bool members) : tape_(tape), at_(at), members_(members) {}
        TapeValue operator*() const { return TapeValue(tape_, members_ ? at_ + 1 : at_); }
        // An object's member's name.
        std::string_view key() const { return tape_->TextOf(tape_->nodes_[at_]); }
        Iterator& operator++() {
            at_ = tape_->nodes_[members_ ? at_ + 1 : at_].next;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const JsonTape* tape_;
        uint32_t at_;
        bool members_;
    };
    Iterator begin() const { return Iterator(tape_, index_ + 1, is_object()); }
    Iterator end() const { return Iterator(tape_, Node().next, is_object()); }

    // The value as a Json, for the rare reader that needs one (and for messages).
    Json ToJson() const;

private:
    JsonTape::Kind Kind() const { return Node().kind; }
    const JsonTape::Node& Node() const { return tape_->nodes_[index_]; }
    const JsonTape* tape_ = nullptr;
    uint32_t index_ = 0;
};

inline TapeValue JsonTape::At(uint32_t index) const {
    return TapeValue(this, index);
}

// Lays the values of the events it is given into a tape, one after another, refusing a member name given
// twice in one object, in linear time in the number of members.
class JsonTapeBuilder : public JsonEvents {
public:
    explicit JsonTapeBuilder(JsonTape& tape);
    ~JsonTapeBuilder() override;
    // True once one whole value has been laid out since the last Take().
    bool Done() const { return done_; }
    // The index of the value just laid out; the builder starts on the next one.
    uint32_t Take();

    void Null() override;
    void Bool(bool value) override;
    void Integer(int64_t value) override;
    void Unsigned(uint64_t value) override;
    void Double(double value) override;
    void String(std::string& value) override { StringText(value); }
    void StringText(std::string_view value) override;
    void StartObject() override;
    void Key(std::string& name) override { KeyText(name); }
    void KeyText(std::string_view name) override;
    void EndObject() override;
    void StartArray() override;
    void EndArray() override;

private:
    struct Level;
    JsonTape::Node& Add(JsonTape::Kind kind);
    void Close();
    JsonTape& tape_;
    std::vector<Level> stack_;
    uint32_t root_ = 0;
    bool started_ = false;
    bool done_ = false;
};

} // namespace host
