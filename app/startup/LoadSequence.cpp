/*
 * Runs the app's start-up as a set of tasks: three are started and left to run beside the main
 * one, which loads the interface scenes in order and then shows the intro screen. Detach is the
 * common way to start a task without waiting, and it logs the task's failure. DetachedTasks
 * remembers those tasks so that unfinished ones can be let go when the runtime ends.
 */
#include "app/startup/LoadSequence.hpp"

#include "app/screens/IntroScreen.hpp"
#include "app/screens/TopbannerOffline.hpp"
#include "app/ui/camera/AppCamera.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/Camera.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "scenes/SceneManager.hpp"
#include "tasks/AsyncOperation.hpp"

namespace Orlind::App {

namespace {

// The tasks started here and left to themselves. Each holds itself through its completion callback until it
// finishes; one still running when the runtime ends never does, so its callback goes with the runtime.
struct DetachedTasks {
    // Weak references, so this list does not itself keep a finished task's state alive.
    std::vector<std::weak_ptr<host::Task<void>::State>> started;
    host::EventToken keep;
    static void Install(host::Runtime& runtime, const std::shared_ptr<DetachedTasks>& state) {
        // The hook does nothing when called; its capture keeps this record alive for as long as
        // the runtime holds the hook.
        state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
    }
    ~DetachedTasks() {
        // An unfinished task's callback holds the task, and the task's state holds the callback.
        // Clearing the callbacks breaks that circle.
        for (const auto& weak : started)
            if (auto state = weak.lock(); state && !state->done)
                state->callbacks.clear();
    }
};

// Starts a task nobody waits for; its failure is logged, never left unobserved.
void Detach(host::Task<void> task, const char* what) {
    // Without a record for the runtime the task still runs and logs its failure; it is just not
    // tracked. Expired entries are dropped at each start, so the list does not grow with finished
    // tasks.
    if (auto* detached = host::RuntimeLocal<DetachedTasks>::Get()) {
        std::erase_if(detached->started, [](const auto& weak) { return weak.expired(); });
        detached->started.push_back(task.GetState());
    }
    task.OnCompleted([task, what]() mutable {
        if (task.IsFaulted())
            host::Log::Error(std::string(what) + " failed: " + task.ErrorMessage());
    });
}

} // namespace

void LoadSequence::Start() {
    Detach(Run(sceneNames), "The start-up sequence");
}

// The names are taken by value and the function is static, so the coroutine does not touch the
// component, which may go away with "Preload" at the end.
host::Task<void> LoadSequence::Run(std::vector<std::string> scenes) {
    host::Log::Info("Loading firebase");
    Detach(LoadFirebase(), "LoadFirebase");
    host::Log::Info("Updating localization sources");
    Detach(UpdateLocalizationSourcesAsync(), "The localization refresh");
    host::Log::Info("Updating top banner");
    Detach(TopbannerOffline::LoadOfflineTopbannerBundle(), "The offline top banner");
    host::Log::Info("Loading scenes");
    for (const std::string& name : scenes) {
        auto load = host::SceneManager::LoadSceneAsync(name, host::LoadSceneMode::Additive);
        co_await host::ToTask(load, host::OperationAwait::UntilDone);
        // A failed scene is logged and the loop goes on to the next, so the screens in the other
        // scenes remain usable.
        if (load->Failed())
            host::Log::Error("The interface scene \"" + name + "\" did not load: " + load->ErrorText());
    }
    if (host::Camera* camera = AppCamera::Instance())
        camera->SetEnabled(true);
    if (auto* intro = Screens::IntroScreen::Instance())
        intro->GoTo();
    else
        host::Log::Error("No loaded interface scene holds the intro screen.");
    // Unloaded last, when the camera and the intro screen have had their turn. The lookup skips
    // the step if that scene is not loaded.
    if (host::SceneManager::GetSceneByName(PreloadSceneName))
        co_await host::ToTask(host::SceneManager::UnloadSceneAsync(PreloadSceneName), host::OperationAwait::UntilDone);
}

host::Task<void> LoadSequence::UpdateLocalizationSourcesAsync() {
    host::Log::Info("UpdateLocalizationSourcesAsync");
    co_await host::NextFrame();
    co_await host::ToTask(host::Localization::RefreshSources(), host::OperationAwait::UntilDone);
}

void LoadSequence::Fields(host::FieldVisitor& v) {
    v.Field("sceneNames", sceneNames);
}

HOST_REGISTER_COMPONENT(LoadSequence, "Orlind.App.LoadSequence");

} // namespace Orlind::App
