#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/catalogue/records/TitleData.hpp"
#include "device/ScreenOrientation.hpp"
#include "event/Event.hpp"
#include "registry/EnumNames.hpp"
#include "store/RuntimeValue.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App {

// Opens one title from its asset bundle around the book engine, keeps its reading state saved on every
// page entry and closes it again. PlayTitle ends only when the title has been closed, with the reason of
// the close; ExitCurrentTitle closes it. One title is open at a time; everything runs on the main thread.
class BookLoader {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;

    enum class BookExitReason : int32_t {
        None = 0, // the book engine asked to exit
        OverlayBackClicked = 1,
        OverlayCollectionClicked = 2,
        Restarting = 3,
    };

    static constexpr const char* BookEndPageSceneName = "Book End Page";
    static constexpr const char* BookOverlaySceneName = "Book overlay";
    static constexpr const char* BookMainSceneName = "Main";
    static constexpr const char* SavedStateKeyPrefix = "WendleEngine.SavedState.";
    static constexpr double ScreenChangeWait = 0.25;
    static constexpr double IntroWait = 4.0;
    static constexpr float ExitFadeTime = 0.25f;

    // Bracket the book runtime: the span during which a title's scenes are loaded.
    static inline host::RuntimeEvent<> OnStartedBookRuntime;
    static inline host::RuntimeEvent<> OnStoppedBookRuntime;

    // The title being played; kept after it is closed, replaced by the next PlayTitle.
    static const TitlePtr& CurrentTitle();
    // A title is open (opening, running or closing).
    static bool IsTitleOpen();
    static bool IsExiting();

    // Opens the title and completes with the reason it was closed. A failure while opening undoes what
    // the opening did (scenes, sleep setting, camera, the book runtime) before the task fails.
    static host::Task<BookExitReason> PlayTitle(TitlePtr title, bool addBookEndPage, bool hideIntro,
                                                bool menuUIEnabled);
    // Closes the open title. A request while a close runs joins that close. A failure inside still
    // completes the close with the reason, lifts the curtain and stops the book runtime, then fails the task.
    static host::Task<void> ExitCurrentTitle(BookExitReason reason);

    static bool HasSavedStateForTitle(const Backend::TitleData& title);
    static void DeletePersistedBookSession(const Backend::TitleData& title);

    // The allowed orientations while the title is shown: landscape for a title that rotates (or names no
    // orientation), else its own.
    static host::ScreenOrientation OrientationForTitle(host::ScreenOrientation titleOrientation);

    // Back to idle, with no title and no subscriptions (tests).
    static void Reset();

private:
    static void SaveCurrentBookSession();
    static std::string GetTitleSavedSessionPrefsKey(const Backend::TitleData& title);
    static void EnsureSubscribed();
};

} // namespace Orlind::App

HOST_ENUM_NAMES(Orlind::App::BookLoader::BookExitReason, {Orlind::App::BookLoader::BookExitReason::None, "None"},
                {Orlind::App::BookLoader::BookExitReason::OverlayBackClicked, "OverlayBackClicked"},
                {Orlind::App::BookLoader::BookExitReason::OverlayCollectionClicked, "OverlayCollectionClicked"},
                {Orlind::App::BookLoader::BookExitReason::Restarting, "Restarting"});
