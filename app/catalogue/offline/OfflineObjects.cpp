/*
 * Converts the offline catalogue structures to JSON and back, member by member. The writers work
 * from the inside out: nested references, dates and lists become JSON values first and are then
 * appended to their parent. The readers work from the outside in, check that a value is an object
 * before they look into it, and hand down a growing `place` string so that an exception names the
 * exact member. The first fault throws, which can leave the output structure partly filled, so a
 * caller must discard it. Writers and readers share member names only as literals, so a rename has
 * to be made on both sides.
 */
#include "app/catalogue/offline/OfflineObjects.hpp"

#include <stdexcept>

#include "registry/FieldCodec.hpp"

namespace Orlind::App {
namespace {

using host::Json;

[[noreturn]] void Fail(const std::string& place, const std::string& what) {
    throw std::runtime_error(place + " " + what);
}

// The reference points into `object`, so it must not outlive that JSON value. Only presence is
// checked here; the kind of value is left to the caller.
const Json& Member(const Json& object, const std::string& place, const char* name) {
    auto it = object.find(name);
    if (it == object.end())
        Fail(place, std::string("has no member ") + name);
    return *it;
}

// T follows from the field passed in, and so decides what is accepted: the same call reads text
// into Key and a 64-bit number into SizeBytes. Only a result of None returns; the other branches
// end in Fail, which throws.
template <class T> void Scalar(const Json& object, const std::string& place, const char* name, T& out) {
    const Json& value = Member(object, place, name);
    switch (host::FieldDecode(value, out)) {
    case host::FieldFault::None:
        return;
    case host::FieldFault::OutOfRange:
        Fail(place + "." + name, "is out of range");
    default:
        Fail(place + "." + name, "is not of the member's type");
    }
}

void Texts(const Json& object, const std::string& place, const char* name, std::vector<std::string>& out) {
    const Json& array = Member(object, place, name);
    if (!array.is_array())
        Fail(place + "." + name, "is not an array");
    // Whatever a reused `out` held is dropped only once the member is known to be an array. An
    // empty array gives an empty list, while a faulty item throws with the items before it already
    // added.
    out.clear();
    out.reserve(array.size());
    for (const Json& item : array) {
        if (!item.is_string())
            Fail(place + "." + name, "holds a value that is not text");
        out.push_back(item.get<std::string>());
    }
}

// A date is an object around one member, so a fault in it is reported one level deeper: with
// `place` "Items[0]" and `name` "Timestamp" the message starts with "Items[0].Timestamp.value".
void Date(const Json& object, const std::string& place, const char* name, JsonDateTime& out) {
    const Json& value = Member(object, place, name);
    if (!value.is_object())
        Fail(place + "." + name, "is not an object");
    Scalar(value, place + "." + name, "value", out.value);
}

// Runs before the member lookups, so that a value of the wrong kind is reported as such and not as
// a missing member.
void RequireObject(const Json& j, const std::string& place) {
    if (!j.is_object())
        Fail(place, "is not an object");
}

const Json& ArrayMember(const Json& object, const std::string& place, const char* name) {
    const Json& array = Member(object, place, name);
    if (!array.is_array())
        Fail(place + "." + name, "is not an array");
    return array;
}

// Has to keep the one-member shape that Date expects.
Json DateJson(const JsonDateTime& d) {
    Json j = Json::object();
    host::AppendMember(j, "value", d.value);
    return j;
}

Json TextsJson(const std::vector<std::string>& texts) {
    Json j = Json::array();
    for (auto& t : texts)
        j.push_back(t);
    return j;
}

} // namespace

// Path is passed through as it stands here and in the matching reader; TitleJsonSerializer applies
// and undoes the scrambling.
Json ToJsonValue(const ContentDataReferenceObject& o) {
    Json j = Json::object();
    host::AppendMember(j, "Key", o.Key);
    host::AppendMember(j, "Timestamp", DateJson(o.Timestamp));
    host::AppendMember(j, "Path", o.Path);
    host::AppendMember(j, "SizeBytes", o.SizeBytes);
    return j;
}

// The reader refuses a title that lacks any of these members except Orientation, so leaving one
// out here would make the written file unreadable.
Json ToJsonValue(const TitleDataObject& o) {
    Json j = Json::object();
    host::AppendMember(j, "Id", o.Id);
    host::AppendMember(j, "HashtagIds", TextsJson(o.HashtagIds));
    host::AppendMember(j, "TitleType", o.TitleType);
    host::AppendMember(j, "LegacyId", o.LegacyId);
    host::AppendMember(j, "Authors", TextsJson(o.Authors));
    host::AppendMember(j, "Illustrators", TextsJson(o.Illustrators));
    host::AppendMember(j, "OriginCountryIds", TextsJson(o.OriginCountryIds));
    host::AppendMember(j, "OrlindRelease", DateJson(o.OrlindRelease));
    Json screenshots = Json::array();
    for (auto& s : o.Screenshots)
        screenshots.push_back(ToJsonValue(s));
    host::AppendMember(j, "Screenshots", std::move(screenshots));
    host::AppendMember(j, "Tags", TextsJson(o.Tags));
    host::AppendMember(j, "Version", o.Version);
    host::AppendMember(j, "EngineVersion", o.EngineVersion);
    Json translations = Json::array();
    // Translations are an array of Key and Value entries, not an object with a member for each
    // language. The array keeps their order, and a repeated language stays visible for
    // TitleJsonSerializer::FromObject to refuse.
    for (auto& t : o.Translations) {
        Json value = Json::object();
        host::AppendMember(value, "Title", t.Value.Title);
        host::AppendMember(value, "CoverAsset", ToJsonValue(t.Value.CoverAsset));
        host::AppendMember(value, "HasNarration", t.Value.HasNarration);
        host::AppendMember(value, "Description", t.Value.Description);
        host::AppendMember(value, "Publishers", t.Value.Publishers);
        Json entry = Json::object();
        host::AppendMember(entry, "Key", t.Key);
        host::AppendMember(entry, "Value", std::move(value));
        translations.push_back(std::move(entry));
    }
    host::AppendMember(j, "Translations", std::move(translations));
    host::AppendMember(j, "Orientation", o.Orientation);
    return j;
}

Json ToJsonValue(const TitleContentMetaDataObject& o) {
    Json j = Json::object();
    host::AppendMember(j, "Id", o.Id);
    host::AppendMember(j, "Type", o.Type);
    Json platforms = Json::array();
    for (auto& p : o.Platform) {
        Json entry = Json::object();
        host::AppendMember(entry, "Key", p.Key);
        host::AppendMember(entry, "Value", ToJsonValue(p.Value));
        platforms.push_back(std::move(entry));
    }
    host::AppendMember(j, "Platform", std::move(platforms));
    return j;
}

void FromJsonValue(const Json& j, const std::string& place, ContentDataReferenceObject& out) {
    RequireObject(j, place);
    Scalar(j, place, "Key", out.Key);
    Date(j, place, "Timestamp", out.Timestamp);
    Scalar(j, place, "Path", out.Path);
    Scalar(j, place, "SizeBytes", out.SizeBytes);
}

// Members that are not named here are not looked for, so an additional one causes no fault in this
// function.
void FromJsonValue(const Json& j, const std::string& place, TitleDataObject& out) {
    RequireObject(j, place);
    Scalar(j, place, "Id", out.Id);
    Texts(j, place, "HashtagIds", out.HashtagIds);
    Scalar(j, place, "TitleType", out.TitleType);
    Scalar(j, place, "LegacyId", out.LegacyId);
    Texts(j, place, "Authors", out.Authors);
    Texts(j, place, "Illustrators", out.Illustrators);
    Texts(j, place, "OriginCountryIds", out.OriginCountryIds);
    Date(j, place, "OrlindRelease", out.OrlindRelease);
    const Json& screenshots = ArrayMember(j, place, "Screenshots");
    // Sizing the list first drops old elements and gives each index a default element for the
    // nested reader to fill in place.
    out.Screenshots.assign(screenshots.size(), {});
    for (size_t i = 0; i < screenshots.size(); ++i)
        FromJsonValue(screenshots[i], place + ".Screenshots[" + std::to_string(i) + "]", out.Screenshots[i]);
    Texts(j, place, "Tags", out.Tags);
    Scalar(j, place, "Version", out.Version);
    Scalar(j, place, "EngineVersion", out.EngineVersion);
    const Json& translations = ArrayMember(j, place, "Translations");
    out.Translations.assign(translations.size(), {});
    for (size_t i = 0; i < translations.size(); ++i) {
        const std::string at = place + ".Translations[" + std::to_string(i) + "]";
        const Json& entry = translations[i];
        RequireObject(entry, at);
        TranslationCollectionData& t = out.Translations[i];
        Scalar(entry, at, "Key", t.Key);
        const Json& value = Member(entry, at, "Value");
        const std::string valueAt = at + ".Value";
        RequireObject(value, valueAt);
        Scalar(value, valueAt, "Title", t.Value.Title);
        FromJsonValue(Member(value, valueAt, "CoverAsset"), valueAt + ".CoverAsset", t.Value.CoverAsset);
        Scalar(value, valueAt, "HasNarration", t.Value.HasNarration);
        Scalar(value, valueAt, "Description", t.Value.Description);
        Scalar(value, valueAt, "Publishers", t.Value.Publishers);
    }
    // Set before the lookup, so that an absent member also replaces what a reused `out` held. A
    // member that is present gets the same type check as the others and does not fall back to this
    // value.
    out.Orientation = "AutoRotation";
    if (j.contains("Orientation"))
        Scalar(j, place, "Orientation", out.Orientation);
}

void FromJsonValue(const Json& j, const std::string& place, TitleContentMetaDataObject& out) {
    RequireObject(j, place);
    Scalar(j, place, "Id", out.Id);
    // Any number that fits the field passes here; TitleJsonSerializer::FromObject narrows it to
    // the known content types.
    Scalar(j, place, "Type", out.Type);
    const Json& platforms = ArrayMember(j, place, "Platform");
    out.Platform.assign(platforms.size(), {});
    for (size_t i = 0; i < platforms.size(); ++i) {
        // For `place` "Items[1]" and the first entry this gives "Items[1].Platform[0]", and a bad
        // size inside it is reported as "Items[1].Platform[0].Value.SizeBytes".
        const std::string at = place + ".Platform[" + std::to_string(i) + "]";
        RequireObject(platforms[i], at);
        Scalar(platforms[i], at, "Key", out.Platform[i].Key);
        FromJsonValue(Member(platforms[i], at, "Value"), at + ".Value", out.Platform[i].Value);
    }
}

} // namespace Orlind::App
