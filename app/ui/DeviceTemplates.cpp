#include "app/ui/DeviceTemplates.hpp"

#include "app/device/DeviceTypeUtility.hpp"
#include "app/ui/pooling/PoolTemplate.hpp"
#include "log/Log.hpp"
#include "resources/Resources.hpp"
#include "text/Text.hpp"

#include <filesystem>

namespace Orlind::App {

namespace {
// Whether a template file of that name exists, so that a missing variant gives no warning.
bool HasTemplate(const std::string& name) {
    namespace fs = std::filesystem;
    const std::string& own = Pooling::TemplateResources::Folder();
    fs::path folder = own.empty() ? fs::path(host::Resources::Folder()) / "templates" : fs::path(own);
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(folder / (name + ".scene.json"), ec);
}
} // namespace

host::SceneObject* InstantiateDeviceTemplate(const std::string& name, host::SceneObject& parent) {
    // A template name is a plain file name: it never reaches outside the templates' folder.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos) {
        host::Log::Error("The interface template name '" + host::text::Excerpt(name) + "' is not a plain name.");
        return nullptr;
    }
    std::optional<Pooling::PoolTemplate> found;
    if (Utility::DeviceTypeUtility::CurrentDeviceType() == Utility::DeviceType::Tablet && HasTemplate(name + ".tablet"))
        found = Pooling::TemplateResources::Load(name + ".tablet");
    if (!found)
        found = Pooling::TemplateResources::Load(name);
    if (!found || !parent.GetScene()) {
        host::Log::Error("The interface template '" + name + "' cannot be built.");
        return nullptr;
    }
    host::SceneObject* made = found->Instantiate(*parent.GetScene());
    if (made)
        made->SetParent(&parent);
    return made;
}

} // namespace Orlind::App
