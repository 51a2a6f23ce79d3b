#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A bundle's manifest, the archive entry "manifest.json":
// {"name": "lantern-walk", "scenes": ["Main.scene.json", ...], "assets": ["art/lantern.png", ...]}.
// The name passes the cache-key rule; scenes and assets are entry paths of the archive, each given once,
// scenes in the order the bundle lists them and ending in ".scene.json".
struct BundleManifest {
    static constexpr const char* EntryPath = "manifest.json";
    static constexpr const char* SceneSuffix = ".scene.json";

    std::string name;
    std::vector<std::string> scenes;
    std::vector<std::string> assets;

    // Throws BundleError naming `bundle` when the text is not a valid manifest.
    static BundleManifest Parse(std::string_view text, const std::string& bundle);
    // The manifest's text as the packer writes it.
    std::string ToText() const;
};

} // namespace host
