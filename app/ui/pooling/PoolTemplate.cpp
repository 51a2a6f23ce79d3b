/*
 * Turns objects, packaged resources or scene files into templates, and templates into new objects
 * in a scene. Load picks the source by whether a folder is set and passes the parsed document to
 * FromDocument, which checks its form; FromObject serializes a live object instead. Either way the
 * result holds a shared, constant document, so copies of a template are cheap and Instantiate can
 * read it again for each clone.
 */
#include "app/ui/pooling/PoolTemplate.hpp"

#include <filesystem>
#include <vector>

#include "files/StoredFile.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "resources/Resources.hpp"
#include "scenes/SceneFile.hpp"
#include "json/JsonLimits.hpp"

namespace Orlind::App::Pooling {

namespace fs = std::filesystem;

PoolTemplate PoolTemplate::FromObject(const host::SceneObject& object) {
    return PoolTemplate(object.Name(), std::make_shared<const host::Json>(host::SceneFile::Serialize(object)), true);
}

std::optional<PoolTemplate> PoolTemplate::FromDocument(std::string name, host::Json document,
                                                       const std::string& source) {
    // A document that is no object gets end() here, and the tests below run in an order that never
    // dereferences it. {"objects": []} is refused as well, as there would be no root to clone.
    auto objects = document.is_object() ? document.find("objects") : document.end();
    if (!document.is_object() || objects == document.end() || !objects->is_array() || objects->empty()) {
        host::Log::Error("The template " + source + " holds no object.");
        return std::nullopt;
    }
    return PoolTemplate(std::move(name), std::make_shared<const host::Json>(std::move(document)), false);
}

host::SceneObject* PoolTemplate::Instantiate(host::Scene& scene) const {
    std::vector<host::SceneObject*> roots;
    // The roots are collected so that the first can be picked out; a success without roots counts
    // as a failure.
    if (!host::SceneFile::Instantiate(*document_, scene, "template '" + name_ + "'", nullptr, linksOutside_, &roots) ||
        roots.empty())
        return nullptr;
    // Objects after the first root belong to no template: a scene file of several roots keeps only its first.
    for (size_t i = 1; i < roots.size(); ++i)
        host::Destroy(roots[i]);
    host::SceneObject* clone = roots[0];
    // The template's name replaces the one in the document: a root called "Panel" in
    // Card.scene.json becomes "Card". This and the removal of the extra roots come before
    // activation.
    clone->SetName(name_);
    if (host::Lifecycle::IsLive(*clone))
        host::Lifecycle::Activate({clone});
    return clone;
}

namespace {
// A template name is a plain file name: it never reaches outside the resources folder.
bool IsPlainName(const std::string& name) {
    // "Card" passes; "", "..", "a/b" and "a\b" do not. Both kinds of slash are refused on every
    // platform.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}
} // namespace

std::optional<PoolTemplate> TemplateResources::Load(const std::string& name) {
    if (folder_->empty()) {
        // The app's own templates are among its packaged resources.
        auto doc = host::Resources::LoadTemplate(name);
        if (!doc)
            return std::nullopt;
        return PoolTemplate::FromDocument(name, std::move(*doc), "'" + name + "' of the packaged resources");
    }
    // Checked before the name becomes part of a path; "Card" then leads to Card.scene.json in the
    // folder.
    if (!IsPlainName(name))
        return std::nullopt;
    fs::path file = fs::path(folder_.Value()) / (name + ".scene.json");
    auto stored = host::files::ReadStored(file.string(), host::json_limits::SceneFile.maxBytes);
    // A missing file is not logged here, as the caller learns of it from the empty result;
    // PoolManager reports it. Other read failures are logged with their reason.
    if (stored.status == host::files::StoredFile::Status::Missing)
        return std::nullopt;
    if (!stored) {
        host::Log::Error("The template '" + file.string() + "' " + stored.reason + ".");
        return std::nullopt;
    }
    host::Json doc = host::SceneFile::Parse(stored.content, file.string());
    if (doc.is_discarded())
        return std::nullopt;
    // The quoted path only names the source in error messages; the template itself is called by
    // `name`.
    return PoolTemplate::FromDocument(name, std::move(doc), "'" + file.string() + "'");
}

} // namespace Orlind::App::Pooling
