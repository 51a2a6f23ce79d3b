#pragma once
// Hostile JSON for the loaders' tests: each case is a JSON value to put where a loader reads one value of
// a document, or (whole) a text that replaces the document.
#include <string>
#include <vector>

namespace hostile {

struct Input {
    const char* name;
    std::string json;
    bool whole = false; // replaces the whole document rather than one value inside it
};

inline std::string DeepArrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}
inline std::string DeepObjects(int depth) {
    std::string out;
    out.reserve(depth * 6);
    for (int i = 0; i < depth; ++i)
        out += "{\"a\":";
    out += "0";
    out += std::string(depth, '}');
    return out;
}
inline std::string ManyKeys(int count) {
    std::string out = "{";
    for (int i = 0; i < count; ++i)
        out += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return out + "}";
}

// The values that every loader must refuse or read in bounded time.
inline std::vector<Input> Values() {
    return {
        {"100,000-deep arrays", DeepArrays(100000)},
        {"100,000-deep objects", DeepObjects(100000)},
        {"1e999", "1e999"},
        {"-1e999", "-1e999"},
        {"2^63", "9223372036854775808"},
        {"50,000 keys", ManyKeys(50000)},
        {"invalid UTF-8 in a key", "{\"k\xff\": 1}"},
        {"invalid UTF-8 in a value", "\"\xc3\x28\""},
    };
}

// A text of `bytes` bytes that is valid JSON but for its size: spaces around a zero.
inline std::string OfSize(size_t bytes) {
    std::string out(bytes, ' ');
    out[bytes / 2] = '0';
    return out;
}

} // namespace hostile
