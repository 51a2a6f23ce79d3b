#pragma once
#include <optional>

#include "app/flows/titleloading/BookLoader.hpp"
#include "app/ui/screenframework/ScreenBase.hpp"
#include "device/ScreenOrientation.hpp"
#include "objects/Ref.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App {

// The decisions around one opening of a title, as the details screen makes them: before it opens, where
// to return and the orientation the reader had; whether to resume a saved reading (without the intro) or
// start over (with it); and after it closed, back to that orientation and that screen, on to the library,
// or open it again from its beginning after a restart.
class TitleOpening {
public:
    // Where the app goes after the title closed.
    enum class AfterClose { ReturnScreen, Library, PlayAgain };

    // Remembers the screen shown and the reader's orientation, selects the title and plays it. Without
    // `showIntro` a saved reading resumes without the maker's intro and any other opening starts over with it;
    // with it, the intro shows as asked and a saved reading is kept.
    static TitleOpening Open(BookLoader::TitlePtr title, std::optional<bool> showIntro = std::nullopt);

    const BookLoader::TitlePtr& Title() const { return title_; }
    // Completes with the reason the title was closed.
    host::Task<BookLoader::BookExitReason>& Playing() { return play_; }

    // After the play task completed with `reason`: restores the reader's orientation and returns to the
    // screen the title was opened from (the book's own exit and the overlay's back button). The library
    // (the overlay's library button) and the replay (a restart) are the caller's to take.
    AfterClose Closed(BookLoader::BookExitReason reason);
    // Plays the title again, deciding afresh whether a saved reading resumes (or with the intro as asked).
    void Replay(std::optional<bool> showIntro = std::nullopt);

private:
    void Play();

    BookLoader::TitlePtr title_;
    host::Task<BookLoader::BookExitReason> play_;
    bool resumed_ = false;
    std::optional<bool> showIntro_;
    host::Ref<Screens::ScreenBase> returnScreen_;
    host::ScreenOrientation returnOrientation_ = host::ScreenOrientation::Portrait;
};

} // namespace Orlind::App
