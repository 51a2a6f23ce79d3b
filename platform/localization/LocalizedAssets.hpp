#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "audio/AudioClip.hpp"
#include "bundles/BundleAsset.hpp"
#include "render/FontAsset.hpp"
#include "render/Material.hpp"
#include "render/Sprite.hpp"
#include "textures/Texture2D.hpp"
#include "json/Json.hpp"

namespace host {

// Assets by translation term: the term's translation in the current language names the asset, which is
// looked for in the open title (its loaded bundles, then its folder for clips) and then among the app's
// packaged resources. None when the term has no translation or nothing is held under it (logged).
class LocalizedAssets {
public:
    // The asset held under a name, for each kind of localised asset.
    static AudioClipPtr ClipNamed(const std::string& name);
    static std::shared_ptr<const Sprite> SpriteNamed(const std::string& name);
    static std::shared_ptr<const Texture2D> TextureNamed(const std::string& name);
    static std::shared_ptr<const FontAsset> FontNamed(const std::string& name);
    // A template: a scene file of one object subtree.
    static std::shared_ptr<const Json> TemplateNamed(const std::string& name);
    static std::shared_ptr<const Material> MaterialNamed(const std::string& name);
    // Meshes and other objects have no facility of their own on the host: their raw asset.
    static std::shared_ptr<const BundleAsset> RawNamed(const std::string& name);

    // The name held under the term in the current language; empty when it has none.
    static std::string NameOf(std::string_view term);
};

} // namespace host
