#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/ui/screenframework/Overlay.hpp"
#include "localization/Localize.hpp"

namespace host {
class RichTextLabel;
}

namespace Orlind::App::Popups {

// Raised by ErrorOverlay::Assert when the interface holds no error overlay.
class ErrorOverlayMissingError : public std::logic_error {
public:
    ErrorOverlayMissingError() : std::logic_error("The error overlay instance does not exist") {}
};

// Raised by ErrorOverlay::Assert after opening the overlay: it ends the caller's operation.
class ErrorOverlayAssertionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Explains a fatal condition; it never closes, its close restarts the app shell: "Preload" is loaded as the
// only scene. That load destroys every scene and their objects (the interface scenes, an open title's scenes)
// except the objects marked to survive scene loads (the persistent scene, such as the book's audio manager),
// and start-up runs again from "Preload". What the runtime owns stays as it was: the catalogue session, the
// preferences, the caches, the favourites, the localisation service and the current language, the analytics
// sink. Registered screens and overlays read as gone and are found again in the reloaded scenes.
class ErrorOverlay : public Screens::Overlay<ErrorOverlay> {
public:
    enum class ErrorState : int32_t {
        defaultState = 0,
        notOnline = 1,
        couldNotLoadBooksError = 2,
        MemoryWarning = 3,
        NoBookMetadataSelected = 4,
        InvalidBookMetadataArray = 5,
        IncompleteLibraryCache = 6,
    };

    host::LocalizedString defaultError;
    host::LocalizedString notOnlineError;
    host::LocalizedString couldNotLoadBooksError;
    host::LocalizedString memoryWarning;
    host::LocalizedString noSelectedBookMetadata;
    host::LocalizedString invalidBookMetadataArray;
    host::LocalizedString incompleteLibraryCache;
    host::Ref<host::RichTextLabel> detailsLabel;
    ErrorState currentErrorState = ErrorState::defaultState;

    // Returns when `assertion` holds. Otherwise opens the overlay with the text of the state and raises
    // ErrorOverlayAssertionError "ErrorOverlay assertion failed: <state>". Without an overlay in the loaded
    // scenes it raises ErrorOverlayMissingError first, whatever the assertion.
    static void Assert(bool assertion, ErrorState errorStateIfFailed);

    // Ignores the callback and the animation: restarts the app shell from "Preload".
    void Close(std::function<void()> onCloseAnimationFinish) override;
    using Overlay::Close;

    // The localised string that explains a state.
    const host::LocalizedString& TextOf(ErrorState state) const;

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;

private:
    // One restart per overlay: a second tap before the reload must not load "Preload" twice.
    bool restarting_ = false;
};

} // namespace Orlind::App::Popups

HOST_ENUM_NAMES(Orlind::App::Popups::ErrorOverlay::ErrorState,
                {Orlind::App::Popups::ErrorOverlay::ErrorState::defaultState, "defaultState"},
                {Orlind::App::Popups::ErrorOverlay::ErrorState::notOnline, "notOnline"},
                {Orlind::App::Popups::ErrorOverlay::ErrorState::couldNotLoadBooksError, "couldNotLoadBooksError"},
                {Orlind::App::Popups::ErrorOverlay::ErrorState::MemoryWarning, "MemoryWarning"},
                {Orlind::App::Popups::ErrorOverlay::ErrorState::NoBookMetadataSelected, "NoBookMetadataSelected"},
                {Orlind::App::Popups::ErrorOverlay::ErrorState::InvalidBookMetadataArray, "InvalidBookMetadataArray"},
                {Orlind::App::Popups::ErrorOverlay::ErrorState::IncompleteLibraryCache, "IncompleteLibraryCache"});
