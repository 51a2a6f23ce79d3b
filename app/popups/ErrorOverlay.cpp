/*
 * Ends an operation on a fatal condition, explains it on screen and offers a restart as the only
 * way on. Assert records the state, opens the overlay and throws; OnEnable turns the recorded
 * state into the label's text through TextOf; Close loads the "Preload" scene in place of the
 * current ones.
 */
#include "app/popups/ErrorOverlay.hpp"

#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/EnumNames.hpp"
#include "scenes/SceneManager.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Popups {

void ErrorOverlay::Assert(bool assertion, ErrorState errorStateIfFailed) {
    ErrorOverlay* overlay = Instance();
    // Looked up before the assertion is tested, so a missing overlay shows itself on successful
    // calls too and not first when an error has to be explained.
    if (!overlay)
        throw ErrorOverlayMissingError();
    if (assertion)
        return;
    // Must be set before Open, because OnEnable picks the text from it.
    overlay->currentErrorState = errorStateIfFailed;
    overlay->Open();
    throw ErrorOverlayAssertionError("ErrorOverlay assertion failed: " + host::EnumToString(errorStateIfFailed));
}

const host::LocalizedString& ErrorOverlay::TextOf(ErrorState state) const {
    switch (state) {
    case ErrorState::notOnline:
        return notOnlineError;
    case ErrorState::couldNotLoadBooksError:
        return couldNotLoadBooksError;
    case ErrorState::MemoryWarning:
        return memoryWarning;
    case ErrorState::NoBookMetadataSelected:
        return noSelectedBookMetadata;
    case ErrorState::InvalidBookMetadataArray:
        return invalidBookMetadataArray;
    case ErrorState::IncompleteLibraryCache:
        return incompleteLibraryCache;
    // Takes defaultState and any number without a case above, so that the label still gets a
    // general text.
    default:
        return defaultError;
    }
}

void ErrorOverlay::OnEnable() {
    EnableGraphicsRaycaster();
    // The string is resolved when the overlay is enabled; changing currentErrorState afterwards
    // does not by itself change the label.
    if (auto* label = detailsLabel.Get())
        label->SetText(TextOf(currentErrorState).ToString());
}

void ErrorOverlay::Close(std::function<void()>) {
    if (restarting_)
        return;
    // Not cleared again: the load destroys this overlay, and the one in the reloaded scene starts
    // with the flag false.
    restarting_ = true;
    host::Log::Info("Restarting the app from \"Preload\".");
    host::SceneManager::LoadSceneAsync("Preload", host::LoadSceneMode::Single);
}

void ErrorOverlay::Fields(host::FieldVisitor& v) {
    Overlay::Fields(v);
    v.Field("defaultError", defaultError);
    v.Field("notOnlineError", notOnlineError);
    v.Field("couldNotLoadBooksError", couldNotLoadBooksError);
    v.Field("memoryWarning", memoryWarning);
    v.Field("noSelectedBookMetadata", noSelectedBookMetadata);
    v.Field("invalidBookMetadataArray", invalidBookMetadataArray);
    v.Field("incompleteLibraryCache", incompleteLibraryCache);
    v.Field("detailsLabel", detailsLabel);
    // Being a field, the state can be preset in the scene for an overlay that is opened without
    // Assert.
    v.Field("currentErrorState", currentErrorState);
}

HOST_REGISTER_COMPONENT(ErrorOverlay, "ErrorOverlay");

} // namespace Orlind::App::Popups
