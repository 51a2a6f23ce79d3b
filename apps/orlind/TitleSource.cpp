/*
 * Makes a title's scenes loadable by one of two routes, chosen by what the path is on disk: a
 * regular file is loaded as a bundle, a directory is checked and then registered as a scene
 * source. Refusals come back as messages in the result, and an empty message means success.
 */
#include "TitleSource.hpp"

#include <filesystem>
#include <memory>

#include "bundles/AssetBundle.hpp"
#include "bundles/BundleErrors.hpp"
#include "scenes/SceneManager.hpp"

namespace fs = std::filesystem;

namespace {
std::string AppSceneClash(const std::string& path, const std::string& name) {
    return "'" + path + "' names a scene \"" + name + "\" after a scene of the app; it is not opened.";
}
} // namespace

OpenedTitle OpenTitleSource(const std::string& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        try {
            auto bundle = host::AssetBundle::LoadFromFile(path);
            // The scene names come from the loaded bundle, so a clash shows up after loading and
            // the bundle is unloaded again before the refusal.
            if (auto clash = host::SceneManager::AppSceneNamedLike(bundle->GetAllSceneNames())) {
                bundle->Unload(true);
                return {AppSceneClash(path, *clash)};
            }
            if (!host::SceneManager::FindScene("Main"))
                return {"the bundle '" + path + "' holds no book main scene \"Main\"."};
        } catch (const host::BundleError& e) {
            return {e.what()};
        }
        return {};
    }
    if (!fs::is_directory(path, ec))
        return {"'" + path + "' is neither a title folder nor a bundle file."};
    if (!fs::is_regular_file(fs::path(path) / "Main.scene.json", ec))
        return {"'" + path + "' holds no book main scene \"Main\"."};
    auto folder = std::make_shared<host::FolderSceneSource>(path);
    // Checked before AddSource, so a refused folder is never registered and needs no undoing.
    if (auto clash = host::SceneManager::AppSceneNamedLike(folder->SceneNames()))
        return {AppSceneClash(path, *clash)};
    host::SceneManager::AddSource(std::move(folder));
    return {};
}
