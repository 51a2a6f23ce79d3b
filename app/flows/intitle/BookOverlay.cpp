/*
 * Sets up the in-title menu from the current title, the book session and stored preferences, then
 * passes each switch's changes back to them. OnEnable settles what the title alone decides, while
 * Start works out narration, fills in the switches, attaches the handlers and applies the stored
 * menu visibility. The handlers are static or capture no overlay, so they look up the current
 * title when they run. Leaving goes through BookLoader, with a reason that tells the two buttons
 * apart.
 */
#include "app/flows/intitle/BookOverlay.hpp"

#include <string>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "app/ui/widgets/SpriteStateToggle.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/nodes/audio/PlayAudioAction.hpp"
#include "engine/nodes/bookflow/EnteredPageListener.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "engine/pageturn/PageSwipeListener.hpp"
#include "engine/session/BookSession.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/Scene.hpp"
#include "objects/SceneObject.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "scenes/SceneManager.hpp"
#include "text/Text.hpp"
#include "time/Clock.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Toggle.hpp"

namespace Orlind::App {

using Wendle::Engine::BookSession;

namespace {

void Show(host::SceneObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Switch and label change together, and either may be unassigned, so a scene without one of them
// still works.
void ShowToggle(host::Component* toggle, host::SceneObject* label, bool shown) {
    if (toggle)
        toggle->GetObject().SetActive(shown);
    Show(label, shown);
}

bool AnyPageSwipeListener() {
    for (host::Scene* scene : host::SceneManager::LoadedScenes())
        for (host::SceneObject* root : scene->RootObjects())
            if (root->GetComponentInChildren<Wendle::Engine::PageSwipeListener>(true))
                return true;
    return false;
}

// The current page's narration chains, started again as on page entry.
void ReplayNarration() {
    for (host::Scene* scene : host::SceneManager::LoadedScenes()) {
        // Page scenes are named "Page ..." by convention; a title that names them otherwise still lists them
        // among its book's pages.
        auto* book = Wendle::Engine::MultipageManager::Instance();
        // The name test ignores case, so "Page 3" and "page_3" both pass without a lookup; the
        // book is asked only about other names, and may be absent.
        if (!host::text::ToLower(scene->Name()).starts_with("page") && !(book && book->FindPage(scene->Name())))
            continue;
        Wendle::Engine::Page* page = nullptr;
        // Only the root objects themselves are searched for a Page, and the first one found ends
        // the search.
        for (host::SceneObject* root : scene->RootObjects())
            if ((page = root->GetComponent<Wendle::Engine::Page>()))
                break;
        // A page can be loaded without being on display. Requiring its content to be active in the
        // hierarchy keeps such a page from narrating over the visible one.
        host::SceneObject* content = page ? page->Content() : nullptr;
        if (!content || !content->ActiveInHierarchy())
            continue;
        // Only direct children of the content are looked at. A child needs both a
        // narration-flagged audio action and a page-entry listener, since the replay works by
        // calling that listener; other page-entry effects on the page are left alone.
        for (host::SceneObject* child : content->Children()) {
            auto* narration = child->GetComponent<Wendle::Engine::LocalizedPlayAudioAction>();
            auto* listener = child->GetComponent<Wendle::Engine::EnteredPageListener>();
            if (!narration || !narration->isNarration || !listener)
                continue;
            host::Log::Info("Triggering narration object: " + child->Name());
            listener->OnEnteredPage();
        }
    }
}

} // namespace

void BookOverlay::OnEnable() {
    const auto& title = BookLoader::CurrentTitle();
    // Narration stays hidden here because its availability is only worked out in Start, which
    // shows the switch if it applies.
    ShowToggle(narrationSpriteStateToggle.Get(), narrationLabel.Get(), false);
    // A release time still in the future hides the favourite switch. Without a current title
    // nothing counts as unreleased, so the switch is shown.
    bool unreleased = title && title->OrlindRelease.Ticks() > host::Clock::UtcNow().Ticks();
    ShowToggle(favouriteSpriteStateToggle.Get(), favouriteLabel.Get(), !unreleased);
    bool autoPlay = Session::IsDevModeEnabled() && title && title->IsAutoPlay;
    ShowToggle(autoPlayToggle.Get(), autoPlayLabel.Get(), autoPlay);
}

void BookOverlay::Start() {
    const auto& title = BookLoader::CurrentTitle();
    const std::string& code = host::Localization::CurrentLanguageCode();
    // Stays false when there is no title, no translations or no entry for the current language, so
    // narration is offered only for a translation that says it has it.
    bool narrationAvailable = false;
    if (title && title->Translations)
        if (auto it = title->Translations->find(code); it != title->Translations->end())
            narrationAvailable = it->second.HasNarration;
    BookSession::narrationIsAvailable = narrationAvailable;

    // The handlers hold nothing of this overlay: the exit unloads its scene before they go on.
    auto playSound = [] { Screens::UISoundPlayer::Play(Screens::UISoundPlayer::Category::GoBackToLibrary); };
    if (auto* b = exitButton.Get())
        b->onClick.Subscribe([playSound] { OnExitClickedAsync().OnCompleted(playSound); });
    if (auto* b = libraryButton.Get())
        b->onClick.Subscribe([playSound] { OnCollectionPageClicked().OnCompleted(playSound); });

    // Each switch gets its initial value before its listener is attached, so filling in the menu
    // cannot write the same value back as if the reader had changed it.
    if (auto* t = favouriteSpriteStateToggle.Get()) {
        t->SetValue(Favourites::IsFavourite(title));
        t->AddListener([](bool on) {
            if (const auto& current = BookLoader::CurrentTitle())
                Favourites::SetFavouriteStatus(current, on);
        });
    }
    if (auto* t = narrationSpriteStateToggle.Get()) {
        t->SetValue(BookSession::NarrationIsEnabled());
        t->AddListener([](bool on) { OnNarrationSwitched(on); });
    }
    if (auto* t = musicSpriteStateToggle.Get()) {
        t->SetValue(BookSession::MusicEnabled());
        t->AddListener([](bool on) { BookSession::SetMusicEnabled(on); });
    }
    if (auto* t = autoPlayToggle.Get()) {
        // Set without notifying, so restoring the stored choice does not save it again. Only a
        // stored 1 means on; a missing key reads as 0.
        t->SetIsOnWithoutNotify(host::Prefs::GetInt(AutoPlayKey, 0) == 1);
        t->onValueChanged.Subscribe([](bool on) {
            host::Prefs::SetInt(AutoPlayKey, on ? 1 : 0);
            host::Prefs::Save();
        });
    }
    // This reads the availability stored in the session above, so it has to stay below that
    // assignment.
    ShowToggle(narrationSpriteStateToggle.Get(), narrationLabel.Get(),
               Wendle::Engine::AudioManager::isNarrationModeSetUp() && BookSession::narrationIsAvailable);
    // A missing key reads as 1, so the menu's content shows until SetMenuUI has stored a 0.
    Show(MenuUI.Get(), host::Prefs::GetInt(MenuUIPlayerPrefKey, 1) == 1);
    // With no swipe listener in the loaded scenes, the session is told that swiping is off.
    if (!AnyPageSwipeListener())
        BookSession::swipeIsDisabled = true;
}

void BookOverlay::SetMenuUI(bool enabled) {
    Show(MenuUI.Get(), enabled);
    host::Prefs::SetInt(MenuUIPlayerPrefKey, enabled ? 1 : 0);
    host::Prefs::Save();
}

host::Task<void> BookOverlay::OnExitClickedAsync() {
    co_await BookLoader::ExitCurrentTitle(BookLoader::BookExitReason::OverlayBackClicked);
}

host::Task<void> BookOverlay::OnCollectionPageClicked() {
    co_await BookLoader::ExitCurrentTitle(BookLoader::BookExitReason::OverlayCollectionClicked);
}

void BookOverlay::OnNarrationSwitched(bool enabled) {
    // The setting is stored before the replay, so the restarted chains run with narration already
    // switched on.
    BookSession::SetNarrationIsEnabled(enabled);
    if (!enabled)
        Wendle::Engine::AudioManager::StopNarration(false);
    else
        ReplayNarration();
}

// Each Ref of the class has an entry here; a new one needs its own line for the visitor to reach
// it.
void BookOverlay::Fields(host::FieldVisitor& v) {
    v.Field("exitButton", exitButton);
    v.Field("favouriteSpriteStateToggle", favouriteSpriteStateToggle);
    v.Field("favouriteLabel", favouriteLabel);
    v.Field("libraryButton", libraryButton);
    v.Field("musicSpriteStateToggle", musicSpriteStateToggle);
    v.Field("narrationSpriteStateToggle", narrationSpriteStateToggle);
    v.Field("narrationLabel", narrationLabel);
    v.Field("autoPlayToggle", autoPlayToggle);
    v.Field("autoPlayLabel", autoPlayLabel);
    v.Field("MenuUI", MenuUI);
}

HOST_REGISTER_COMPONENT(BookOverlay, "BookOverlay");

} // namespace Orlind::App
