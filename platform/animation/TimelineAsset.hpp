#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class FieldVisitor;

// A track of a timeline that moves one number field of a component as the timeline plays: `object` is a
// path of names below the director's object (empty: that object itself), `component` a registered type
// name, `field` a serialised field name; the value runs straight from key to key and holds before the first
// and after the last.
struct TimelineFloatTrack {
    struct Key {
        double time = 0;
        float value = 0;
        void Fields(FieldVisitor& v);
    };
    std::string object;
    std::string component;
    std::string field;
    std::vector<Key> keys;

    void Fields(FieldVisitor& v);
    float ValueAt(double time) const;
};

// A timeline as a director plays it, read from a file (JSON): {"duration": seconds, from 0 to 1000000,
// "tracks": [{"object", "component", "field", "keys": [{"time", "value"}]}]} (tracks optional, at most
// MaxTracks, each with 1 to MaxKeys keys of finite times and values; keys are sorted by time on reading).
struct TimelineAsset {
    static constexpr size_t MaxTracks = 256;
    static constexpr size_t MaxKeys = 4096;
    std::string name;
    double duration = 0;
    std::vector<TimelineFloatTrack> tracks;

    void Fields(FieldVisitor& v);
    // Throws std::runtime_error naming the file when the text is not a valid timeline.
    static std::shared_ptr<const TimelineAsset> Parse(std::string name, std::string_view text);
};

} // namespace host
