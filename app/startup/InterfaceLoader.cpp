/*
 * Loads the listed interface scenes one at a time on top of the current one, then opens the screen
 * that has registered itself as active. The work runs in a frame task begun by Start. A scene that
 * fails to load, or the lack of an active screen, is logged and ends the task with no screen
 * opened.
 */
#include "app/startup/InterfaceLoader.hpp"

#include "app/screens/CollectionScreen.hpp"
#include "app/screens/CollectionScreenOffline.hpp"
#include "app/services/session/Session.hpp"
#include "app/ui/screens/ScreenBase.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneManager.hpp"
#include "tasks/AsyncOperation.hpp"

namespace Orlind::App {

void InterfaceLoader::Start() {
    StartTask(Load());
}

host::FrameTask InterfaceLoader::Load() {
    for (size_t i = 0; i < sceneNames.size(); ++i) {
        // The name is copied into the coroutine's frame, so it stays valid for the error message
        // after the wait, whatever happens to the list meanwhile.
        const std::string name = sceneNames[i];
        try {
            co_await host::ToTask(host::SceneManager::LoadSceneAsync(name, host::LoadSceneMode::Additive));
        } catch (const host::OperationFailedError& e) {
            host::Log::Error("The interface scene \"" + name + "\" did not load: " + e.what());
            // Later scenes are not tried: with the second of three failing, the first stays loaded
            // and the third is never requested.
            co_return;
        }
    }
    // The screen marked first registered itself as the active screen without being shown.
    Screens::ScreenBase* first = Screens::ScreenBase::ActiveScreen();
    if (!first) {
        host::Log::Error("No loaded interface scene holds a first screen.");
        co_return;
    }
    // The library without network is the offline collection, as the screen navigation chooses it.
    if (first == Screens::CollectionScreen::Instance() && !Session::CheckInternet())
        if (auto* offline = Screens::CollectionScreenOffline::Instance())
            first = offline;
    host::Log::Info("Opening " + first->GetObject().Name());
    Screens::ScreenBase::OpenScreen(*first);
}

void InterfaceLoader::Fields(host::FieldVisitor& v) {
    v.Field("sceneNames", sceneNames);
}

HOST_REGISTER_COMPONENT(InterfaceLoader, "Orlind.App.InterfaceLoader");

} // namespace Orlind::App
