#pragma once
#include <memory>
#include <optional>
#include <string>

#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App::Pooling {

// A packaged interface template that pools clone: a name and the scene-file document of its object tree.
class PoolTemplate {
public:
    // The template of an existing object, copied now: later changes to the object do not reach its clones.
    static PoolTemplate FromObject(const host::SceneObject& object);
    // A scene-file document whose first root object is the template; none (logged) when it has no object.
    static std::optional<PoolTemplate> FromDocument(std::string name, host::Json document, const std::string& source);

    const std::string& Name() const { return name_; }

    // A new copy of the template as a root object of `scene`, named exactly like the template; null (logged)
    // when it cannot be built.
    host::SceneObject* Instantiate(host::Scene& scene) const;

private:
    PoolTemplate(std::string name, std::shared_ptr<const host::Json> document, bool linksOutside)
        : name_(std::move(name)), document_(std::move(document)), linksOutside_(linksOutside) {}

    std::string name_;
    std::shared_ptr<const host::Json> document_;
    // A template copied from an object keeps its references to objects outside it; a packaged file has none.
    bool linksOutside_;
};

// The app's packaged templates: a folder of scene files, "<name>.scene.json", one template each; without a
// folder of its own, the templates of the app's packaged resources.
class TemplateResources {
public:
    static void SetFolder(std::string folder) { folder_ = std::move(folder); }
    static const std::string& Folder() { return folder_; }
    // The template of that name; none when there is no such file (or the name is not a plain file name) or
    // the file is not a readable scene file (logged).
    static std::optional<PoolTemplate> Load(const std::string& name);

private:
    static inline host::RuntimeValue<std::string> folder_;
};

} // namespace Orlind::App::Pooling
