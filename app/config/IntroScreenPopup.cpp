/*
 * Converts the intro pop-up between its JSON value and its fields. FromJson looks members up
 * through Member and lets the typed helpers check them; a member of the wrong type throws, so no
 * half-read pop-up is returned. ToJson writes empty texts and absent icons as null, which FromJson
 * reads back as empty and absent.
 */
#include "app/config/IntroScreenPopup.hpp"

#include <stdexcept>

#include "text/Text.hpp"

namespace Orlind::App::Backend {
namespace {
using Json = nlohmann::ordered_json;

// The object must be a JSON object, which the callers check first, since key() throws on other
// values. Members are searched in document order, so with both "enabled" and "Enabled" present the
// first one wins. The pointer leads into the object and is valid only as long as that is.
const Json* Member(const Json& object, const std::string& name) {
    std::string wanted = host::text::ToLower(name);
    for (auto it = object.begin(); it != object.end(); ++it)
        if (host::text::ToLower(it.key()) == wanted)
            return &it.value();
    return nullptr;
}

// A missing member leaves out as it was, while an explicit null clears it.
void ReadText(const Json& object, const char* name, std::string& out) {
    if (const Json* v = Member(object, name)) {
        if (v->is_null())
            out.clear();
        else if (v->is_string())
            out = v->get<std::string>();
        else
            throw std::runtime_error(std::string("The member ") + name + " is not a text.");
    }
}

std::optional<ContentDataReference> ReadReference(const Json& object, const char* name) {
    const Json* v = Member(object, name);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_object())
        throw std::runtime_error(std::string("The member ") + name + " is not an object.");
    // Members missing from the object keep the defaults of this fresh reference.
    ContentDataReference ref;
    ReadText(*v, "Key", ref.Key);
    ReadText(*v, "path", ref.path);
    if (const Json* size = Member(*v, "SizeBytes")) {
        // Both 12.0 and "12" are refused, and so is null, which the text members accept.
        if (!size->is_number_integer())
            throw std::runtime_error(std::string("The member ") + name + ".SizeBytes is not an integer.");
        ref.SizeBytes = size->get<int64_t>();
    }
    if (const Json* time = Member(*v, "Timestamp")) {
        host::DateTime parsed;
        if (!time->is_string() || !host::DateTime::TryParseIso(time->get<std::string>(), parsed))
            throw std::runtime_error(std::string("The member ") + name + ".Timestamp is not a date.");
        ref.Timestamp = parsed.WithKind(host::DateTimeKind::Unspecified);
    }
    // Runs last, once all the members are set, with a path that names the icon, such as
    // "remoteconfig/IntroScreenPopup/IconDark".
    ref.AfterRead(std::string("remoteconfig/IntroScreenPopup/") + name);
    return ref;
}

Json ReferenceJson(const std::optional<ContentDataReference>& ref) {
    if (!ref)
        return nullptr;
    // The library makes an object of a braced list only when each element is a pair starting with
    // a string; an entry of another shape would turn the whole list into an array.
    return Json{{"Key", ref->Key},
                {"Timestamp", ref->Timestamp.ToIsoString()},
                {"path", ref->path},
                {"SizeBytes", ref->SizeBytes}};
}
} // namespace

IntroScreenPopup IntroScreenPopup::FromJson(const Json& json) {
    IntroScreenPopup popup;
    // A null value gives the default pop-up, which is disabled, and is not an error.
    if (json.is_null())
        return popup;
    if (!json.is_object())
        throw std::runtime_error("The intro screen pop-up is not a JSON object.");
    if (const Json* enabled = Member(json, "Enabled")) {
        if (!enabled->is_boolean())
            throw std::runtime_error("The member Enabled is not a boolean.");
        popup.Enabled = enabled->get<bool>();
    }
    ReadText(json, "HeaderLocKey", popup.HeaderLocKey);
    ReadText(json, "BodyLocKey", popup.BodyLocKey);
    ReadText(json, "OkButtonLocKey", popup.OkButtonLocKey);
    popup.IconLight = ReadReference(json, "IconLight");
    popup.IconDark = ReadReference(json, "IconDark");
    return popup;
}

Json IntroScreenPopup::ToJson() const {
    // Both branches are wrapped in Json because the conditional operator finds no common type for
    // nullptr and a string.
    return Json{{"Enabled", Enabled},
                {"HeaderLocKey", HeaderLocKey.empty() ? Json(nullptr) : Json(HeaderLocKey)},
                {"BodyLocKey", BodyLocKey.empty() ? Json(nullptr) : Json(BodyLocKey)},
                {"OkButtonLocKey", OkButtonLocKey.empty() ? Json(nullptr) : Json(OkButtonLocKey)},
                {"IconLight", ReferenceJson(IconLight)},
                {"IconDark", ReferenceJson(IconDark)}};
}

} // namespace Orlind::App::Backend
