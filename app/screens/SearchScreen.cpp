/*
 * Feeds the results of the search controller into the collection view. Enabling subscribes to
 * turns of the device, the navigation button and the controller's searches, then starts a frame
 * task that builds the view. From then on each raised search replaces the shown titles and puts
 * the scroll content back at its origin. Disabling drops the subscriptions first and only then
 * empties the view and the search field, so the controller has to be found in Awake before either
 * runs.
 */
#include "app/screens/SearchScreen.hpp"

#include <exception>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/screens/SearchController.hpp"
#include "app/ui/covers/TitleCollectionView.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(SearchScreen, "SearchScreen");

namespace {
// Runs a step of the screen, logging a failure with its prefix.
template <class F> void Guarded(const char* prefix, F&& step) {
    // The step runs before Guarded returns, so callers may capture locals by reference. Only
    // exceptions derived from std::exception stop here; others pass on to the caller.
    try {
        step();
    } catch (const std::exception& e) {
        host::Log::Error(std::string(prefix) + e.what());
    }
}
} // namespace

// The controller is not listed because Awake takes it from the same object.
void SearchScreen::Fields(host::FieldVisitor& v) {
    v.Field("collectionView", collectionView);
    v.Field("scrollView", scrollView);
    v.Field("navigationButton", navigationButton);
}

void SearchScreen::Awake() {
    searchController = host::Ref<SearchController>(GetComponent<SearchController>());
    if (!searchController)
        host::Log::Error("SearchController component not found on " + GetObject().Name());
}

void SearchScreen::OnScreenEnabled() {
    Guarded("Error enabling SearchScreen: ", [&] {
        // Each handler holds a copy of this Ref and tests it before the call, so one that fires
        // when the Ref no longer resolves does nothing.
        host::Ref<SearchScreen> self(this);
        orientationToken_ =
            Orientation::DeviceOrientationManager::ScreenOrientationChanged.Subscribe([self](auto orientation) {
                if (self)
                    self->HandleScreenOrientationChanged(orientation);
            });
        if (auto* button = navigationButton.Get())
            navigationToken_ = button->onClick.Subscribe([self] {
                if (self)
                    self->OnNavigationClicked();
            });
        if (auto* controller = searchController.Get())
            searchToken_ = controller->onSearch.Subscribe([self](const std::vector<TitlePtr>& titles) {
                if (self)
                    self->HandleSearchResults(titles);
            });
        StartTask(ScreenLifeCycle());
    });
}

host::FrameTask SearchScreen::ScreenLifeCycle() {
    try {
        // A view that is inactive, itself or through a parent, is not built here. The body has its
        // own try because an exception in a coroutine goes to its promise rather than straight to
        // the Guarded call that started it.
        if (auto* view = collectionView.Get(); view && view->GetObject().ActiveInHierarchy())
            view->Build();
    } catch (const std::exception& e) {
        host::Log::Error(std::string("Error in screen lifecycle: ") + e.what());
    }
    co_await host::WaitSeconds{0.05};
}

void SearchScreen::OnScreenDisabled() {
    Guarded("Error disabling SearchScreen: ", [&] {
        Orientation::DeviceOrientationManager::ScreenOrientationChanged.Unsubscribe(orientationToken_);
        if (auto* button = navigationButton.Get())
            button->onClick.Unsubscribe(navigationToken_);
        if (auto* controller = searchController.Get())
            controller->onSearch.Unsubscribe(searchToken_);
        if (auto* view = collectionView.Get())
            view->Clear();
        // This comes after the unsubscribing above: clearing the field changes its text, and a
        // search raised by that would otherwise refill the view just cleared.
        if (auto* controller = searchController.Get())
            controller->ClearSearch();
    });
}

void SearchScreen::RefreshSearch() {
    if (auto* controller = searchController.Get())
        controller->RefreshSearch();
}

void SearchScreen::ClearResults() {
    if (auto* view = collectionView.Get())
        view->Clear();
    if (auto* scroll = scrollView.Get())
        scroll->GetObject().SetLocalPosition({0, 0, 0});
}

void SearchScreen::HandleSearchResults(const std::vector<TitlePtr>& titles) {
    Guarded("Error handling search results: ", [&] {
        if (auto* view = collectionView.Get())
            view->ShowTitles(titles);
        // New results start from the top position, not from wherever the previous list was
        // scrolled to.
        if (auto* scroll = scrollView.Get())
            scroll->GetObject().SetLocalPosition({0, 0, 0});
    });
}

void SearchScreen::HandleScreenOrientationChanged(Utility::SimplifiedScreenOrientation) {
    Guarded("Error handling orientation change: ", [&] {
        if (auto* view = collectionView.Get())
            view->Rebuild();
        auto* controller = searchController.Get();
        // With text in the field the rebuild is enough. With an empty field the session may still
        // hold a search text, which RefreshAfterTurn looks at.
        if (controller && !controller->HasInput())
            StartTask(RefreshAfterTurn());
    });
}

host::FrameTask SearchScreen::RefreshAfterTurn() {
    co_await host::WaitSeconds{0.3};
    Guarded("Error focusing input field: ", [&] {
        // Read after the wait, so a text forgotten during those 0.3 seconds is not searched again.
        if (!Session::CachedSearchInput().empty())
            if (auto* controller = searchController.Get())
                controller->RefreshSearch();
    });
}

void SearchScreen::OnNavigationClicked() {
    // Empties only the session's text; the field and the view are cleared in OnScreenDisabled.
    Guarded("Error handling navigation click: ", [] { Session::SetCachedSearchInput(""); });
}

} // namespace Orlind::App::Screens
