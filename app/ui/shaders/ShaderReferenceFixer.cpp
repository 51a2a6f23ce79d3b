/*
 * Swaps the shaders of font materials in newly loaded scenes for same-named ones from a table
 * filled at Awake. The book loader's started event switches the work on by subscribing to scene
 * loads, and its stopped event switches it off again. While subscribed, each loaded scene has its
 * page texts searched for fonts, and each font's material is looked up in the table by shader
 * name. The table must therefore be filled before a book's own scenes load.
 */
#include "app/ui/shaders/ShaderReferenceFixer.hpp"

#include <set>
#include <string_view>
#include <vector>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "engine/pages/IPage.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/FontAsset.hpp"
#include "render/TextMesh.hpp"

namespace Orlind::App {

void ShaderReferenceFixer::Awake() {
    Singleton::Awake();
    host::Log::Info("Loading shaderfixer");
    // The table is static and outlives one fixer. Because emplace below never overwrites, entries
    // left from an earlier fixer would win over the shaders loaded now.
    textShaders->clear();
    for (auto& shader : host::Shader::LoadedShaders()) {
        if (!std::string_view(shader->Name()).starts_with(host::FontAsset::ShaderNamePrefix))
            continue;
        if (!textShaders->emplace(shader->Name(), shader).second)
            host::Log::Warning("Shaderfixer: two loaded text shaders are named " + shader->Name() +
                               "; the first is kept.");
    }
    // The callbacks hold a Ref instead of the raw pointer and test it on each call.
    host::Ref<ShaderReferenceFixer> self(this);
    startedToken_ = BookLoader::OnStartedBookRuntime.Subscribe([self] {
        if (auto* fixer = self.Get())
            fixer->OnStartedBookRuntime();
    });
    stoppedToken_ = BookLoader::OnStoppedBookRuntime.Subscribe([self] {
        if (auto* fixer = self.Get())
            fixer->OnStoppedBookRuntime();
    });
}

void ShaderReferenceFixer::OnDestroy() {
    BookLoader::OnStartedBookRuntime.Unsubscribe(startedToken_);
    BookLoader::OnStoppedBookRuntime.Unsubscribe(stoppedToken_);
    host::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedToken_);
    Singleton::OnDestroy();
}

void ShaderReferenceFixer::OnStartedBookRuntime() {
    // Only a config that is present and has the flag off stops the fixer; with no remote config it
    // runs.
    auto config = Session::RemoteConfig();
    if (config && !config->AndroidShaderFixerEnabled)
        return;
    host::Log::Info("Shaderfixer active");
    // Dropping the previous subscription first keeps two starts without a stop between them from
    // leaving two handlers that would fix each scene twice.
    host::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedToken_);
    host::Ref<ShaderReferenceFixer> self(this);
    sceneLoadedToken_ = host::SceneManager::sceneLoaded.Subscribe([self](host::Scene& scene, host::LoadSceneMode) {
        if (auto* fixer = self.Get())
            fixer->FixLoadedScene(scene);
    });
}

void ShaderReferenceFixer::OnStoppedBookRuntime() {
    host::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedToken_);
}

void ShaderReferenceFixer::FixLoadedScene(host::Scene& scene) {
    std::vector<host::FontAsset*> fonts;
    // The set filters out repeats while the vector keeps the order of discovery, so ten texts
    // sharing one font lead to one entry. Pages are looked for on the root objects only, not on
    // their children.
    std::set<host::FontAsset*> seen;
    for (host::SceneObject* root : scene.RootObjects())
        for (auto* page : root->GetComponents<Wendle::Engine::IPage>())
            if (host::SceneObject* content = page->Content())
                for (auto* text : content->GetComponentsInChildren<host::TextMesh>(false))
                    if (text->font && seen.insert(text->font.get()).second)
                        fonts.push_back(text->font.get());
    for (host::FontAsset* font : fonts) {
        auto& material = font->material;
        if (!material)
            continue;
        // A shader name that is not in the table is left alone, and so is a material that already
        // uses the app's shader object; the comparison is by pointer, since both shaders carry the
        // same name.
        auto it = textShaders->find(material->ShaderName());
        if (it == textShaders->end() || it->second == material->GetShader())
            continue;
        host::Log::Info("Fixed " + material->name + " " + std::to_string(material->InstanceId()));
        // The font's own material is changed in place, which is why one pass over the distinct
        // fonts is enough.
        material->SetShader(it->second);
    }
}

HOST_REGISTER_COMPONENT(ShaderReferenceFixer, "Orlind.App.ShaderReferenceFixer");

} // namespace Orlind::App
