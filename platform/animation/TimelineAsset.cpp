/*
 * Turns timeline JSON into a checked, read-only TimelineAsset and works out a track's value at a
 * given time. Parse enforces what ValueAt relies on, finite keys sorted by time, so a track built
 * in code has to keep that order itself.
 */
#include "animation/TimelineAsset.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "registry/FieldVisitor.hpp"
#include "json/JsonReader.hpp"

namespace host {

void TimelineFloatTrack::Key::Fields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
}

void TimelineFloatTrack::Fields(FieldVisitor& v) {
    v.Field("object", object);
    v.Field("component", component);
    v.Field("field", field);
    v.Field("keys", keys);
}

float TimelineFloatTrack::ValueAt(double time) const {
    if (keys.empty())
        return 0;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The two checks above leave a time strictly between the first and last key, so next has a key
    // before it and is not the end. Keys at 0 and 2 with values 10 and 20 give, at time 0.5, t =
    // 0.25 and the value 12.5. Where inner keys share a time, the last of them counts from that
    // time on, which makes a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& k) { return t < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    double span = b.time - a.time;
    double t = span > 0 ? (time - a.time) / span : 1;
    return static_cast<float>(a.value + (b.value - a.value) * t);
}

void TimelineAsset::Fields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("tracks", tracks);
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Parse(std::string name, std::string_view text) {
    auto fail = [&](const std::string& why) {
        return std::runtime_error("The timeline '" + name + "' could not be read: " + why + ".");
    };
    auto read = TryReadJson(text, json_limits::Timeline, name);
    if (!read)
        throw fail(read.detail);
    Json doc = std::move(*read.value);
    if (!doc.is_object() || !doc.contains("duration"))
        throw fail("it is not a JSON object with a \"duration\"");
    auto timeline = std::make_shared<TimelineAsset>();
    try {
        FieldVisitor visitor(true, doc, nullptr, name, FieldErrorPolicy::Refuse);
        timeline->Fields(visitor);
    } catch (const std::exception& e) {
        throw fail(e.what());
    }
    if (!std::isfinite(timeline->duration) || timeline->duration < 0 || timeline->duration > 1e6)
        throw fail("its duration must be from 0 to 1000000 seconds");
    if (timeline->tracks.size() > MaxTracks)
        throw fail("it has more than " + std::to_string(MaxTracks) + " tracks");
    for (auto& track : timeline->tracks) {
        if (track.component.empty() || track.field.empty())
            throw fail("each track needs a \"component\" and a \"field\"");
        if (track.keys.empty() || track.keys.size() > MaxKeys)
            throw fail("each track needs 1 to " + std::to_string(MaxKeys) + " keys");
        // Has to come before the sort: a time that is not a number would break the strict ordering
        // the sort needs.
        for (auto& key : track.keys)
            if (!std::isfinite(key.time) || !std::isfinite(key.value))
                throw fail("the keys of the track of '" + track.field + "' need finite times and values");
        // Stable, so keys of one time keep the order of the file, which decides the values on
        // either side of a jump.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    timeline->name = std::move(name);
    return timeline;
}

} // namespace host
