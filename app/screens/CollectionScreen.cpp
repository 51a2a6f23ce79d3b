/*
 * Runs the collection screen once per activation, from the moment it is enabled until it is
 * disabled. OnScreenEnabled creates ScreenLifeCycleSignal and starts ScreenLifeCycle, which loads
 * the session data, starts the banners and rows, and decides when the curtain rises. The longer
 * waits race against that signal, so completing it in OnScreenDisabled ends the work of the
 * activation. Whether the curtain waits for content depends on a check of the caches made before
 * loading. In dev mode a listener on the remote collections can send the screen through another
 * activation.
 */
#include "app/screens/CollectionScreen.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/records/OrlindFirebase.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/FirebaseFileCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/device/DeviceTypeUtility.hpp"
#include "app/popups/ParentGateOverlay.hpp"
#include "app/screens/CategoryView.hpp"
#include "app/screens/DetailsScreen.hpp"
#include "app/screens/SettingsScreen.hpp"
#include "app/ui/carousels/TopBanner.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "engine/variations/Variations.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "resources/Resources.hpp"
#include "text/Text.hpp"
#include "time/Clock.hpp"
#include "time/Random.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App::Screens {

namespace {

using Orientation::DeviceOrientationManager;

// Races `task` against the activation's task; true when `task` finished first.
template <class T> host::Task<bool> FirstOf(host::Task<T> task, host::Task<void> screenLifeCycleTask) {
    // The answer says only which task ended first; a result of `task` is not handed on, so callers
    // look up the outcome themselves.
    std::vector<host::Task<void>> both;
    if constexpr (std::is_void_v<T>) {
        both.push_back(task);
    } else {
        // WhenAny takes tasks without a value here, so a task with one is represented by a signal
        // that its completion sets.
        host::TaskCompletionSource<void> done;
        task.OnCompleted([done]() mutable { done.TrySetResult(); });
        both.push_back(done.GetTask());
        // Covers a task that had already ended before the callback was added. Should the callback
        // have run as well, the second attempt changes nothing.
        if (task.IsDone())
            done.TrySetResult();
    }
    both.push_back(screenLifeCycleTask);
    const size_t first = co_await host::WhenAny(both);
    co_return first == 0;
}

// Lifts the curtain unless another fade has already taken it down or this activation is over.
void LiftCurtain() {
    if (Transition* curtain = Transition::Find())
        curtain->FadeToTransparent(ScreenBase::FadeOutTime, nullptr);
}

} // namespace

void CollectionScreen::Fields(host::FieldVisitor& v) {
    v.Field("bookGridPhone", bookGridPhone);
    v.Field("bookGridTablet", bookGridTablet);
    v.Field("settingsButton", settingsButton);
    v.Field("topBannerPortrait", topBannerPortrait);
    v.Field("topBannerLandscape", topBannerLandscape);
    v.Field("backgroundElements", backgroundElements);
    v.Field("colors", colors);
    v.Field("shapes", shapes);
    v.Field("CoverPrefabPhone", CoverPrefabPhone);
    v.Field("CoverPrefabTablet", CoverPrefabTablet);
    v.Field("CategoryPrefabPhone", CategoryPrefabPhone);
    v.Field("CategoryPrefabTablet", CategoryPrefabTablet);
    v.Field("dots", dots);
    v.Field("dotsTabletScale", dotsTabletScale);
    v.Field("dotsTabletYPosition", dotsTabletYPosition);
}

// The device type is read once, and the container and templates chosen here are the ones the rows
// use later.
void CollectionScreen::Awake() {
    const bool tablet = Utility::DeviceTypeUtility::CurrentDeviceType() == Utility::DeviceType::Tablet;
    bookGrid = tablet ? bookGridTablet : bookGridPhone;
    CoverPrefab = tablet ? CoverPrefabTablet : CoverPrefabPhone;
    CategoryPrefab = tablet ? CategoryPrefabTablet : CategoryPrefabPhone;
    if (auto* d = dots.Get()) {
        const float scale = tablet ? dotsTabletScale : 1.0f;
        d->GetObject().SetLocalScale({scale, scale, 0});
        d->SetAnchoredPosition({0, tablet ? dotsTabletYPosition : 0.0f});
    }
}

void CollectionScreen::OnScreenEnabled() {
    Popups::ParentGateOverlay::KillInstance();
    DeviceOrientationManager::SetAllowedOrientations(host::ScreenOrientation::AutoRotation);
    Session::SetSelectedTitle(nullptr);
    SetTopBannerForOrientation(DeviceOrientationManager::GetScreenOrientation());
    AdjustTopBannerSize();
    if (auto* manager = GetObject().GetComponentInChildren<Carousels::TopBannerContentManager>(true))
        manager->UpdateContent(1);

    host::Ref<CollectionScreen> self(this);
    orientationToken_ = DeviceOrientationManager::ScreenOrientationChanged.Subscribe([self](Orientation o) {
        if (auto* screen = self.Get())
            screen->HandleScreenOrientationChanged(o);
    });
    // Each activation needs its own signal, since the previous one was completed when the screen
    // was disabled and stays completed. It must exist before ScreenLifeCycle starts: the life
    // cycle receives its task, and BannerLifeCycle later waits on this very member.
    ScreenLifeCycleSignal = host::TaskCompletionSource<void>();
    ScreenLifeCycle(self, ScreenLifeCycleSignal.GetTask());
    if (auto* button = settingsButton.Get())
        settingsToken_ = button->onClick.Subscribe([self] {
            if (auto* screen = self.Get())
                screen->OnSettingsClicked();
        });
    UpdateBackgroundElementsColor();
}

// Completing the signal releases the tasks that wait for the end of the activation. The
// subscriptions go too, because OnScreenEnabled makes new ones each time and a second activation
// would otherwise answer each event twice.
void CollectionScreen::OnScreenDisabled() {
    ScreenLifeCycleSignal.TrySetResult();
    DeviceOrientationManager::ScreenOrientationChanged.Unsubscribe(orientationToken_);
    if (auto* button = settingsButton.Get())
        button->onClick.Unsubscribe(settingsToken_);
}

void CollectionScreen::ShowDetails(TitlePtr data) {
    UISoundPlayer::Play(UISoundPlayer::Category::OpenBook);
    // GoTo carries no title, so the selection has to be in the session before the details screen
    // is entered.
    Session::SetSelectedTitle(data);
    if (auto* details = Screen<DetailsScreen>::Instance())
        details->GoTo();
    else
        host::Log::Warning("No details screen is loaded.");
    // Runs even when no details screen was found. The title may be moved away here, as this is its
    // last use.
    LoadScreenshotsEarly(std::move(data));
}

void CollectionScreen::OnSettingsClicked() {
    UISoundPlayer::Play(UISoundPlayer::Category::GoBackToLibrary);
    if (auto* settings = Screen<SettingsScreen>::Instance())
        settings->GoTo();
    else
        host::Log::Warning("No settings screen is loaded.");
}

void CollectionScreen::HandleScreenOrientationChanged(Orientation orientation) {
    SetTopBannerForOrientation(orientation);
    AdjustTopBannerSize();
}

// Exactly one banner is active for portrait or landscape; any other value would switch both off.
void CollectionScreen::SetTopBannerForOrientation(Orientation orientation) {
    if (auto* portrait = topBannerPortrait.Get())
        portrait->SetActive(orientation == Orientation::Portrait);
    if (auto* landscape = topBannerLandscape.Get())
        landscape->SetActive(orientation == Orientation::Landscape);
}

namespace {
// The entry of the device's own target, else of the nearest lower one (the map is ordered by the target's
// number); none when there is no such entry.
std::optional<float> RatioAtOrBelow(const std::map<Wendle::Engine::VariationTarget, float>& ratios,
                                    Wendle::Engine::VariationTarget target) {
    std::optional<float> found;
    // The last entry not above the target wins. With entries for targets 1 and 3, target 2 gets
    // the ratio of 1, target 5 that of 3, and target 0 finds none.
    for (auto& [t, ratio] : ratios)
        if (static_cast<int>(t) <= static_cast<int>(target))
            found = ratio;
    return found;
}

// The remote configuration's ratio for the device; a map without a usable entry for it falls back to the
// built-in ratios, so that the banner is never sized by a ratio of zero.
float TopBannerRatio(Wendle::Engine::VariationTarget target) {
    auto found = RatioAtOrBelow(Session::RemoteConfig()->TopBannerAspectRatios, target);
    // Zero, negative, infinite and not-a-number ratios are turned down here, and the built-in
    // table is asked instead.
    if (found && *found > 0 && std::isfinite(*found))
        return *found;
    const auto defaults = Backend::RemoteConfigValues::DefaultTopBannerAspectRatios();
    found = RatioAtOrBelow(defaults, target);
    // A target below all built-in entries takes the lowest of them. The final 0 is left for an
    // empty built-in table.
    if (!found && !defaults.empty())
        found = defaults.begin()->second;
    return found.value_or(0);
}

Wendle::Engine::VariationTarget BannerTarget() {
    // An override that is set wins over the target determined for the screen.
    return Variations::EditorTargetOverride ? *Variations::EditorTargetOverride : Variations::GetBestScreenTarget();
}

void ScaleBanners(host::SceneObject& root, float ratio) {
    for (auto* scaler : root.GetComponentsInChildren<Carousels::TopBannerElementScaler>(true))
        scaler->Scale(400, ratio);
}
} // namespace

// Reaches just the scalers that are in the tree at the time of the call. BannerLifeCycle therefore
// calls it again once its slides have been added, and so does each change of orientation.
void CollectionScreen::AdjustTopBannerSize() {
    const auto target = BannerTarget();
    const float ratio = TopBannerRatio(target);
    ScaleBanners(GetObject(), ratio);
    host::Log::Info("Top Banners detected best screen target to be " + host::EnumToString(target) + ", got ratio " +
                    host::text::Float(ratio) + " from settings");
}

// Draws from copies without putting anything back, so no list entry is used twice in one pass and
// the configured lists stay whole. With four elements, five shapes and three colours, three
// elements are dressed and the fourth ends the loop with the warning.
void CollectionScreen::UpdateBackgroundElementsColor() {
    std::vector<host::Color> colorList = colors;
    std::vector<std::string> shapeList = shapes;
    for (auto& element : backgroundElements) {
        if (colorList.empty() || shapeList.empty()) {
            host::Log::Warning("Not enough shapes or colors to update background elements");
            return;
        }
        const size_t s = static_cast<size_t>(host::Random::Range(0, static_cast<int>(shapeList.size())));
        const size_t c = static_cast<size_t>(host::Random::Range(0, static_cast<int>(colorList.size())));
        if (auto* image = element.Get()) {
            // A shape that does not load leaves the element its previous sprite; the colour is set
            // all the same.
            if (auto sprite = host::Resources::LoadSprite(shapeList[s]))
                image->SetSprite(std::make_shared<const host::Sprite>(*sprite));
            image->SetColor(colorList[c]);
        }
        // The pair is used up even if the element reference is empty, so each list needs as many
        // entries as there are elements, empty ones included.
        colorList.erase(colorList.begin() + static_cast<std::ptrdiff_t>(c));
        shapeList.erase(shapeList.begin() + static_cast<std::ptrdiff_t>(s));
    }
}

// Looks only at what is already loaded or cached and starts no download. A true result makes
// ScreenLifeCycle hold the curtain until the content stands, so it must mean that the wait will be
// short.
bool CollectionScreen::VisibleAssetsReady() const {
    if (!Session::FirebaseDataLoaded())
        return false;
    const auto banners = Session::ResolveFromIdList(Session::TopBanners(), Session::RemoteConfig()->ActiveTopBanners);
    if (!banners.empty()) {
        // A banner without a bundle for this platform is not ready (and never fails the test).
        auto handler = Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*banners.front());
        if (!handler || !handler->ExistsInCache())
            return false;
    }
    const std::string language = host::Localization::CurrentLanguageCode();
    auto categories = Session::Categories();
    if (!categories)
        return true;
    // The sort works on a copy of the list, which leaves the session's order alone.
    std::vector<CategoryPtr> ordered(categories->begin(), categories->end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CategoryPtr& a, const CategoryPtr& b) { return a->SortIndex < b->SortIndex; });
    auto cover = [&language](const TitlePtr& t) -> const Backend::ContentDataReference* {
        const auto* translation = t ? t->ActiveTranslation(language) : nullptr;
        return translation && translation->CoverAsset ? &*translation->CoverAsset : nullptr;
    };
    int rows = 0;
    for (auto& category : ordered) {
        if (rows == 3)
            break;
        // A category without any cover is passed over and does not count towards the three. If the
        // second of five categories has none, the first, third and fourth are examined.
        if (std::none_of(category->RuntimeTitles.begin(), category->RuntimeTitles.end(),
                         [&](const TitlePtr& t) { return cover(t) != nullptr; }))
            continue;
        ++rows;
        int covers = 0;
        for (auto& title : category->RuntimeTitles) {
            if (covers == 4)
                break;
            const auto* reference = cover(title);
            if (!reference)
                continue;
            // Titles without a cover do not count towards the four either. For each counted one,
            // any cached version will do, even if it is not the current one.
            ++covers;
            if (!Caching::FirebaseFileCache::AnyVersionExistsInCache(*reference))
                return false;
        }
    }
    return true;
}

host::Task<void> CollectionScreen::ScreenLifeCycle(host::Ref<CollectionScreen> self,
                                                   host::Task<void> screenLifeCycleTask) {
    // Every way out of this activation's life cycle lifts the curtain it holds, unless a fade already did or
    // the screen is no longer shown: an exit that forgot it would leave the home screen blocked for good.
    bool lifted = false;
    // Refers to locals of this coroutine, so it must not outlive it. The flag keeps the curtain
    // from being lifted twice, and once the activation is over the call does nothing, because the
    // curtain then belongs to whatever is shown next.
    auto liftOnExit = [&] {
        if (!lifted && !screenLifeCycleTask.IsDone() && self.Get() && ScreenBase::ActiveScreen() == self.Get()) {
            lifted = true;
            LiftCurtain();
        }
    };
    try {
        // Asked once, before loading, and used for both decisions below: when to lift the curtain
        // and whether the banners signal after the first slide or after the last. Asking again
        // later could give a different answer, and the two would no longer fit together.
        const bool visibleAssetsReadyAtLoad = self && self->VisibleAssetsReady();
        if (!visibleAssetsReadyAtLoad) {
            co_await host::NextFrame();
            // The activation may have ended during that frame, so it is tested again before the
            // curtain is touched.
            if (!screenLifeCycleTask.IsDone()) {
                lifted = true;
                LiftCurtain();
            }
        }
        if (!co_await FirstOf(Session::LoadFirebaseData(), screenLifeCycleTask) || !self) {
            liftOnExit();
            co_return;
        }
        // The race above shows only that loading ended, not that it succeeded. Without data
        // neither banners nor rows are started.
        if (!Session::FirebaseDataLoaded()) {
            host::Log::Error("Firebase not loaded (correctly)");
            liftOnExit();
            co_return;
        }
        host::TaskCompletionSource<void> readySignal;
        // Neither life cycle is awaited: both run beside this one until the activation ends. They
        // start after the data check because they read the session's banners, categories and
        // titles.
        BannerLifeCycle(self, screenLifeCycleTask, readySignal, visibleAssetsReadyAtLoad);
        CategoriesLifeCycle(self, screenLifeCycleTask);
        LoadFlagsEarly();

        // In the other case the curtain is already up and the content appears as it arrives.
        if (visibleAssetsReadyAtLoad) {
            if (!co_await FirstOf(readySignal.GetTask(), screenLifeCycleTask)) {
                liftOnExit();
                co_return;
            }
            // The 7th frame of at most 0.15 s, counting from the frame the ready signal was seen in.
            int maxFramesToWait = 6;
            while (true) {
                // Leaves without liftOnExit, which would do nothing here since the activation is
                // over.
                if (screenLifeCycleTask.IsDone())
                    co_return;
                // The length test comes first, so a frame above 0.15 s is waited out without being
                // counted. Six short frames bring the counter from 6 to 0, and the seventh finds
                // it at 0 and leaves the loop.
                if (host::Clock::DeltaTime() <= 0.15 && maxFramesToWait-- <= 0)
                    break;
                co_await host::NextFrame();
            }
            lifted = true;
            LiftCurtain();
        }
        if (Session::IsDevModeEnabled() && Session::HasInternet() && self)
            DevModeChangeListener(self, screenLifeCycleTask);
    } catch (const std::exception& e) {
        host::Log::Exception(e, "collection screen life cycle");
        liftOnExit();
    }
}

host::Task<void> CollectionScreen::DevModeChangeListener(host::Ref<CollectionScreen> self,
                                                         host::Task<void> screenLifeCycleTask) {
    host::TaskCompletionSource<void> changeSignal;
    // Declared outside the try block so that the handler below can stop the listeners registered
    // before a failure.
    std::vector<host::cloud::ListenerRegistration> listeners;
    try {
        auto environment = Session::Environment();
        if (!environment)
            co_return;
        for (const auto& collection : {environment->AssetBundlesCollection(), environment->TopBannersCollection(),
                                       environment->CategoriesCollection(), environment->TitlesCollection()})
            listeners.push_back(RegisterChangeListener(collection, changeSignal));
        // All four listeners share one signal, so the first change in any collection ends the
        // wait; further ones have no effect. The end of the activation ends it as well, with
        // false.
        const bool reload = co_await FirstOf(changeSignal.GetTask(), screenLifeCycleTask);
        // The signal is set inside a listener's callback; waiting a frame moves the stopping out
        // of that callback.
        co_await host::NextFrame();
        for (auto& listener : listeners)
            listener.Stop();
        if (!reload) {
            host::Log::Info("Firebase listener closing without reload");
            co_return;
        }
        host::Log::Info("Firebase listener detected reload");
        // Set before GoTo, so that the request already stands when the screen is entered again.
        Session::SetReloadRequested(true);
        if (auto* screen = self.Get())
            screen->GoTo();
    } catch (const std::exception& e) {
        for (auto& listener : listeners)
            listener.Stop();
        host::Log::Exception(e, "collection change listener");
    }
}

host::cloud::ListenerRegistration
CollectionScreen::RegisterChangeListener(const host::cloud::CollectionReference& collection,
                                         host::TaskCompletionSource<void> changeSignal) {
    // Kept on the heap because the callback may be copied, and the copies have to agree on whether
    // the first snapshot has passed.
    auto first = std::make_shared<bool>(true);
    return FirebaseIntegration::OrlindFirebase::db().Listen(
        collection, [first, changeSignal](const host::cloud::QuerySnapshot& snapshot) mutable {
            // A new listener first receives the documents as they are now. Taking that for a
            // change would request a reload at each start, and the reload would start the next
            // listener.
            if (*first) {
                *first = false;
                return;
            }
            if (!snapshot.changes.empty())
                changeSignal.TrySetResult();
        });
}

// Holds its own share of the title, which keeps it alive across the frame. The downloads are
// started together and not awaited; their purpose is to fill the texture cache.
host::Task<void> CollectionScreen::LoadScreenshotsEarly(TitlePtr title) {
    co_await host::NextFrame();
    if (!title)
        co_return;
    for (const auto& shot : title->Screenshots)
        Caching::TextureCache::ReadFromCacheOrDownloadAsync(shot);
}

// Started by ScreenLifeCycle once the session data is there. A missing flag list ends it quietly,
// and flags without a picture reference are skipped.
host::Task<void> CollectionScreen::LoadFlagsEarly() {
    co_await host::NextFrame();
    auto flags = Session::Flags();
    if (!flags)
        co_return;
    for (const auto& flag : *flags)
        if (flag && flag->DataReference)
            Caching::TextureCache::ReadFromCacheOrDownloadAsync(*flag->DataReference);
}

HOST_REGISTER_COMPONENT(CollectionScreen, "CollectionScreen");

} // namespace Orlind::App::Screens
