#include "app/flows/titleloading/BookLoader.hpp"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/analytics/TitleExitedEvent.hpp"
#include "app/analytics/TitleStartedEvent.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/flows/titleloading/BookLoaderDummyScreen.hpp"
#include "app/flows/titleloading/MenuUISwitch.hpp"
#include "app/ui/camera/AppCamera.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "bundles/AssetBundle.hpp"
#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/UnreadableSavedStateError.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/Ref.hpp"
#include "objects/World.hpp"
#include "prefs/Prefs.hpp"
#include "resources/Resources.hpp"
#include "scenes/SceneManager.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App {

using Caching::FirebaseAssetBundleCache;
using Wendle::Engine::BookSession;
using Wendle::Engine::MultipageManager;
using Wendle::Engine::Page;
using Wendle::Engine::Analytics::AnalyticsEngine;
using LifeCycle = host::TaskCompletionSource<BookLoader::BookExitReason>;

namespace {

struct LoaderState {
    BookLoader::TitlePtr currentTitle;
    // The running title's exit reason; none while no title is open.
    std::shared_ptr<LifeCycle> bookLifeCycle;
    // Completed when the running close has finished; none while no close runs.
    std::shared_ptr<host::TaskCompletionSource<void>> exiting;
    host::EventToken pageEnterToken;
    host::EventToken exitRequestToken;
};

LoaderState& State() {
    static host::RuntimeValue<LoaderState> state;
    return state.Value();
}

std::string CurrentTitleId() {
    return State().currentTitle ? State().currentTitle->Id : std::string();
}

host::Task<void> ReleaseUnusedAssets() {
    co_await host::ToTask(host::Resources::UnloadUnusedAssets());
}

void SetAppCameraEnabled(bool enabled) {
    if (host::Camera* camera = AppCamera::Instance())
        camera->SetEnabled(enabled);
}

// A bundle other than the handler's is loaded anywhere in the platform.
bool OtherBundleLoaded(const std::shared_ptr<host::AssetBundle>& own) {
    for (auto& bundle : host::AssetBundle::GetAllLoadedAssetBundles())
        if (bundle != own)
            return true;
    return false;
}

// Unloads the scenes and waits until every unload has finished.
host::Task<void> UnloadScenes(std::vector<host::Ref<host::Scene>> scenes) {
    std::vector<std::shared_ptr<host::SceneOperation>> unloads;
    for (auto& ref : scenes)
        if (host::Scene* scene = ref.Get(); scene && scene->IsLoaded())
            unloads.push_back(host::SceneManager::UnloadSceneAsync(scene));
    auto pending = [&unloads] {
        for (auto& op : unloads)
            if (!op->IsDone())
                return true;
        return false;
    };
    while (pending())
        co_await host::NextFrame();
}

} // namespace

const BookLoader::TitlePtr& BookLoader::CurrentTitle() {
    return State().currentTitle;
}

bool BookLoader::IsTitleOpen() {
    return State().bookLifeCycle != nullptr;
}

bool BookLoader::IsExiting() {
    return State().exiting != nullptr;
}

std::string BookLoader::GetTitleSavedSessionPrefsKey(const Backend::TitleData& title) {
    return SavedStateKeyPrefix + title.Id;
}

bool BookLoader::HasSavedStateForTitle(const Backend::TitleData& title) {
    return host::Prefs::HasKey(GetTitleSavedSessionPrefsKey(title));
}

void BookLoader::DeletePersistedBookSession(const Backend::TitleData& title) {
    host::Prefs::DeleteKey(GetTitleSavedSessionPrefsKey(title));
    BookSession::bookSessionSaveData.Reset();
}

void BookLoader::SaveCurrentBookSession() {
    const TitlePtr& title = State().currentTitle;
    if (!title)
        return;
    BookSession::PersistBookSession();
    host::Prefs::SetString(GetTitleSavedSessionPrefsKey(*title), BookSession::bookSessionSaveData->ToJson());
}

host::ScreenOrientation BookLoader::OrientationForTitle(host::ScreenOrientation titleOrientation) {
    if (titleOrientation == host::ScreenOrientation::AutoRotation ||
        titleOrientation == host::ScreenOrientation::Unknown)
        return host::ScreenOrientation::Landscape;
    return titleOrientation;
}

// Subscribed again on every use, so that exactly one subscription of each stands even after the engine's
// statics were reset.
void BookLoader::EnsureSubscribed() {
    LoaderState& s = State();
    Page::OnEnter.Unsubscribe(s.pageEnterToken);
    s.pageEnterToken = Page::OnEnter.Subscribe([] {
        // Page entries outside an open title (a title played without the app) save nothing.
        if (IsTitleOpen())
            SaveCurrentBookSession();
    });
    BookSession::ExitBookRequested.Unsubscribe(s.exitRequestToken);
    s.exitRequestToken = BookSession::ExitBookRequested.Subscribe([] { (void)ExitCurrentTitle(BookExitReason::None); });
}

host::Task<BookLoader::BookExitReason> BookLoader::PlayTitle(TitlePtr title, bool addBookEndPage, bool hideIntro,
                                                             bool menuUIEnabled) {
    EnsureSubscribed();
    if (!title)
        throw std::invalid_argument("PlayTitle needs a title.");
    LoaderState& s = State();
    // The life cycle of this opening.
    auto lifeCycle = std::make_shared<LifeCycle>();
    s.bookLifeCycle = lifeCycle;
    s.currentTitle = title;

    bool runtimeStarted = false;
    bool sleepChanged = false;
    bool cameraChanged = false;
    std::shared_ptr<Caching::AssetBundleHandler> handler;
    std::vector<host::Ref<host::Scene>> loadedScenes;
    std::exception_ptr failure;
    try {
        // The book session's fields of the title.
        BookSession::activeBookId = title->Id;
        BookSession::isDev = Session::IsDevModeAvailable();
        BookSession::publishDate = title->OrlindRelease;
        BookSession::titleType = title->TitleType;
        MultipageManager::AddBookEndPageOnLoad = addBookEndPage;
        // The artwork takes no touch until the start screen has had its time (or is skipped), whether or not
        // a title was open before this one.
        BookSession::interactionIsDisabled = true;

        // The app's screens go behind the empty screen.
        if (BookLoaderDummyScreen* dummy = BookLoaderDummyScreen::Instance())
            dummy->GoTo();
        else
            host::Log::Warning("There is no BookLoaderDummyScreen; the app's screen stays while the title plays.");
        co_await host::Delay(ScreenChangeWait);

        // The saved reading state, or none: nothing of an earlier title carries over.
        bool fromBeginning = true;
        const std::string key = GetTitleSavedSessionPrefsKey(*title);
        BookSession::bookSessionSaveData.Reset();
        if (host::Prefs::HasKey(key)) {
            try {
                BookSession::LoadBookSession(host::Prefs::GetString(key));
                fromBeginning = false;
            } catch (const Wendle::Engine::UnreadableSavedStateError& e) {
                host::Log::Warning(std::string(e.what()) + " The saved state of " + title->Id +
                                   " is deleted and the title starts from the beginning.");
                host::Prefs::DeleteKey(key);
                BookSession::bookSessionSaveData.Reset();
            }
        }

        // The book runtime starts.
        AnalyticsEngine::RegisterEvent(TitleStartedEvent(fromBeginning));
        runtimeStarted = true;
        OnStartedBookRuntime.Raise();

        // Memory is freed before the title's bundle loads: pictures, other bundles, unused assets.
        co_await ReleaseUnusedAssets();
        Caching::TextureCache::UnloadAllTextures();
        handler = FirebaseAssetBundleCache::GetAssetBundleHandler(*title);
        FirebaseAssetBundleCache::CancelAllDownloads(handler);
        FirebaseAssetBundleCache::UnloadAll(nullptr);
        host::AssetBundle::UnloadAllAssetBundles(true);
        co_await ReleaseUnusedAssets();

        // The screen stays awake and shows the title's orientation.
        sleepChanged = true;
        host::Device::SetSleepTimeout(host::SleepTimeout::NeverSleep);
        Orientation::DeviceOrientationManager::SetAllowedOrientations(OrientationForTitle(title->Orientation()));

        // The bundle: normally cached, else downloaded here; loaded again when another bundle is still loaded.
        auto bundle = co_await handler->LoadOrDownloadAsync(false);
        if (!handler->AssetBundleIsLoaded() || OtherBundleLoaded(handler->AssetBundle())) {
            host::Log::Info("Multiple title asset bundles loaded, clearing");
            FirebaseAssetBundleCache::UnloadAll(nullptr);
            co_await ReleaseUnusedAssets();
            Caching::TextureCache::UnloadAllTextures();
            bundle = co_await handler->LoadOrDownloadAsync(false);
        }
        if (!bundle || !bundle->IsLoaded())
            throw std::runtime_error("The asset bundle of " + title->Id + " could not be loaded.");
        const auto paths = bundle->GetAllScenePaths();
        if (paths.empty())
            throw std::runtime_error("The asset bundle of " + title->Id + " holds no scenes.");
        // The app finds its own scenes by name while the title is open; a page of the same name would stand
        // in for one of them, or one of them for the page.
        if (auto clash = host::SceneManager::AppSceneNamedLike(bundle->GetAllSceneNames()))
            throw std::runtime_error("The title " + title->Id + " names a scene \"" + *clash +
                                     "\" after a scene of the app; it is not opened.");
        // The title's own terms (its localised narration among them) join the app's while it is open.
        host::Localization::LoadTitleSources();

        // The book main scene, then the app's overlay.
        const std::vector<std::string> scenes{paths.front(), BookOverlaySceneName};
        for (const std::string& scene : scenes) {
            auto load = host::SceneManager::LoadSceneAsync(scene, host::LoadSceneMode::Additive);
            co_await host::ToTask(load);
            loadedScenes.emplace_back(load->scene);
        }

        // The overlay's menu content follows the caller's choice for this title.
        if (auto* overlay = host::FindFirstObjectByType<MenuUISwitch>()) {
            host::Log::Info(std::string("Setting MenuUI enabled state to ") + (menuUIEnabled ? "True" : "False"));
            overlay->SetMenuUI(menuUIEnabled);
        }

        // The book shows instead of the interface; the intro plays unless it is hidden.
        cameraChanged = true;
        SetAppCameraEnabled(false);
        if (hideIntro) {
            BookSession::RequestHideTitleStartScreen();
            // Also for a title without a start screen, whose handler would have allowed it.
            BookSession::interactionIsDisabled = false;
        } else {
            // A close during the intro ends the wait, and the closed title's artwork stays blocked.
            host::TaskCompletionSource<void> closed;
            lifeCycle->GetTask().OnCompleted([closed]() mutable { closed.TrySetResult(); });
            std::vector<host::Task<void>> waits{host::Delay(IntroWait), closed.GetTask()};
            co_await host::WhenAny(waits);
            if (!lifeCycle->IsDone() && !s.exiting)
                BookSession::interactionIsDisabled = false;
        }
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        // Undo what this opening did, so that the app stays usable, then fail.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            host::Log::Error("Opening " + title->Id + " failed: " + e.what());
        }
        if (runtimeStarted) {
            // The pages the book loaded meanwhile first, then the scenes this opening loaded.
            std::vector<host::Ref<host::Scene>> pages;
            if (handler && handler->AssetBundle())
                for (const std::string& path : handler->AssetBundle()->GetAllScenePaths())
                    if (host::Scene* scene = host::SceneManager::GetSceneByPath(path);
                        scene && scene->Name() != BookMainSceneName)
                        pages.emplace_back(scene);
            if (host::Scene* endPage = host::SceneManager::GetSceneByName(BookEndPageSceneName))
                pages.emplace_back(endPage);
            co_await UnloadScenes(std::move(pages));
            co_await UnloadScenes(std::move(loadedScenes));
            if (handler)
                handler->UnloadLoadedAssetBundle();
        }
        if (sleepChanged)
            host::Device::SetSleepTimeout(host::SleepTimeout::SystemSetting);
        if (cameraChanged)
            SetAppCameraEnabled(true);
        BookSession::bookSessionSaveData.Reset();
        if (runtimeStarted)
            OnStoppedBookRuntime.Raise();
        if (s.bookLifeCycle == lifeCycle)
            s.bookLifeCycle.reset();
        std::rethrow_exception(failure);
    }

    // Running until the title is closed.
    co_return co_await lifeCycle->GetTask();
}

host::Task<void> BookLoader::ExitCurrentTitle(BookExitReason reason) {
    EnsureSubscribed();
    LoaderState& s = State();
    std::shared_ptr<LifeCycle> lifeCycle = s.bookLifeCycle;
    if (!lifeCycle) {
        host::Log::Error("Attempted exit, but no book is loaded. " + CurrentTitleId());
        co_return;
    }
    if (auto running = s.exiting) {
        host::Log::Warning("Exit of " + CurrentTitleId() + " requested while it is closing; joining that close.");
        co_await running->GetTask();
        co_return;
    }
    auto exiting = std::make_shared<host::TaskCompletionSource<void>>();
    s.exiting = exiting;
    TitlePtr title = s.currentTitle;

    std::exception_ptr failure;
    try {
        // Input on the artwork stops and the reading state is saved.
        host::Log::Info("Exiting title");
        AnalyticsEngine::RegisterEvent(TitleExitedEvent());
        BookSession::interactionIsDisabled = true;
        host::Log::Info("Saving current book session");
        SaveCurrentBookSession();
        host::Log::Info("Current book session saved");
        BookSession::bookSessionSaveData.Reset();

        // A frame later, behind the curtain, every sound fades out.
        co_await host::NextFrame();
        if (Screens::Transition* curtain = Screens::Transition::Find())
            curtain->FadeToOpaque(ExitFadeTime, nullptr);
        if (Wendle::Engine::AudioManager::Instance())
            Wendle::Engine::AudioManager::StopEverything(ExitFadeTime, true);
        co_await host::Delay(ExitFadeTime);

        // The interface camera and the system's sleep setting come back.
        SetAppCameraEnabled(true);
        auto handler = FirebaseAssetBundleCache::GetAssetBundleHandler(*title);
        host::Device::SetSleepTimeout(host::SleepTimeout::SystemSetting);

        // The pages together, before the book main scene, so that the book's managers outlive them.
        std::vector<host::Scene*> candidates;
        if (auto bundle = handler->AssetBundle())
            for (const std::string& path : bundle->GetAllScenePaths())
                candidates.push_back(host::SceneManager::GetSceneByPath(path));
        candidates.push_back(host::SceneManager::GetSceneByName(BookEndPageSceneName));
        std::vector<host::Ref<host::Scene>> pages;
        for (host::Scene* scene : candidates)
            if (scene && scene->IsLoaded() && scene->Name() != BookMainSceneName) {
                host::Log::Info("Unloading: " + scene->Name());
                pages.emplace_back(scene);
            }
        co_await UnloadScenes(std::move(pages));

        // The book main scene, then the app's overlay.
        host::Log::Info("Done unloading scenes");
        host::Log::Info("Unloading main scene");
        if (host::Scene* main = host::SceneManager::GetSceneByName(BookMainSceneName); main && main->IsLoaded())
            co_await host::ToTask(host::SceneManager::UnloadSceneAsync(main));
        host::Log::Info("Main scene unloaded");
        if (host::Scene* overlay = host::SceneManager::GetSceneByName(BookOverlaySceneName);
            overlay && overlay->IsLoaded())
            co_await host::ToTask(host::SceneManager::UnloadSceneAsync(overlay));

        // The bundle goes; a replay forgets the reading state.
        host::Log::Info("Unloading asset bundle");
        handler->UnloadLoadedAssetBundle();
        host::Localization::RemoveTitleSources();
        if (reason == BookExitReason::Restarting)
            DeletePersistedBookSession(*title);
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        // The close still completes: the app must not stay behind an opaque curtain without input.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            host::Log::Error("Exiting " + (title ? title->Id : std::string()) + " failed: " + e.what());
        }
        SetAppCameraEnabled(true);
        host::Device::SetSleepTimeout(host::SleepTimeout::SystemSetting);
        if (Screens::Transition* curtain = Screens::Transition::Find())
            curtain->FadeToTransparent(ExitFadeTime, nullptr);
        Screens::Transition::SetInputEnabled(true);
    }

    // The book runtime stops and the waiting opening gets the reason.
    OnStoppedBookRuntime.Raise();
    if (s.bookLifeCycle == lifeCycle)
        s.bookLifeCycle.reset();
    s.exiting.reset();
    lifeCycle->TrySetResult(reason);
    exiting->TrySetResult();
    if (failure)
        std::rethrow_exception(failure);
}

void BookLoader::Reset() {
    LoaderState& s = State();
    Page::OnEnter.Unsubscribe(s.pageEnterToken);
    BookSession::ExitBookRequested.Unsubscribe(s.exitRequestToken);
    s = LoaderState{};
    OnStartedBookRuntime.Clear();
    OnStoppedBookRuntime.Clear();
}

} // namespace Orlind::App
