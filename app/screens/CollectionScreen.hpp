#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/CollectionPageCategory.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/device/SimplifiedScreenOrientation.hpp"
#include "app/ui/screenframework/Screen.hpp"
#include "cloud/ListenerRegistration.hpp"
#include "cloud/References.hpp"
#include "event/Event.hpp"
#include "math/Math.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace host {
class Button;
class RectTransform;
class SceneObject;
class VectorImage;
} // namespace host

namespace Orlind::App::Screens {

class CategoryView;
class CollectionScreen;
// The collection screen lifts the curtain itself once its content is ready.
template <> struct ControlsOwnFadeIn<CollectionScreen> { static constexpr bool value = true; };

// The library: the top banners at the head, one row of covers per category below them, and a background of
// shapes. Each activation runs one life cycle that loads the catalogue, places the banners, builds the rows
// and lifts the curtain: at once when the first screenful is not cached (so the screen fills in as data
// arrive), else once the banners are placed and seven smooth frames have passed. In developer mode with
// network it listens to the catalogue's collections and reopens itself on the first change.
class CollectionScreen : public Screen<CollectionScreen> {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;
    using CategoryPtr = std::shared_ptr<Backend::CollectionPageCategory>;
    using Orientation = Utility::SimplifiedScreenOrientation;

    // Set in the scene.
    host::Ref<host::SceneObject> bookGridPhone;
    host::Ref<host::SceneObject> bookGridTablet;
    host::Ref<host::Button> settingsButton;
    host::Ref<host::SceneObject> topBannerPortrait;
    host::Ref<host::SceneObject> topBannerLandscape;
    std::vector<host::Ref<host::VectorImage>> backgroundElements;
    std::vector<host::Color> colors;
    // Packaged sprite names.
    std::vector<std::string> shapes;
    // Packaged template names.
    std::string CoverPrefabPhone;
    std::string CoverPrefabTablet;
    std::string CategoryPrefabPhone;
    std::string CategoryPrefabTablet;
    host::Ref<host::RectTransform> dots;
    float dotsTabletScale = 0.6f;
    float dotsTabletYPosition = -4.5f;

    // The phone or tablet choice, made when the screen is created.
    host::Ref<host::SceneObject> bookGrid;
    std::string CoverPrefab;
    std::string CategoryPrefab;
    // The rows of the current activation.
    std::vector<host::Ref<CategoryView>> activeCategoryViews;
    // Completed when the activation ends.
    host::TaskCompletionSource<void> ScreenLifeCycleSignal;

    void OnScreenEnabled() override;
    void OnScreenDisabled() override;

    // Opens the title's details and prefetches its screenshots.
    void ShowDetails(TitlePtr data);
    void OnSettingsClicked();

    // The first screenful (the first active banner, the first 4 covers of the first 3 rows) is cached.
    bool VisibleAssetsReady() const;
    void AdjustTopBannerSize();
    void SetTopBannerForOrientation(Orientation orientation);
    void HandleScreenOrientationChanged(Orientation orientation);
    void UpdateBackgroundElementsColor();

    // The rows to show, in display order: the covered categories by sort index, the favourites row second
    // (first when alone), and the developer row in front in developer mode with network.
    static std::vector<CategoryPtr> GetActiveCategories();
    // The titles a row shows, in its order: auto-play titles only in auto-play mode.
    static std::vector<TitlePtr> RowTitles(const Backend::CollectionPageCategory& category, bool isAutoplay);

    // The activation's asynchronous work; each wait races `screenLifeCycleTask` and ends when it completes.
    static host::Task<void> ScreenLifeCycle(host::Ref<CollectionScreen> self, host::Task<void> screenLifeCycleTask);
    static host::Task<void> BannerLifeCycle(host::Ref<CollectionScreen> self, host::Task<void> screenLifeCycleTask,
                                            host::TaskCompletionSource<void> readySignal,
                                            bool waitAllBeforeReadySignal);
    static host::Task<void> CategoriesLifeCycle(host::Ref<CollectionScreen> self, host::Task<void> screenLifeCycleTask);
    static host::Task<void> DevModeChangeListener(host::Ref<CollectionScreen> self,
                                                  host::Task<void> screenLifeCycleTask);
    // Completes `changeSignal` on the first snapshot after the first that carries a document change.
    static host::cloud::ListenerRegistration RegisterChangeListener(const host::cloud::CollectionReference& collection,
                                                                    host::TaskCompletionSource<void> changeSignal);
    static host::Task<void> LoadScreenshotsEarly(TitlePtr title);
    static host::Task<void> LoadFlagsEarly();

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    host::EventToken orientationToken_;
    host::EventToken settingsToken_;
};

} // namespace Orlind::App::Screens
