/*
 * Turns asset names into clips, pictures, sprites, fonts, templates, materials or raw bundle
 * assets. NameOf supplies the name a term translates to, and the loaders answer an empty name with
 * null, so an untranslated term passes through them harmlessly. Pictures and templates are looked
 * for in the loaded bundles and then in the packaged resources, while clips, fonts and materials
 * go straight to their own facilities.
 */
#include "localization/LocalizedAssets.hpp"

#include "audio/AudioAssets.hpp"
#include "bundles/AssetBundle.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "resources/Resources.hpp"
#include "scenes/SceneFile.hpp"

namespace host {
namespace {
// The open title's asset of that name, from the first loaded bundle that holds it.
std::shared_ptr<BundleAsset> FromBundles(const std::string& name) {
    for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
        if (bundle->IsLoaded() && bundle->Contains(name)) {
            // The first bundle that holds the name decides. If reading from it throws, later
            // bundles are not tried, and the null result sends TextureNamed and TemplateNamed on
            // to the packaged resources.
            try {
                return bundle->LoadAsset(name);
            } catch (const std::exception& e) {
                Log::Error("The localised asset '" + name + "' cannot be read: " + e.what());
                return nullptr;
            }
        }
    return nullptr;
}
} // namespace

std::string LocalizedAssets::NameOf(std::string_view term) {
    auto name = Localization::TryTranslate(term);
    return name ? *name : std::string();
}

AudioClipPtr LocalizedAssets::ClipNamed(const std::string& name) {
    if (name.empty())
        return nullptr;
    // A clip that fails to load costs a warning and a null result; the exception does not reach
    // the caller.
    try {
        return AudioAssets::LoadClip(name);
    } catch (const std::exception& e) {
        Log::Warning("The localised audio clip '" + name + "' cannot be loaded: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<const Texture2D> LocalizedAssets::TextureNamed(const std::string& name) {
    if (name.empty())
        return nullptr;
    // Bytes found in a bundle settle the matter: if they do not decode, the result is null and the
    // packaged picture of the same name is not used instead.
    if (auto asset = FromBundles(name)) {
        try {
            return DecodeImage(asset->Bytes());
        } catch (const std::exception& e) {
            Log::Error("The localised picture '" + name + "' is not a picture: " + e.what());
            return nullptr;
        }
    }
    return Resources::LoadTexture(name);
}

std::shared_ptr<const Sprite> LocalizedAssets::SpriteNamed(const std::string& name) {
    // An empty name needs no check of its own here, because TextureNamed answers it with null.
    auto texture = TextureNamed(name);
    if (!texture)
        return nullptr;
    // The texture is loaded here for its size. A 64 by 32 picture gives a sprite of size (64, 32),
    // which carries the name and not the texture pointer.
    return std::make_shared<const Sprite>(
        Sprite{name, Vector2{float(texture->Width()), float(texture->Height())}, 100});
}

std::shared_ptr<const FontAsset> LocalizedAssets::FontNamed(const std::string& name) {
    // A font counts as present only if the resources have a path for it; bundles are not searched.
    if (name.empty() || !Resources::FontPath(name))
        return nullptr;
    auto font = std::make_shared<FontAsset>();
    font->name = name;
    font->material = Material::ForShader(std::string(FontAsset::ShaderNamePrefix) + name);
    return font;
}

std::shared_ptr<const Json> LocalizedAssets::TemplateNamed(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (auto asset = FromBundles(name)) {
        Json doc = SceneFile::Parse(std::string(asset->Text()), name);
        // Text that does not parse gives null, with no second try among the packaged templates.
        return doc.is_discarded() ? nullptr : std::make_shared<const Json>(std::move(doc));
    }
    auto doc = Resources::LoadTemplate(name);
    return doc ? std::make_shared<const Json>(std::move(*doc)) : nullptr;
}

std::shared_ptr<const Material> LocalizedAssets::MaterialNamed(const std::string& name) {
    if (name.empty())
        return nullptr;
    return Material::ForShader(name);
}

std::shared_ptr<const BundleAsset> LocalizedAssets::RawNamed(const std::string& name) {
    if (name.empty())
        return nullptr;
    // Raw assets come from bundles alone, with no packaged resource to fall back on.
    auto asset = FromBundles(name);
    if (!asset)
        Log::Warning("The localised asset '" + name + "' is in no loaded bundle.");
    return asset;
}

} // namespace host
