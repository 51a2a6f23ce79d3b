#pragma once
#include <memory>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"
#include "app/device/SimplifiedScreenOrientation.hpp"
#include "app/ui/screenframework/Screen.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/FrameTask.hpp"

namespace host {
class Button;
class RectTransform;
} // namespace host

namespace Orlind::App::Covers {
class TitleCollectionView;
}

namespace Orlind::App::Screens {

class SearchController;

// The search screen: a search field over the matching titles as covers, best first. The controller on the
// same object handles the input; the screen shows each search's results, rebuilds the view when the device
// turns, and its navigation button forgets the search text on the way back to the collection.
class SearchScreen : public Screen<SearchScreen> {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;

    host::Ref<Covers::TitleCollectionView> collectionView;
    host::Ref<host::RectTransform> scrollView;
    host::Ref<host::Button> navigationButton;
    host::Ref<SearchController> searchController;

    void Fields(host::FieldVisitor& v) override;

    void OnScreenEnabled() override;
    void OnScreenDisabled() override;

    void RefreshSearch();
    void ClearResults();

    void HandleSearchResults(const std::vector<TitlePtr>& titles);
    void HandleScreenOrientationChanged(Utility::SimplifiedScreenOrientation orientation);
    void OnNavigationClicked();

protected:
    void Awake() override;

private:
    // One per enabling; its frame tasks end when the screen is disabled or destroyed.
    host::FrameTask ScreenLifeCycle();
    host::FrameTask RefreshAfterTurn();

    host::EventToken orientationToken_, navigationToken_, searchToken_;
};

} // namespace Orlind::App::Screens
