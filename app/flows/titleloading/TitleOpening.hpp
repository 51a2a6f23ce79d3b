#pragma once
#include "app/flows/titleloading/BookLoader.hpp"
#include "app/ui/screens/ScreenBase.hpp"
#include "device/ScreenOrientation.hpp"
#include "objects/Ref.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App {

// The decisions around one opening of a title, as the details screen makes them: before it opens, where
// to return and the orientation the reader had; whether to resume a saved reading (without the intro) or
// start over (with it); and after it closed, back to that orientation and that screen, or open it again
// from its beginning after a restart.
class TitleOpening {
public:
    // Remembers the screen shown and the reader's orientation, selects the title and plays it.
    static TitleOpening Open(BookLoader::TitlePtr title);

    const BookLoader::TitlePtr& Title() const { return title_; }
    // The reading resumed a saved state.
    bool Resumed() const { return resumed_; }
    // Completes with the reason the title was closed.
    host::Task<BookLoader::BookExitReason>& Playing() { return play_; }

    // After the play task completed with `reason`: restores the reader's orientation and, unless the title
    // restarts, returns to the screen it was opened from. True when the title is to be opened again.
    bool Closed(BookLoader::BookExitReason reason);
    // Plays the title again, deciding afresh whether a saved reading resumes.
    void Replay();

private:
    void Play();

    BookLoader::TitlePtr title_;
    host::Task<BookLoader::BookExitReason> play_;
    bool resumed_ = false;
    host::Ref<Screens::ScreenBase> returnScreen_;
    host::ScreenOrientation returnOrientation_ = host::ScreenOrientation::Portrait;
};

} // namespace Orlind::App
