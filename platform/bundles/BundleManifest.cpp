/*
 * Turns a bundle's manifest text into a checked value and writes such a value back as text.
 * Parsing goes from the JSON syntax to the name, the two path lists and the scene suffix, and the
 * first rule broken throws a BundleError, so a caller gets a complete manifest or none. Whether
 * the listed paths exist in the archive is not tested here.
 */
#include "bundles/BundleManifest.hpp"

#include <unordered_set>

#include "bundles/BundleErrors.hpp"
#include "files/CacheKey.hpp"
#include "text/Text.hpp"
#include "json/JsonReader.hpp"

namespace host {
namespace {

std::vector<std::string> ReadPaths(const Json& doc, const char* member, const std::string& bundle,
                                   std::unordered_set<std::string>& seen) {
    std::vector<std::string> out;
    // A missing list is an empty one, but a member that is present and null is refused as not a
    // list. The test must come before the lookup, since a const JSON object may not be indexed by
    // a key it lacks.
    if (!doc.contains(member))
        return out;
    const Json& list = doc[member];
    if (!list.is_array())
        throw BundleError("Bundle '" + bundle + "': the manifest's '" + member + "' is not a list.");
    out.reserve(list.size());
    for (const Json& item : list) {
        if (!item.is_string())
            throw BundleError("Bundle '" + bundle + "': the manifest's '" + member +
                              "' holds a value that is not a path.");
        std::string path = item.get<std::string>();
        // The set takes a copy, so the path can still be moved into the result. The comparison is
        // exact: "a.png" and "A.png" are two paths.
        if (!seen.insert(path).second)
            throw BundleError("Bundle '" + bundle + "': the manifest names '" + path + "' twice.");
        out.push_back(std::move(path));
    }
    return out;
}

} // namespace

// `bundle` serves the messages only; the manifest's name comes from the text.
BundleManifest BundleManifest::Parse(std::string_view text, const std::string& bundle) {
    Json doc;
    try {
        doc = ReadJson(text, json_limits::BundleManifest, bundle + "/" + EntryPath);
    } catch (const JsonReadError& e) {
        throw BundleError("Bundle '" + bundle + "': the manifest is not valid: " + e.Detail());
    }
    if (!doc.is_object())
        throw BundleError("Bundle '" + bundle + "': the manifest is not a JSON object.");
    BundleManifest m;
    if (!doc.contains("name") || !doc["name"].is_string())
        throw BundleError("Bundle '" + bundle + "': the manifest has no 'name'.");
    m.name = doc["name"].get<std::string>();
    if (!files::IsSafeCacheKey(m.name))
        throw BundleError("Bundle '" + bundle + "': the manifest's name '" + m.name +
                          "' is not a relative path of named folders.");
    // One set serves both lists, so a path given as a scene and again as an asset is refused as
    // well.
    std::unordered_set<std::string> seen;
    m.scenes = ReadPaths(doc, "scenes", bundle, seen);
    m.assets = ReadPaths(doc, "assets", bundle, seen);
    for (auto& scene : m.scenes)
        if (!text::EndsWith(scene, SceneSuffix))
            throw BundleError("Bundle '" + bundle + "': the scene path '" + scene + "' does not end in '" +
                              SceneSuffix + "'.");
    return m;
}

// Empty lists are written as [] and read back as empty. Nothing is checked here, so a value filled
// by hand may give text that Parse refuses.
std::string BundleManifest::ToText() const {
    Json doc = Json::object();
    doc["name"] = name;
    doc["scenes"] = scenes;
    doc["assets"] = assets;
    return doc.dump(2) + "\n";
}

} // namespace host
