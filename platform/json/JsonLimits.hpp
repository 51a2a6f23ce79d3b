#pragma once
#include <cstddef>

namespace host {

// What the host's JSON reader accepts of one format. Every format also refuses what JSON or the host cannot
// hold: text that is not UTF-8 (in keys and values), numbers beyond the double range, a member name given
// twice in one object, and anything after the value. The depth is the number of arrays and objects open at
// once; it also bounds the recursion of every later copy, comparison, destruction and dump of the value.
struct JsonLimits {
    const char* format; // named in error messages
    size_t maxBytes;
    size_t maxDepth;
};

namespace json_limits {

constexpr size_t KiB = 1024;
constexpr size_t MiB = 1024 * KiB;

// A page scene of a few hundred thousand objects; fields nest records in lists a few levels deep.
inline constexpr JsonLimits SceneFile{"scene file", 128 * MiB, 128};
// {"values": {key: {"type", "value"}}}
inline constexpr JsonLimits Prefs{"preferences file", 16 * MiB, 8};
// {"bools" | "ints" | "floats" | "strings": {"keys": [...], "values": [...]}}
inline constexpr JsonLimits SavedState{"saved book state", 16 * MiB, 8};
// A bundle's manifest: {"name", "scenes": [paths], "assets": [names]}.
inline constexpr JsonLimits BundleManifest{"bundle manifest", 4 * MiB, 8};
// What a full check of a bundle found: {"size", "modifiedNs", "inode", "device", "directory", "scenes": [names]}.
inline constexpr JsonLimits BundleCheckRecord{"bundle check record", 4 * MiB, 4};
inline constexpr JsonLimits BookMetadata{"book metadata", 4 * MiB, 32};
// A stored document: maps and lists of fields, tagged values one level deeper.
inline constexpr JsonLimits CloudDocument{"cloud document", 16 * MiB, 64};
inline constexpr JsonLimits CloudSettings{"cloud settings file", 64 * KiB, 8};
inline constexpr JsonLimits UsersFile{"users file", 16 * MiB, 8};
// The server's remote-configuration document, and one JSON-valued parameter inside it.
inline constexpr JsonLimits RemoteConfig{"remote configuration", 16 * MiB, 64};
inline constexpr JsonLimits RemoteConfigValue{"remote configuration value", 4 * MiB, 32};
// An audio mixer's groups and snapshots.
inline constexpr JsonLimits AudioMixer{"audio mixer file", 64 * KiB, 8};
// An animator controller: {"layers": [{"states": [{"name", "length", "next"}], "triggers": [{...}]}]}.
inline constexpr JsonLimits AnimatorController{"animator controller", 1 * MiB, 8};
// A timeline: {"duration": seconds, "tracks": [{"keys": [{"time", "value"}]}]}.
inline constexpr JsonLimits Timeline{"timeline", 1 * MiB, 6};
// The app's small stored records in the app data folder (bookmarks, stored objects).
inline constexpr JsonLimits StoredRecord{"stored record", 64 * MiB, 32};
// {"Items": [title {"Translations": [{"Value": {"CoverAsset": {"Timestamp": {"value"}}}}]}]}: eight levels.
inline constexpr JsonLimits OfflineCatalogue{"offline catalogue file", 32 * MiB, 16};

} // namespace json_limits
} // namespace host
