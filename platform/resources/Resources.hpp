#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/Log.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Material.hpp"
#include "render/Sprite.hpp"
#include "tasks/AsyncOperation.hpp"
#include "textures/Texture2D.hpp"
#include "json/Json.hpp"
#include "json/JsonLimits.hpp"
#include "json/JsonReader.hpp"

namespace host {

// The app's packaged resources: one folder installed with the app beside its scenes (the runtime's
// appResourcesFolder), loaded by name. Each kind has its own sub-folder: sprites ("sprites/NAME.png"),
// settings assets ("settings/NAME.json"), templates ("templates/NAME.scene.json", one object subtree),
// fonts ("fonts/NAME.ttf" or ".otf") and term files ("terms/*.terms.json"). A name is a plain file name;
// a missing name (or one that is not plain) gives none and a warning. Releasing the assets that nothing
// uses any more is an operation that completes on the next frame; the calls are counted, so that tests see
// how often memory was freed.
class Resources {
public:
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static size_t UnloadUnusedAssetsCount();

    // The packaged resources folder of the current runtime; empty without one.
    static std::string Folder();
    // Whether a sprite of that name exists, without a warning when it does not.
    static bool HasSprite(const std::string& name);
    static std::optional<Sprite> LoadSprite(const std::string& name);
    // The sprite's pixels.
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& name);
    // A settings asset's document, read through the host's JSON reader.
    static std::optional<Json> LoadSettingsDocument(const std::string& name);
    // A settings asset read into a record with Fields(FieldVisitor&) through the field codec; false (and
    // `out` as it was) when the asset is missing or unreadable.
    template <class T> static bool LoadSettings(const std::string& name, T& out) {
        auto document = LoadSettingsDocument(name);
        if (!document)
            return false;
        T read = out;
        FieldVisitor reader(true, *document, nullptr, "the settings asset '" + name + "'");
        read.Fields(reader);
        out = std::move(read);
        return true;
    }
    // A template's scene file, parsed; none (logged) when it is missing or not a scene file.
    static std::optional<Json> LoadTemplate(const std::string& name);
    // The path of a font file of that name.
    static std::optional<std::string> FontPath(const std::string& name);
    // The term files, in name order.
    static std::vector<std::string> TermFiles();

    // The packaged assets folder ("assets/" in the resources folder): files read by their relative path
    // (the offline top-banner bundle). The full path of a regular file there; none for a path that leaves
    // the folder, goes through a link or names no file.
    static std::optional<std::string> AssetPath(const std::string& relativePath);

    // Limits of the settings assets.
    static constexpr JsonLimits SettingsLimits{"settings asset", 4 * json_limits::MiB, 32};

    // The app's packaged material of that name, one shared instance per runtime (callers that change it
    // copy it first); none, with a logged error, for a name the app does not package. The packaged
    // materials: "Filter-02" (the image-effect shader "Image Effects/Filter") and "Image Effects Material"
    // ("Image Effects/Group").
    static std::shared_ptr<Material> LoadMaterial(std::string_view name);
};

} // namespace host
