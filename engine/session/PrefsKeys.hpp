#pragma once
#include <cstdint>

namespace Wendle::Engine {

// The engine's preferences-store keys and their defaults.
struct PrefsKeys {
    // Dates are stored as round-trip date and time text.
    static constexpr const char* DateTimeStringFormat = "O";
    static constexpr const char* PageSwipeFingerCountKey = "PageSwipeFingerCount";
    static constexpr int32_t PageSwipeFingerCountDefault = 1;
    // The auto-play mode, written by the app's settings: 1 is on; any other value, or none, is off.
    static constexpr const char* AutoPlayKey = "AutoPlay";

    struct Hinting {
        static constexpr const char* TitleMenuOpenedCountKey = "Hinting.TitleMenuOpenedCount";
        static constexpr int32_t TitleMenuOpenedCountDefault = 0;
        static constexpr const char* SwipeHintSequencesCompletedCountKey =
            "Hinting.SwipeHintSequencesCompletedCountKey";
        static constexpr int32_t SwipeHintSequencesCompletedCountDefault = 0;
        static constexpr const char* LastDateTimeAHintManagerExistedKey = "Hinting.LastDateTimeAHintManagerExisted";
        // The earliest date and time, written in the round-trip form.
        static constexpr const char* LastDateTimeAHintManagerExistedDefault = "0001-01-01T00:00:00.0000000";
    };
};

} // namespace Wendle::Engine
