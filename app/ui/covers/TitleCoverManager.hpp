#pragma once
#include <memory>

#include "app/catalogue/records/TitleData.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App::Covers {

// What a tap on a catalogue cover does.
class TitleCoverManager {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;
    // Plays the open-book sound, selects the title, goes to the details screen and starts loading the
    // title's screenshots.
    static void ShowDetails(const TitlePtr& data);
    // At a later turn of the main thread, asks the texture cache for every screenshot without waiting.
    static host::Task<void> LoadScreenshotsEarly(TitlePtr title);

    // Goes to the details screen: the details screen installs it once at start-up, so that the covers need
    // nothing of the screens above them. Without one, a tap selects the title and loads its screenshots only.
    using DetailsScreenOpener = void (*)();
    static bool SetDetailsScreenOpener(DetailsScreenOpener opener) {
        detailsScreenOpener_ = opener;
        return true;
    }

private:
    // Installed once at start-up by the details screen; no state of a runtime.
    static inline DetailsScreenOpener detailsScreenOpener_ = nullptr;
};

} // namespace Orlind::App::Covers
