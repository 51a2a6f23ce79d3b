#include "animation/TimelineAsset.hpp"

#include <cmath>
#include <stdexcept>

#include "registry/FieldVisitor.hpp"
#include "json/JsonReader.hpp"

namespace host {

void TimelineAsset::Fields(FieldVisitor& v) {
    v.Field("duration", duration);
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
    timeline->name = std::move(name);
    return timeline;
}

} // namespace host
