/*
 * Fills the end page with suggested titles and handles what the reader does there. Start clones
 * the template once per suggestion, while OnEnable picks a background shape and starts
 * RatingFrame, which after a short wait counts the title as read and may open the rating request.
 * A tap goes to SuggestionClicked, which makes the suggestion the selected title and then leaves
 * the book. Session's selected title ties these steps together: it is the title being read until a
 * suggestion replaces it. The second component connects the page's buttons to the calls for
 * leaving and replaying.
 */
#include "app/flows/endpage/TitleEndPageSuggestionScreen.hpp"

#include <algorithm>
#include <string>

#include "app/analytics/EndPageReachedEvent.hpp"
#include "app/analytics/RecommendedTitleSelectedEvent.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/flows/endpage/RatingController.hpp"
#include "app/flows/endpage/TitleReturn.hpp"
#include "app/flows/endpage/TitleSuggestionUtility.hpp"
#include "app/flows/intitle/BookOverlay.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Random.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App {

using Wendle::Engine::Analytics::AnalyticsEngine;

void TitleEndPageSuggestionScreen::Start() {
    auto reading = Session::SelectedTitle();
    // A title opened outside the catalogue (a book played on its own) has no end page to speak of.
    if (reading)
        host::Log::Info("Session.SelectedTitle?.Id = " + reading->Id);
    // The template is itself an object in need of hiding; only its clones are switched on, further
    // down.
    if (auto* template_ = bookEntryPrefab.Get())
        template_->SetActive(false);
    // Without a title being read there is nothing to suggest from and nothing to report.
    std::vector<TitleSuggestionUtility::Scored> found;
    if (reading)
        found =
            TitleSuggestionUtility::FindSuggestedBooks(host::Prefs::GetInt(SuggestionCountKey, SuggestionCountDefault));
    host::Ref<TitleEndPageSuggestionScreen> self(this);
    for (auto& [score, title] : found) {
        auto* template_ = bookEntryPrefab.Get();
        // Without a template suggestions_ stays 0, so the label below is hidden as well.
        if (!template_)
            break;
        auto& entry = host::Instantiate(*template_, bookEntriesParent.Get());
        entry.SetName("Suggestion " + title->Id);
        entry.SetActive(true);
        // The suggestions point to const titles, but SuggestionClicked and the session take a
        // non-const pointer.
        auto chosen = std::const_pointer_cast<Backend::TitleData>(title);
        if (auto* button = entry.GetComponent<host::Button>())
            button->onClick.Subscribe([self, chosen] {
                if (auto* screen = self.Get())
                    screen->SuggestionClicked(chosen);
            });
        ++suggestions_;
    }
    if (auto* label = readMoreLabel.Get())
        label->SetActive(suggestions_ > 0);
    if (reading)
        AnalyticsEngine::RegisterEvent(EndPageReachedEvent(*reading, Session::IsDevModeAvailable()));
}

void TitleEndPageSuggestionScreen::OnEnable() {
    // The id is kept so that OnDisable can stop the wait: a page left before the delay is over
    // does not count as a title read.
    ratingTask_ = StartTask(RatingFrame());
    if (!backgroundShapes.empty()) {
        // The result is used directly as an index, so it must stay below the size: 0, 1 or 2 for
        // three shapes.
        currentShapeIndex = host::Random::Range(0, static_cast<int>(backgroundShapes.size()));
        if (auto* shape = backgroundShapes[static_cast<size_t>(currentShapeIndex)].Get())
            shape->SetActive(true);
    }
}

void TitleEndPageSuggestionScreen::OnDisable() {
    StopTask(ratingTask_);
    // The index is still -1 when no shape was ever picked, and the sign is tested before the cast
    // to an unsigned type. Hiding the shape leaves a clear background for the next random choice.
    if (currentShapeIndex >= 0 && static_cast<size_t>(currentShapeIndex) < backgroundShapes.size())
        if (auto* shape = backgroundShapes[static_cast<size_t>(currentShapeIndex)].Get())
            shape->SetActive(false);
}

host::FrameTask TitleEndPageSuggestionScreen::RatingFrame() {
    co_await host::WaitSeconds{RatingDelaySeconds};
    auto reading = Session::SelectedTitle();
    if (!reading)
        co_return;
    // Counted before the policy is asked, so this title helps to reach the required number. It
    // also comes before the SelectedTitles test: with 2 titles required, an unlisted title
    // followed by a listed one makes 2, and the request can open at the second.
    RatingController::RegisterTitleRead();
    const auto& selected = RatingController::Settings().SelectedTitles;
    if (!selected.empty() && (!reading || std::find(selected.begin(), selected.end(), reading->Id) == selected.end()))
        co_return;
    RatingController::ShowRequestRatingPopupIfAppropriate();
}

void TitleEndPageSuggestionScreen::SuggestionClicked(const std::shared_ptr<Backend::TitleData>& title) {
    auto reading = Session::SelectedTitle();
    if (chosen_ || !title || !reading)
        return;
    // Set before anything else changes, so a second tap while the book is closing cannot replace
    // the choice or report it twice.
    chosen_ = true;
    // The event takes the id of the title being read as its origin; its target is filled in below,
    // before the event is registered.
    RecommendedTitleSelectedEvent event(reading->Id, std::string(), Session::IsDevModeAvailable());
    TitleReturn::SetTitleToReturnToOnBackPressed(reading);
    // The selection changes before the exit starts, so what follows the book already finds the
    // suggested title selected.
    Session::SetSelectedTitle(title);
    event.To = title->Id;
    AnalyticsEngine::RegisterEvent(event);
    Screens::UISoundPlayer::Play(Screens::UISoundPlayer::Category::OpenBook);
    (void)BookLoader::ExitCurrentTitle(BookLoader::BookExitReason::OverlayBackClicked);
}

// currentShapeIndex is public but left out here, as it is run-time state set by OnEnable.
void TitleEndPageSuggestionScreen::Fields(host::FieldVisitor& v) {
    v.Field("bookEntriesParent", bookEntriesParent);
    v.Field("bookEntryPrefab", bookEntryPrefab);
    v.Field("readMoreLabel", readMoreLabel);
    v.Field("backgroundShapes", backgroundShapes);
}

// A button that is not set is skipped. The handlers capture nothing and call static functions, so
// they do not depend on this component staying alive.
void TitleEndScreenEventEmitter::Awake() {
    if (auto* b = exitButton.Get())
        b->onClick.Subscribe([] { (void)BookOverlay::OnExitClickedAsync(); });
    if (auto* b = libraryButton.Get())
        b->onClick.Subscribe([] { (void)BookOverlay::OnCollectionPageClicked(); });
    if (auto* b = replayButton.Get())
        b->onClick.Subscribe([] { (void)BookLoader::ExitCurrentTitle(BookLoader::BookExitReason::Restarting); });
}

// This and the two methods below do the same as the three buttons, for callers that have no button
// to press.
void TitleEndScreenEventEmitter::RequestExitBook() {
    (void)BookOverlay::OnExitClickedAsync();
}

void TitleEndScreenEventEmitter::RequestExitBookAndGoToLibrary() {
    (void)BookOverlay::OnCollectionPageClicked();
}

void TitleEndScreenEventEmitter::RequestReplayBook() {
    (void)BookLoader::ExitCurrentTitle(BookLoader::BookExitReason::Restarting);
}

void TitleEndScreenEventEmitter::Fields(host::FieldVisitor& v) {
    v.Field("exitButton", exitButton);
    v.Field("libraryButton", libraryButton);
    v.Field("replayButton", replayButton);
}

HOST_REGISTER_COMPONENT(TitleEndPageSuggestionScreen, "TitleEndPageSuggestionScreen");
HOST_REGISTER_COMPONENT(TitleEndScreenEventEmitter, "TitleEndScreenEventEmitter");

} // namespace Orlind::App
