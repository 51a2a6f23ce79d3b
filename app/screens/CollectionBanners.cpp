// The collection screen's top banners: one slide per active banner, in the remote configuration's order,
// each linked to its title's details and labelled by how recent the title is.
#include <algorithm>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/screens/CollectionScreen.hpp"
#include "app/ui/carousels/TopBanner.hpp"
#include "bundles/AssetBundle.hpp"
#include "localization/Localization.hpp"
#include "localization/Localize.hpp"
#include "log/Log.hpp"
#include "objects/Scene.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "scenes/SceneManager.hpp"
#include "tasks/AsyncOperation.hpp"
#include "time/Clock.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Screens {

namespace {

using TitlePtr = CollectionScreen::TitlePtr;

// The term that says how recent the banner's title is: coming soon for a title not yet released, else by
// its place among the released titles, newest first.
std::string ReleaseTerm(const TitlePtr& title) {
    const host::DateTime now = host::Clock::Now();
    if (title->OrlindRelease > now)
        return "topbanners/generic-coming-soon";
    std::vector<TitlePtr> released;
    if (auto titles = Session::TitleMetaData())
        for (auto& t : *titles)
            if (t && t->OrlindRelease < now)
                released.push_back(t);
    std::stable_sort(released.begin(), released.end(),
                     [](const TitlePtr& a, const TitlePtr& b) { return a->OrlindRelease > b->OrlindRelease; });
    const auto at = std::find(released.begin(), released.end(), title);
    const auto before = at - released.begin();
    if (before == 0)
        return "topbanners/generic-current-feature";
    if (before == 1)
        return "topbanners/generic-previous-feature";
    return "topbanners/generic-older-than-2-weeks";
}

// The localised-text target of a label, added when it has none.
host::Localize& TargetOf(host::RichTextLabel& label) {
    if (auto* existing = label.GetObject().GetComponent<host::Localize>())
        return *existing;
    return label.GetObject().AddComponent<host::Localize>();
}

// Loads the bundle's first scene and takes its first root object as the banner template (inactive); the
// scene stays loaded as the template's holder until the caller unloads it. Throws when there is none.
host::Task<host::Ref<host::SceneObject>> LoadBannerTemplate(std::shared_ptr<host::AssetBundle> bundle,
                                                            host::Ref<host::Scene>& holder) {
    if (!bundle)
        throw std::runtime_error("The banner bundle did not load.");
    for (const std::string& path : bundle->GetAllScenePaths()) {
        auto load = host::SceneManager::LoadSceneAsync(path, host::LoadSceneMode::Additive);
        co_await host::ToTask(load, host::OperationAwait::UntilDone);
        host::Scene* scene = load->scene.Get();
        if (!scene)
            continue;
        holder = host::Ref<host::Scene>(scene);
        auto roots = scene->RootObjects();
        if (!roots.empty()) {
            roots.front()->SetActive(false);
            co_return host::Ref<host::SceneObject>(roots.front());
        }
        host::SceneManager::UnloadSceneAsync(scene);
        holder.Reset();
    }
    throw std::runtime_error("The banner bundle \"" + bundle->Name() + "\" holds no object template.");
}

// Fills in one placed banner: its link to the title's details and its texts.
void DecorateBanner(CollectionScreen& screen, Carousels::TopBanner& banner) {
    host::Localize* textTarget = nullptr;
    if (auto* time = banner.TimeOfTitleHeader.Get())
        textTarget = &TargetOf(*time);
    TitlePtr title;
    if (!Session::TryGetById(Session::TitleMetaData(), banner.targetTitleId, title)) {
        if (textTarget)
            textTarget->SetTerm("topbanners/generic-coming-soon");
        return;
    }
    if (auto* button = banner.buttonThatGoesToTitle.Get()) {
        host::Ref<CollectionScreen> app(&screen);
        button->onClick.Subscribe([app, title] {
            if (auto* s = app.Get())
                s->ShowDetails(title);
        });
    }
    if (auto* label = banner.TitleText.Get()) {
        if (auto* localize = label->GetObject().GetComponent<host::Localize>())
            host::Destroy(localize);
        const auto* translation = title->ActiveTranslation(host::Localization::CurrentLanguageCode());
        label->text = translation ? translation->Title : std::string();
    }
    if (textTarget)
        textTarget->SetTerm(ReleaseTerm(title));
}

} // namespace

host::Task<void> CollectionScreen::BannerLifeCycle(host::Ref<CollectionScreen> self,
                                                   host::Task<void> screenLifeCycleTask,
                                                   host::TaskCompletionSource<void> readySignal,
                                                   bool waitAllBeforeReadySignal) {
    host::Ref<Carousels::TopBannerContentManager> managerRef;
    try {
        auto* manager =
            self ? self->GetObject().GetComponentInChildren<Carousels::TopBannerContentManager>(true) : nullptr;
        if (!manager)
            throw std::runtime_error("The collection screen has no top-banner carousel.");
        managerRef = host::Ref<Carousels::TopBannerContentManager>(manager);
        std::vector<std::shared_ptr<const Backend::TopBannerMetadata>> activeBanners;
        for (auto& b : Session::ResolveFromIdList(Session::TopBanners(), Session::RemoteConfig()->ActiveTopBanners))
            if (b->InActiveDateRange())
                activeBanners.push_back(b);
        self->AdjustTopBannerSize();
        manager->Reset(static_cast<int>(activeBanners.size()));

        for (auto& b : activeBanners) {
            // A banner without a bundle for this platform has nothing to show: it is left out.
            auto handler = Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*b);
            if (!handler)
                continue;
            auto load = handler->LoadOrDownloadAsync(false);
            std::vector<host::Task<void>> race;
            host::TaskCompletionSource<void> loaded;
            load.OnCompleted([loaded]() mutable { loaded.TrySetResult(); });
            if (load.IsDone())
                loaded.TrySetResult();
            race.push_back(loaded.GetTask());
            race.push_back(screenLifeCycleTask);
            if (co_await host::WhenAny(race) != 0 || !self || !managerRef)
                co_return;
            host::Ref<host::Scene> holder;
            host::Ref<host::SceneObject> bannerTemplate = co_await LoadBannerTemplate(load.Result(), holder);
            if (screenLifeCycleTask.IsDone() || !self || !managerRef) {
                if (auto* scene = holder.Get())
                    host::SceneManager::UnloadSceneAsync(scene);
                co_return;
            }
            auto* templateObject = bannerTemplate.Get();
            if (!templateObject || !templateObject->GetComponent<Carousels::TopBanner>()) {
                if (auto* scene = holder.Get())
                    host::SceneManager::UnloadSceneAsync(scene);
                continue;
            }
            host::SceneObject* instance = managerRef->AddSlide(*templateObject);
            if (auto* scene = holder.Get())
                host::SceneManager::UnloadSceneAsync(scene);
            if (auto* banner = instance ? instance->GetComponent<Carousels::TopBanner>() : nullptr)
                DecorateBanner(*self, *banner);
            if (!waitAllBeforeReadySignal)
                readySignal.TrySetResult();
        }
        // Shows every place that received a banner, however many arrived.
        managerRef->FinishSlides();
        self->AdjustTopBannerSize();
        readySignal.TrySetResult();
        co_await self->ScreenLifeCycleSignal.GetTask();
    } catch (const std::exception& e) {
        host::Log::Exception(e, "top banners");
        if (auto* manager = managerRef.Get())
            manager->FinishSlides();
        // The curtain may wait for this signal: a failed banner must not keep it down.
        readySignal.TrySetResult();
    }
}

} // namespace Orlind::App::Screens
