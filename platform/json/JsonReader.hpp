#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "json/Json.hpp"
#include "json/JsonLimits.hpp"

namespace host {

// A JSON text refused by the reader. The message names the format, the source and the place; Detail() is
// the reason and place alone, for callers that word the rest themselves.
class JsonReadError : public std::runtime_error {
public:
    JsonReadError(const std::string& message, std::string detail, bool syntax)
        : std::runtime_error(message), detail_(std::move(detail)), syntax_(syntax) {}
    const std::string& Detail() const { return detail_; }
    // True when the text is not JSON at all; false when it is JSON beyond the format's limits.
    bool IsSyntaxError() const { return syntax_; }

private:
    std::string detail_;
    bool syntax_;
};

// Thrown by a JsonEvents handler to refuse the text; the reader adds the place and the source.
class JsonRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values of a JSON text as they are read, in order, without a tree. Keys and strings may be moved from.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual void Null() = 0;
    virtual void Bool(bool value) = 0;
    virtual void Integer(int64_t value) = 0;
    virtual void Unsigned(uint64_t value) = 0;
    virtual void Double(double value) = 0;
    virtual void String(std::string& value) = 0;
    virtual void StartObject() = 0;
    virtual void Key(std::string& name) = 0;
    virtual void EndObject() = 0;
    virtual void StartArray() = 0;
    virtual void EndArray() = 0;
    // The number of members or items of the object or array that starts next, when the reader knows it.
    virtual void SizeHint(size_t) {}
    // A key or a string as text the reader holds, valid during the call: a handler that keeps no copy of
    // it need not make one.
    virtual void KeyText(std::string_view name) {
        std::string copy(name);
        Key(copy);
    }
    virtual void StringText(std::string_view value) {
        std::string copy(value);
        String(copy);
    }
};

// Builds the value of the events it is given into a Json, in linear time in the number of members, refusing
// a member name given twice in one object. It can build the whole text or one value inside it.
class JsonTreeBuilder : public JsonEvents {
public:
    JsonTreeBuilder();
    ~JsonTreeBuilder() override;
    // True once one whole value has been built.
    bool Done() const { return done_; }
    // The value built; the builder starts again.
    Json Take();

    void Null() override;
    void Bool(bool value) override;
    void Integer(int64_t value) override;
    void Unsigned(uint64_t value) override;
    void Double(double value) override;
    void String(std::string& value) override;
    void StartObject() override;
    void Key(std::string& name) override;
    void EndObject() override;
    void StartArray() override;
    void EndArray() override;
    void SizeHint(size_t count) override { hint_ = count; }

private:
    struct Level;
    Json* Place(Json value);
    Json root_;
    std::vector<Level> stack_;
    bool done_ = false;
    size_t hint_ = 0;
};

// Reads `text` within `limits`, giving its values to `events`. Throws JsonReadError naming `source`.
void ReadJsonEvents(std::string_view text, const JsonLimits& limits, std::string_view source, JsonEvents& events);

// Reads `text` as one JSON value within `limits`. Throws JsonReadError naming `source`.
Json ReadJson(std::string_view text, const JsonLimits& limits, std::string_view source);

// The same as a small result: the value, or the error's message.
struct JsonReadResult {
    std::optional<Json> value;
    std::string error;
    std::string detail;
    bool syntaxError = false;
    explicit operator bool() const { return value.has_value(); }
};
JsonReadResult TryReadJson(std::string_view text, const JsonLimits& limits, std::string_view source);

} // namespace host
