#pragma once
#include <string>

#include "bundles/BundleManifest.hpp"

namespace host {

// Packs a title's folder into a bundle file. The bundle's name is the folder's name; its scenes are the
// folder's "*.scene.json" files ("Main.scene.json" first, then by path) and its assets every other file.
// The same folder always gives the same bytes: entries sorted by path after the manifest, one fixed
// timestamp, fixed attributes. Links, hidden files ("." first) and a file named "manifest.json" are refused,
// as is a folder whose bundle would not load; the bundle file is written whole or left as it was.
class BundlePacker {
public:
    // Throws BundleError with the reason.
    static BundleManifest Pack(const std::string& folder, const std::string& bundlePath);
    // The manifest that packing `folder` writes. Throws BundleError.
    static BundleManifest ManifestOf(const std::string& folder);
};

} // namespace host
