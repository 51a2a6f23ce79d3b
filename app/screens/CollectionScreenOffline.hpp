#pragma once
#include <memory>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"
#include "app/device/SimplifiedScreenOrientation.hpp"
#include "app/ui/screenframework/Screen.hpp"
#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace host {
class Button;
class RectTransform;
class SceneObject;
} // namespace host

namespace Orlind::App::Covers {
class TitleCollectionView;
}

namespace Orlind::App::Screens {

// The library without network: the favourite titles in one collection view under the packaged offline
// banner, and a button that goes online again when the network is back. It shows the favourites without
// cutting the session's catalogue down to them, so that the collection screen finds the whole catalogue
// when the network returns.
class CollectionScreenOffline : public Screen<CollectionScreenOffline> {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;
    using Orientation = Utility::SimplifiedScreenOrientation;

    host::Ref<Covers::TitleCollectionView> collectionView;
    host::Ref<host::RectTransform> scrollView;
    host::Ref<host::SceneObject> topBannerPortrait;
    host::Ref<host::Button> goOnlineButton;

    void OnScreenEnabled() override;
    void OnScreenDisabled() override;

    // The catalogue's favourite titles, in catalogue order.
    static std::vector<TitlePtr> FavouriteTitles();
    // Hides the button for 2 s, then goes to the collection screen when the network is back.
    static host::Task<void> OnGoOnlineClicked(host::Ref<CollectionScreenOffline> self);
    void AddTopbanner();
    void AdjustTopBannerSize();
    void SetTopBannerForOrientation(Orientation orientation);
    void HandleScreenOrientationChanged(Orientation orientation);
    void ScreenLifeCycle();

    void Fields(host::FieldVisitor& v) override;

private:
    void RebuildScrollView();

    host::EventToken orientationToken_;
    host::EventToken goOnlineToken_;
    std::vector<TitlePtr> titles_;
};

} // namespace Orlind::App::Screens
