#include "app/screens/TopbannerOffline.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "bundles/AssetBundle.hpp"
#include "log/Log.hpp"
#include "objects/Scene.hpp"
#include "objects/SceneObject.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneManager.hpp"
#include "tasks/AsyncOperation.hpp"

namespace Orlind::App {

std::string TopbannerOffline::BundlePath() {
    const std::string folder =
        host::Runtime::Exists() ? host::Runtime::Current().Options().packagedAssetsFolder : std::string();
    if (folder.empty())
        return {};
    return (std::filesystem::path(folder) / "Topbanners" / "android" / "topbanner-orlind-brand-characters").string();
}

host::Task<void> TopbannerOffline::LoadOfflineTopbannerBundle() {
    const std::string path = BundlePath();
    std::shared_ptr<host::AssetBundle> bundle;
    std::string why = "no packaged assets folder";
    if (!path.empty()) {
        auto request = host::AssetBundle::LoadFromFileAsync(path);
        co_await host::ToTask(request, host::OperationAwait::UntilDone);
        bundle = request->assetBundle;
        why = request->Failed() ? request->ErrorText() : path;
    }
    if (!bundle) {
        host::Log::Error("Failed to load AssetBundle! (" + why + ")");
        co_return;
    }
    // The banner is an object of the bundle's scene: that scene stays loaded as the template's holder. A load
    // again replaces the template: the scene of this bundle that held the one before goes first (banners shown
    // are copies), so that each visit of the offline library does not keep one more copy of it.
    const std::vector<std::string> scenePaths = bundle->GetAllScenePaths();
    if (host::SceneObject* before = Session::OfflineTopbanner().Get())
        if (host::Scene* holder = before->GetScene();
            holder && std::find(scenePaths.begin(), scenePaths.end(), holder->Path()) != scenePaths.end()) {
            Session::SetOfflineTopbanner({});
            co_await host::ToTask(host::SceneManager::UnloadSceneAsync(holder), host::OperationAwait::UntilDone);
        }
    host::Ref<host::SceneObject> banner;
    for (const std::string& scenePath : scenePaths) {
        auto load = host::SceneManager::LoadSceneAsync(scenePath, host::LoadSceneMode::Additive);
        co_await host::ToTask(load, host::OperationAwait::UntilDone);
        host::Scene* scene = load->scene.Get();
        if (!scene)
            continue;
        for (host::SceneObject* root : scene->RootObjects())
            if (root->Name() == TemplateName && !banner.Get()) {
                root->SetActive(false);
                banner = host::Ref<host::SceneObject>(root);
            }
        if (banner.Get())
            break;
        host::SceneManager::UnloadSceneAsync(scene);
    }
    bundle->Unload(false);
    if (!banner.Get())
        host::Log::Warning("The packaged top banner holds no object \"" + std::string(TemplateName) + "\".");
    Session::SetOfflineTopbanner(banner);
}

} // namespace Orlind::App
