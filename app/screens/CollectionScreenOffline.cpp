/*
 * Shows the favourite titles under a packaged banner while there is no network. OnScreenEnabled
 * collects the favourites into titles_, subscribes to the button and to orientation changes,
 * starts the banner load and runs ScreenLifeCycle, which places the banner and hands titles_ to
 * the collection view. An orientation change adjusts banner, layout and view without choosing the
 * titles again. OnScreenDisabled drops both subscriptions and clears the view. The button's
 * coroutine checks the network after a wait and opens the collection screen.
 */
#include "app/screens/CollectionScreenOffline.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/popups/ParentGateOverlay.hpp"
#include "app/screens/CollectionScreen.hpp"
#include "app/screens/TopbannerOffline.hpp"
#include "app/ui/carousels/TopBanner.hpp"
#include "app/ui/covers/TitleCollectionView.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "engine/variations/Variations.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::Screens {

using Orientation::DeviceOrientationManager;

void CollectionScreenOffline::Fields(host::FieldVisitor& v) {
    v.Field("collectionView", collectionView);
    v.Field("scrollView", scrollView);
    v.Field("topBannerPortrait", topBannerPortrait);
    v.Field("goOnlineButton", goOnlineButton);
}

// Null entries are skipped, and without a loaded catalogue the result is empty.
std::vector<CollectionScreenOffline::TitlePtr> CollectionScreenOffline::FavouriteTitles() {
    std::vector<TitlePtr> favourites;
    if (auto titles = Session::TitleMetaData())
        for (auto& t : *titles)
            if (t && Favourites::IsFavourite(t))
                favourites.push_back(t);
    return favourites;
}

void CollectionScreenOffline::OnScreenEnabled() {
    titles_ = FavouriteTitles();
    Session::SetSelectedTitle(nullptr);
    host::Ref<CollectionScreenOffline> self(this);
    if (auto* button = goOnlineButton.Get()) {
        // Dropping the old token first keeps a single click handler however often the screen is
        // enabled.
        button->onClick.Unsubscribe(goOnlineToken_);
        goOnlineToken_ = button->onClick.Subscribe([self] {
            if (self)
                OnGoOnlineClicked(self);
        });
    }
    Popups::ParentGateOverlay::KillInstance();
    DeviceOrientationManager::SetAllowedOrientations(host::ScreenOrientation::AutoRotation);
    orientationToken_ = DeviceOrientationManager::ScreenOrientationChanged.Subscribe([self](Orientation o) {
        if (auto* screen = self.Get())
            screen->HandleScreenOrientationChanged(o);
    });
    // Read before the load starts, because the load can fill this same slot. A banner already
    // present is placed by ScreenLifeCycle, so the completion handler is needed only when there
    // was none.
    const bool hadBanner = Session::OfflineTopbanner().Get() != nullptr;
    auto refresh = TopbannerOffline::LoadOfflineTopbannerBundle();
    ScreenLifeCycle();
    // Opened before the packaged banner was first loaded: it is placed once it arrives.
    if (!hadBanner)
        refresh.OnCompleted([self] {
            // The load can finish after the screen was destroyed or hidden, or without a banner;
            // nothing is placed then.
            auto* screen = self.Get();
            if (screen && screen->GetObject().ActiveInHierarchy() && Session::OfflineTopbanner().Get())
                screen->AddTopbanner();
        });
}

void CollectionScreenOffline::OnScreenDisabled() {
    DeviceOrientationManager::ScreenOrientationChanged.Unsubscribe(orientationToken_);
    if (auto* button = goOnlineButton.Get())
        button->onClick.Unsubscribe(goOnlineToken_);
    if (auto* view = collectionView.Get())
        view->Clear();
}

void CollectionScreenOffline::ScreenLifeCycle() {
    AddTopbanner();
    RebuildScrollView();
    SetTopBannerForOrientation(DeviceOrientationManager::GetScreenOrientation());
    if (auto* view = collectionView.Get()) {
        view->Build();
        view->ShowTitles(titles_);
    }
    if (auto* scroll = scrollView.Get())
        scroll->GetObject().SetLocalPosition({0, 0, 0});
}

void CollectionScreenOffline::AddTopbanner() {
    SetTopBannerForOrientation(DeviceOrientationManager::GetScreenOrientation());
    AdjustTopBannerSize();
    auto* manager = GetObject().GetComponentInChildren<Carousels::TopBannerContentManager>(true);
    if (!manager)
        return;
    manager->UpdateContent(1);
    // Without the packaged banner (its bundle is missing) the screen shows its favourites without one.
    auto banner = Session::OfflineTopbanner();
    if (!banner.Get()) {
        manager->Reset(0);
        return;
    }
    // The count given to Reset matches the slides that follow: 1 before the single AddSlide, 0
    // when there is no banner to add.
    manager->Reset(1);
    manager->AddSlide(*banner);
}

void CollectionScreenOffline::SetTopBannerForOrientation(Orientation orientation) {
    // The portrait banner is the one banner object here, so any other orientation hides it.
    if (auto* portrait = topBannerPortrait.Get())
        portrait->SetActive(orientation == Orientation::Portrait);
}

void CollectionScreenOffline::AdjustTopBannerSize() {
    const auto target =
        Variations::EditorTargetOverride ? *Variations::EditorTargetOverride : Variations::GetBestScreenTarget();
    // The last entry visited at or below the target wins, so the nearest one is used when the
    // table runs in ascending order: with entries for 1, 2 and 4 and a device at 3, ratio is set
    // by 1, then by 2, and 4 is passed over.
    std::optional<float> ratio;
    for (auto& [t, r] : Session::RemoteConfig()->TopBannerAspectRatios)
        if (static_cast<int>(t) <= static_cast<int>(target))
            ratio = r;
    // No entry at or below the device's target gives no ratio: the banner keeps its size.
    if (!ratio)
        return;
    for (auto* scaler : GetObject().GetComponentsInChildren<Carousels::TopBannerElementScaler>(true))
        scaler->Scale(400, *ratio);
}

// The banner is switched and scaled first, so the forced layout pass already runs with its new
// state; the view rebuilds last.
void CollectionScreenOffline::HandleScreenOrientationChanged(Orientation orientation) {
    SetTopBannerForOrientation(orientation);
    AdjustTopBannerSize();
    RebuildScrollView();
    if (auto* view = collectionView.Get())
        view->Rebuild();
}

void CollectionScreenOffline::RebuildScrollView() {
    if (auto* scroll = scrollView.Get())
        host::LayoutRebuilder::ForceRebuildLayoutImmediate(*scroll);
}

host::Task<void> CollectionScreenOffline::OnGoOnlineClicked(host::Ref<CollectionScreenOffline> self) {
    UISoundPlayer::Play(UISoundPlayer::Category::GoBackToLibrary);
    // Held apart from the screen, so the last step can show the button again without touching self
    // after the wait.
    host::Ref<host::SceneObject> buttonObject;
    if (auto* button = self ? self->goOnlineButton.Get() : nullptr)
        buttonObject = host::Ref<host::SceneObject>(&button->GetObject());
    if (auto* o = buttonObject.Get())
        o->SetActive(false);
    co_await host::Delay(2);
    // Asked after the wait, so the answer is current; without network the screen stays and the
    // button returns for another try.
    if (Session::CheckInternet()) {
        if (auto* collection = CollectionScreen::Instance())
            collection->GoTo();
        else
            host::Log::Warning("No collection screen is loaded.");
    }
    if (auto* o = buttonObject.Get())
        o->SetActive(true);
}

HOST_REGISTER_COMPONENT(CollectionScreenOffline, "CollectionScreenOffline");

} // namespace Orlind::App::Screens
